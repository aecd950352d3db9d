/*
 * Builds the reference-counted records of the catalogue. Each create moves its arguments through
 * the autorelease helper into the matching init, so a caller that keeps a record must hold a
 * reference to it. A cell starts with empty lists, which are filled afterwards through setArgs and
 * setAnimations.
 */
#include "game/MapCell.h"

CellArg* CellArg::create(std::string type, std::string value) {
    return fl::createAutoreleased<CellArg>(std::move(type), std::move(value));
}

bool CellArg::init(std::string type, std::string value) {
    _type = std::move(type);
    _value = std::move(value);
    return true;
}

CellAnimation* CellAnimation::create(std::string id, int width, int height, int frameNum, float frameTime,
                                     float offsetX, float offsetY) {
    return fl::createAutoreleased<CellAnimation>(std::move(id), width, height, frameNum, frameTime, offsetX,
                                                 offsetY);
}

bool CellAnimation::init(std::string id, int width, int height, int frameNum, float frameTime, float offsetX,
                         float offsetY) {
    // The string arrived by value, so moving it on saves a second copy; the caller's own string is
    // not affected.
    _id = std::move(id);
    _width = width;
    _height = height;
    _frameNum = frameNum;
    _frameTime = frameTime;
    _offsetX = offsetX;
    _offsetY = offsetY;
    return true;
}

MapCell* MapCell::create(std::string cellName, std::string fileName, std::string groupId, int cellType,
                         float anchorX, float anchorY) {
    return fl::createAutoreleased<MapCell>(std::move(cellName), std::move(fileName), std::move(groupId),
                                           cellType, anchorX, anchorY);
}

bool MapCell::init(std::string cellName, std::string fileName, std::string groupId, int cellType,
                   float anchorX, float anchorY) {
    _cellName = std::move(cellName);
    _fileName = std::move(fileName);
    _groupId = std::move(groupId);
    _cellType = cellType;
    _anchorX = anchorX;
    _anchorY = anchorY;
    return true;
}

// Passing the list the entry already holds changes nothing; otherwise the
// handles release the old elements and retain the new ones.
void MapCell::setArgs(CellArgList args) {
    // Vectors compare element by element, so a separate vector holding the same handles also
    // returns here.
    if (args == _args) return;
    _args = std::move(args);
}

void MapCell::setAnimations(CellAnimationList animations) {
    if (animations == _animations) return;
    // The parameter is this call's own copy, so it can be emptied into the member without touching
    // the caller's list.
    _animations = std::move(animations);
}
