#pragma once
// Records of the cell catalogue ("res/scenetex.cfg"): one MapCell per entry,
// with the animations cut from its picture and its typed arguments.
//
// Lifetimes: the map builder's catalogue list retains every MapCell; a
// MapCell retains its arguments and animations. Map objects keep a plain
// MapCell* for as long as the catalogue lives (MapUtil::dispose ends it).

#include <string>
#include <vector>

#include "engine/core/Ref.h"

class CellArg;
class CellAnimation;

using CellArgList = std::vector<fl::RefPtr<CellArg>>;
using CellAnimationList = std::vector<fl::RefPtr<CellAnimation>>;

/// One `Arg` element: a type label and its value as text.
class CellArg : public fl::Ref {
public:
    static CellArg* create(std::string type, std::string value);
    bool init(std::string type, std::string value);

    virtual std::string getType() const { return _type; }
    virtual void setType(std::string type) { _type = std::move(type); }
    virtual std::string getValue() const { return _value; }
    virtual void setValue(std::string value) { _value = std::move(value); }

    CellArg() = default;

private:
    std::string _type;
    std::string _value;
};

/// One `Animation` element: a strip of frames in the entry's picture. Sizes
/// and offsets are in half units of the atlas picture (map objects double them).
class CellAnimation : public fl::Ref {
public:
    static CellAnimation* create(std::string id, int width, int height, int frameNum, float frameTime,
                                 float offsetX, float offsetY);
    bool init(std::string id, int width, int height, int frameNum, float frameTime, float offsetX,
              float offsetY);

    virtual std::string getID() const { return _id; }
    virtual void setID(std::string id) { _id = std::move(id); }
    virtual int getWidth() const { return _width; }
    virtual void setWidth(int width) { _width = width; }
    virtual int getHeight() const { return _height; }
    virtual void setHeight(int height) { _height = height; }
    virtual int getFrameNum() const { return _frameNum; }
    virtual void setFrameNum(int frameNum) { _frameNum = frameNum; }
    /// Seconds per frame.
    virtual float getFrameTime() const { return _frameTime; }
    virtual void setFrameTime(float seconds) { _frameTime = seconds; }
    virtual float getOffsetX() const { return _offsetX; }
    virtual void setOffsetX(float x) { _offsetX = x; }
    virtual float getOffsetY() const { return _offsetY; }
    virtual void setOffsetY(float y) { _offsetY = y; }

    CellAnimation() = default;

private:
    std::string _id;
    int _width = 0;
    int _height = 0;
    int _frameNum = 0;
    float _frameTime = 0;
    float _offsetX = 0;
    float _offsetY = 0;
};

/// One `MapCellSprite` entry of the catalogue.
class MapCell : public fl::Ref {
public:
    /// The two lists start empty.
    static MapCell* create(std::string cellName, std::string fileName, std::string groupId, int cellType,
                           float anchorX, float anchorY);
    bool init(std::string cellName, std::string fileName, std::string groupId, int cellType, float anchorX,
              float anchorY);

    /// A copy of the list (the copy retains the arguments too).
    virtual CellArgList getArgs() const { return _args; }
    virtual void setArgs(CellArgList args);
    virtual CellAnimationList getAnimations() const { return _animations; }
    virtual void setAnimations(CellAnimationList animations);
    /// Sprite-frame name of the entry's picture in the loaded atlases.
    virtual std::string getFileName() const { return _fileName; }
    virtual void setFileName(std::string name) { _fileName = std::move(name); }
    /// The entry's key: level files name entries by it; animation-cache keys start with it.
    virtual std::string getCellName() const { return _cellName; }
    virtual void setCellName(std::string name) { _cellName = std::move(name); }
    virtual std::string getGroupId() const { return _groupId; }
    virtual void setGroupId(std::string id) { _groupId = std::move(id); }
    /// Selects the map-object class the map builder makes for the entry.
    virtual int getCellType() const { return _cellType; }
    virtual void setCellType(int type) { _cellType = type; }
    /// Anchor measured from the picture's top-left corner.
    virtual float getAnchorX() const { return _anchorX; }
    virtual void setAnchorX(float x) { _anchorX = x; }
    virtual float getAnchorY() const { return _anchorY; }
    virtual void setAnchorY(float y) { _anchorY = y; }

    /// Read-only views without the copy, for hot paths.
    const CellArgList& args() const { return _args; }
    const CellAnimationList& animations() const { return _animations; }

    MapCell() = default;

private:
    CellArgList _args;
    CellAnimationList _animations;
    std::string _fileName;
    std::string _cellName;
    std::string _groupId;
    int _cellType = 0;
    float _anchorX = 0;
    float _anchorY = 0;
};
