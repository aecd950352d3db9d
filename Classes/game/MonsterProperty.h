#pragma once
// One row of the monster table ("res/monsters.bin"): the numbers behind a
// monster kind. The map builder's list retains the rows; monsters keep plain
// pointers and do not outlive the list (MapUtil::dispose ends it).

#include <string>

#include "engine/core/Ref.h"

class MonsterProperty : public fl::Ref {
public:
    /// Every number 0, every string empty.
    static MonsterProperty* create();
    virtual bool init();

    /// The kind's number; monster catalogue entries carry it as argument 0.
    virtual int getID() const { return _id; }
    virtual void setID(int id) { _id = id; }
    virtual std::string getMonsterName() const { return _monsterName; }
    virtual void setMonsterName(std::string name) { _monsterName = std::move(name); }
    virtual int getHP() const { return _hp; }
    virtual void setHP(int hp) { _hp = hp; }
    /// Attack strength ("attack" in the table).
    virtual int getPower() const { return _power; }
    virtual void setPower(int power) { _power = power; }
    /// Score for a kill.
    virtual int getReward() const { return _reward; }
    virtual void setReward(int reward) { _reward = reward; }
    virtual std::string getFileName() const { return _fileName; }
    virtual void setFileName(std::string name) { _fileName = std::move(name); }
    virtual std::string getImageFileName() const { return _imageFileName; }
    virtual void setImageFileName(std::string name) { _imageFileName = std::move(name); }
    /// Sight range.
    virtual int getShiYe() const { return _shiYe; }
    virtual void setShiYe(int v) { _shiYe = v; }
    /// Pursuit setting.
    virtual int getZhuiZong() const { return _zhuiZong; }
    virtual void setZhuiZong(int v) { _zhuiZong = v; }
    virtual int getWidth() const { return _width; }
    virtual void setWidth(int width) { _width = width; }
    virtual int getHeight() const { return _height; }
    virtual void setHeight(int height) { _height = height; }
    virtual int getFrameNum() const { return _frameNum; }
    virtual void setFrameNum(int n) { _frameNum = n; }
    /// Foot offset in points.
    virtual int getFootPos() const { return _footPos; }
    virtual void setFootPos(int v) { _footPos = v; }
    /// Walking speed (monsters move speed / 30 points per frame).
    virtual float getSpeed() const { return _speed; }
    virtual void setSpeed(float speed) { _speed = speed; }
    virtual int getAi() const { return _ai; }
    virtual void setAi(int ai) { _ai = ai; }
    /// Invincibility setting.
    virtual int getWuDi() const { return _wuDi; }
    virtual void setWuDi(int v) { _wuDi = v; }
    /// The kind's skill list as text.
    virtual std::string getSkills() const { return _skills; }
    virtual void setSkills(std::string skills) { _skills = std::move(skills); }

    MonsterProperty() = default;

private:
    int _id = 0;
    std::string _monsterName;
    int _hp = 0;
    int _power = 0;
    int _reward = 0;
    std::string _fileName;
    std::string _imageFileName;
    int _shiYe = 0;
    int _zhuiZong = 0;
    int _width = 0;
    int _height = 0;
    int _frameNum = 0;
    int _footPos = 0;
    float _speed = 0;
    int _ai = 0;
    int _wuDi = 0;
    std::string _skills;
};
