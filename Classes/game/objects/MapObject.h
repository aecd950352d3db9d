#pragma once
// The base of everything that stands on the level's grid. It turns one
// catalogue entry into an animated sprite, places it on its cell when it
// enters the map, and gives every kind of object the same animation-driven
// behaviours: idle loop, attack loop, attack and destruction.
//
// Grid: cells are 80 x 80 points; a coordinate (col, row) is carried in a
// point, rows counted from the top while the engine's y points up, so every
// conversion flips rows against the map height H. A cell's reference point
// is its bottom centre ((col + 0.5) x 80, H - row x 80 - 80). Objects draw at
// z-order row x 10 (plain ground, type 12, 20 rows further back).
//
// Animations of an entry live in the AnimationCache under "<cell name>_<ID>";
// IDs "2" (destruction), "4" and "6" (first and second attack) have a fixed
// meaning, and the animation at index 0 is the idle one. The first build of a
// key wins and is shared by every object of that name.
//
// Construction: a subclass's static create(cell) constructs, calls
// initWithMapCell(cell), then setMapCell(cell), and hands the object out
// auto-released (see createWithCell). The map builder then sets type, row and
// column and adds it to the tile layer, which makes it enter the map.
//
// Lifetimes: the entry is not owned (the catalogue outlives the object); the
// three singleton shortcuts live for the whole run. Timed behaviour runs as
// actions on the object itself, so removing it stops its timers.

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/nodes/Sprite.h"

namespace fl {
class Animate;
class SpriteFrame;
}  // namespace fl
class CellAnimation;
class GameConfig;
class GameManager;
class MapCell;
class MapUtil;

class MapObject : public fl::Sprite {
public:
    /// Cell types the base class treats specially.
    static constexpr int kTypePlayer = 88;
    static constexpr int kTypeGround = 12;
    /// Priority of the map objects' per-frame update: before the default (0),
    /// the player (10) and the map layer (11).
    static constexpr int kUpdatePriority = -1;
    /// Sound of a destroyed object.
    static constexpr const char* kDestroyEffect = "music/soundEffect/scene_item_bombed.mp3";

    /// A plain map object of `cell` (null when `cell` is null).
    static MapObject* create(MapCell* cell);

    /// Shows the first frame of the entry's first animation and caches all its
    /// animations. False only when `cell` is null or the sprite cannot be made;
    /// a picture missing from the loaded atlases leaves an empty sprite (logged).
    virtual bool initWithMapCell(MapCell* cell);
    /// Starts the object's behaviour once it has been placed. Default: the attack loop.
    virtual void run();
    /// The moment an attack takes effect. Default: nothing.
    virtual void onAttack();
    /// Plays the destruction animation (ID 2) and removes the object; nothing
    /// happens (no sound either) when the entry has none.
    virtual void doTileDestory();
    /// Attack animations 4 and 6 around a strike (onAttack 0.2 s after the
    /// strike), then the attack loop again; without either, the idle loop for good.
    virtual void doTileAttack();
    /// Idle loop: a random pause of 5 to 19 whole seconds, the idle animation once, again.
    virtual void doTileAnimation();
    /// Attack loop: the idle animation once, then an attack one time in four, else again.
    /// Without an idle animation that takes time: the idle loop instead (logged), never attacking.
    virtual void doAnimationWithAttack();

    virtual MapCell* getMapCell() const { return _mapCell; }
    /// Stores the pointer; does not take ownership.
    virtual void setMapCell(MapCell* cell) { _mapCell = cell; }
    virtual fl::SpriteFrame* getFirstFrame() const { return _firstFrame.get(); }
    virtual void setFirstFrame(fl::SpriteFrame* frame);
    virtual int getCol() const { return _col; }
    virtual void setCol(int col) { _col = col; }
    virtual int getRow() const { return _row; }
    virtual void setRow(int row) { _row = row; }
    /// The map size cached when the object entered the map or last converted a cell.
    virtual fl::Size getMapSizeInPixle() const { return _mapSizeInPixle; }
    virtual void setMapSizeInPixle(fl::Size size) { _mapSizeInPixle = size; }
    /// The entry's cell type, set by the map builder right after create.
    virtual int getType() const { return _type; }
    virtual void setType(int type) { _type = type; }

    /// Cuts `animation`'s frames from the entry's picture and caches them under
    /// "<cell name>_<name>" (`name` empty: the animation's ID), unless the key is cached.
    void createAnimation(MapCell* cell, CellAnimation* animation, std::string name);
    /// A play-once action of the entry's animation at `index`; null (logged)
    /// when the index is outside the list or the animation is not cached.
    fl::Animate* getAnimateAt(int index) const;
    /// A play-once action of the cached animation "<cell name>_<id>", or null when there is none.
    fl::Animate* getAnimateById(int id) const;
    /// The entry's argument at `index` as an integer (atoi: text that is not a
    /// number gives 0); 0 with a log line when the index is outside the list.
    int getArgAt(int index) const;

    /// The bottom-centre point of a grid cell (col, row); refreshes the cached map size first.
    fl::Vec2 convertCoordinate2Point(const fl::Vec2& coordinate);
    /// This object's (col, row) from its position and anchor, unrounded, against the cached map size.
    fl::Vec2 getCurrentCoordinate() const;

    /// Places the object on its cell, schedules its update (not for types 88
    /// and 12), sets its z-order and calls run(). Without an entry: the plain enter step.
    void onEnter() override;
    /// Also drops every notification observer this object registered.
    void onExit() override;
    /// The base class does no per-frame work.
    void update(float dt) override;

    MapObject();
    ~MapObject() override;

protected:
    /// Constructs a T, runs initWithMapCell(cell) and setMapCell(cell), and hands
    /// it out auto-released; null (the object freed) when initialisation fails.
    template <class T>
    static T* createWithCell(MapCell* cell) {
        T* obj = new T();
        if (!obj->initWithMapCell(cell)) {
            delete obj;
            return nullptr;
        }
        obj->setMapCell(cell);
        obj->autorelease();
        return obj;
    }

    /// Takes the game manager, game config and map builder shortcuts.
    void _takeShortcuts();
    /// The map builder through the shortcut (MapUtil::getInstance when it was
    /// never taken), so that leaving the map after a dispose reads no data files.
    MapUtil* _mapBuilder() const;
    /// The animation-cache key "<cell name>_<suffix>" of this object's entry.
    std::string _animationKey(const std::string& suffix) const;

    GameManager* _gameManager = nullptr;
    GameConfig* _gameConfig = nullptr;
    MapUtil* _mapUtil = nullptr;

private:
    MapCell* _mapCell = nullptr;
    fl::RefPtr<fl::SpriteFrame> _firstFrame;
    int _col = 0;
    int _row = 0;
    fl::Size _mapSizeInPixle;
    int _type = 0;
};
