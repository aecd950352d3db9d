/*
 * Carries one counter's kind and its new value as the object of a notification. The sender sets
 * both before posting, as Bomb::updateBombnum does with TYPE_BOMB_NUM and the bombs left.
 */
#pragma once

#include "engine/core/Ref.h"

/// Announces a counter's new value (event "update_player_info").
class PlayerInfoParam : public fl::Ref {
public:
    enum TYPE { TYPE_BOMB_NUM = 0, TYPE_SHOE = 1, TYPE_BOMB_POWER = 2, TYPE_COIN = 3 };

    static PlayerInfoParam* create();
    virtual bool init();
    virtual TYPE getType() const { return _type; }
    virtual void setType(TYPE type) { _type = type; }
    virtual int getValue() const { return _value; }
    virtual void setValue(int value) { _value = value; }

private:
    TYPE _type = TYPE_BOMB_NUM;
    int _value = 0;
};
