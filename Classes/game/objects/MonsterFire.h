#pragma once
// The burst of fire a boss's fire skill leaves on one cell. A plain node with
// a child sprite: it plays its picture once, hurts the player on every frame
// of contact (the player's hurt blink decides how many hits count) and then
// removes itself. It is in no list, so it blocks nothing.

#include <string>

#include "engine/nodes/Node.h"

class MonsterFire : public fl::Node {
public:
    static constexpr const char* kPicture = "cl_MBJ_huo.png";
    static constexpr int kFrames = 7;
    static constexpr float kFrameDelay = 0.15f;
    static constexpr float kDamage = 20;
    /// Tag of the child sprite.
    static constexpr int kSpriteTag = 0;

    static MonsterFire* create();
    bool init() override;
    /// Stands on the bottom-left corner of its cell, starts the picture and the contact test.
    void onEnter() override;
    /// Hurts the player when its box meets the cell.
    void update(float dt) override;

    virtual std::string getFileName() const { return _fileName; }
    virtual void setFileName(std::string name) { _fileName = std::move(name); }
    virtual int getCol() const { return _col; }
    virtual void setCol(int col) { _col = col; }
    virtual int getRow() const { return _row; }
    virtual void setRow(int row) { _row = row; }

protected:
    /// The picture, cut into `frames` slices of 0.15 s, cached under its name.
    bool _initEffect(const char* picture, int frames);

private:
    std::string _fileName;
    int _col = 0;
    int _row = 0;
    int _frames = 0;
};
