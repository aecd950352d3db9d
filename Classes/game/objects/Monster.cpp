/*
 * Walks a monster from cell to cell, lets it attack on a timer and takes it off the map when
 * flames or a boss-dead event end it. Creation cuts the picture into cached strips; entering the
 * map looks up the table row, lists the monster and starts two independent flows. The per-frame
 * update tests flames, then picks a step or moves along it, and the attack loop runs as actions on
 * the monster. The flows meet in the halted and collision flags: an attack freezes the walk and
 * the strike resumes it. Both deaths stop everything first and end in the same removal, which
 * reports the pass once the monster list is empty.
 */
#include "game/objects/Monster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "GameEvents.h"
#include "Util.h"
#include "engine/actions/Animate.h"
#include "engine/actions/AppearanceActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/resources/Animation.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/GameConfig.h"
#include "game/GameManager.h"
#include "game/MapCell.h"
#include "game/MapUtil.h"
#include "game/MonsterProperty.h"
#include "game/objects/MonsterBomb.h"
#include "game/objects/MonsterBombFire.h"
#include "game/objects/MonsterDiCi.h"
#include "game/objects/MonsterFire.h"

namespace {

constexpr float kTile = MapUtil::kTileSize;
constexpr float kHalfTile = kTile / 2;
// The one obstacle type a monster may walk onto, and the one that raises no warning when a monster
// is placed on it.
constexpr int kTypeExitDoor = 36;
// Speed in the table is points per 30 frames.
// No sheet strip is longer; a wider picture is cut to this many frames.
constexpr int kMaxStripFrames = 64;
// The skeleton king's sheet is wider than its strips.
constexpr const char* kFourFrameBoss = "md_MB_kulouwang.png";
constexpr const char* kApeBoss = "cl_MB_yuanren.png";
constexpr const char* kApeBossDeath = "cl_MB_yuanren_siwang.png";
// Monsters made by one summon, and also the least headroom callMonster leaves above the number
// already placed.
constexpr int kSummonCount = 3;
constexpr int kBossBombPower = 3;

// Bits of the once-only log lines.
enum LogBit { kLogNoAttackStrip = 1, kLogNoSummonCell = 2, kLogNoWalkStrip = 4 };

// None falls to the default and yields "up". The words are the endings of the cache keys built in
// _buildSheet, so both places must change together.
const char* directionWord(WalkDirection d) {
    switch (d) {
        case WalkDirection::Down:
            return "down";
        case WalkDirection::Left:
            return "left";
        case WalkDirection::Right:
            return "right";
        default:
            return "up";
    }
}

// Engine space, y growing upward; None gives a zero vector, hence no movement.
fl::Vec2 unitOf(WalkDirection d) {
    switch (d) {
        case WalkDirection::Up:
            return fl::Vec2(0, 1);
        case WalkDirection::Down:
            return fl::Vec2(0, -1);
        case WalkDirection::Left:
            return fl::Vec2(-1, 0);
        case WalkDirection::Right:
            return fl::Vec2(1, 0);
        default:
            return fl::Vec2(0, 0);
    }
}

// The grid step of a direction, rows growing downward.
fl::Vec2 cellStepOf(WalkDirection d) {
    // Up is (0, 1) in points and becomes (0, -1) on the grid, one row less.
    const fl::Vec2 u = unitOf(d);
    return fl::Vec2(u.x, -u.y);
}

// Rejects None and any value outside the four directions, so a smart direction that is not a real
// one falls back to a random draw.
bool isWalkDirection(WalkDirection d) {
    return d == WalkDirection::Up || d == WalkDirection::Down || d == WalkDirection::Left ||
           d == WalkDirection::Right;
}

// The strings are lookup keys for getMapCellByName and must match the catalogue exactly. An
// unlisted kind gives null, which callMonster turns into a skipped skill.
const char* summonCellName(int kind) {
    switch (kind) {
        case 1:
            return "猪怪";
        case 2:
            return "猴怪";
        case 3:
            return "小章鱼(怪)";
        case 4:
            return "木偶-bt";
        case 5:
            return "小章鱼(怪)-bt";
        default:
            return nullptr;
    }
}

// Cuts strip `strip` of `picture` (frames of fw x fh side by side) into a
// cached animation under `key`; false when the picture lacks the strip.
bool cacheStrip(fl::SpriteFrame* picture, int strip, float fw, float fh, int count, float delay,
                const std::string& key) {
    fl::AnimationCache* cache = fl::AnimationCache::getInstance();
    // The first build of a key wins. Keys start with the picture's file name, so two entries
    // sharing a picture also share the frame size and frame time of whichever was built first.
    if (cache->hasAnimation(key)) return true;
    const fl::Size size = picture->getRect().size;
    const float top = static_cast<float>(strip) * fh;
    // The strip must fit completely: with frames 160 high, strip 3 starts at 480 and needs a
    // picture at least 640 high.
    if (count <= 0 || top + fh > size.height) return false;
    std::vector<fl::SpriteFrame*> frames;
    for (int i = 0; i < count; ++i) {
        fl::SpriteFrame* f = Util::cutSpriteFrame(picture, fl::Rect(static_cast<float>(i) * fw, top, fw, fh));
        // A frame that cannot be cut ends the strip there; the frames before it still make a
        // shorter animation.
        if (!f) break;
        frames.push_back(f);
    }
    if (frames.empty()) return false;
    fl::Animation* animation = fl::Animation::create(frames, delay);
    if (!animation) return false;
    cache->addAnimation(animation, key);
    return true;
}

// Counts whole frames only: a picture 500 wide with frames of 160 gives 3. The caller must have
// ruled out a zero width; a picture narrower than one frame gives 0, which cacheStrip refuses.
int stripFrames(fl::SpriteFrame* picture, float fw) {
    const int n = static_cast<int>(picture->getRect().size.width / fw);
    return std::min(n, kMaxStripFrames);
}

}  // namespace

Monster* Monster::create(MapCell* cell) {
    return createWithCell<Monster>(cell);
}

// The picture name alone makes a boss. It brings two more strips, a body two cells high, and
// damage sent as events instead of death at the first flame.
bool Monster::isBossFileName(const std::string& fileName) {
    return fileName == "md_MB_kulouwang.png" || fileName == "bc_MB_zhangyuguai.png" || fileName == kApeBoss;
}

bool Monster::isBoss() const {
    return _boss;
}

// Each LogBit is its own power of two, so one kind of message does not silence another: after bits
// 1 and 4 the mask is 5 and bit 2 can still log. The mask belongs to the monster, so another
// monster logs again. The format must take exactly one string.
void Monster::_logOnce(int bit, const char* format, const std::string& arg) {
    if (_logged & static_cast<unsigned>(bit)) return;
    _logged |= static_cast<unsigned>(bit);
    fl::logWarn(format, arg.c_str());
}

// Fails only without an entry or when the sprite itself cannot be made; a missing picture still
// gives a working, unseen monster. setMapCell runs after this, so getMapCell() is not usable yet
// and the entry is passed on as an argument.
bool Monster::initWithMapCell(MapCell* cell) {
    if (!cell) {
        fl::logWarn("monster asked for without a catalogue entry");
        return false;
    }
    if (!fl::Sprite::init()) return false;
    _takeShortcuts();
    _boss = isBossFileName(cell->getFileName());
    _buildSheet(cell);
    return true;
}

void Monster::_buildSheet(MapCell* cell) {
    const std::string file = cell->getFileName();
    const std::string name = cell->getCellName();
    if (cell->animations().empty()) {
        fl::logWarn("monster %s has no catalogue animation to size its sheet; it walks unseen", name.c_str());
        return;
    }
    const CellAnimation* first = cell->animations().front().get();
    // Frames are twice the entry's size: a width of 40 cuts frames 80 wide.
    const float fw = 2.0f * static_cast<float>(first->getWidth());
    const float fh = 2.0f * static_cast<float>(first->getHeight());
    const float delay = first->getFrameTime();
    // The negated comparisons also turn away NaN, which a plain "<= 0" would let through.
    if (!(fw > 0) || !(fh > 0) || !(delay > 0)) {
        // A zero width would divide the sheet by zero, a zero frame time make a strip that never ends.
        fl::logWarn("monster %s: frame %gx%g, frame time %g cannot be animated; it stands on its cell",
                    name.c_str(), static_cast<double>(fw), static_cast<double>(fh),
                    static_cast<double>(delay));
        // Stops only the stepping in update(); flames are tested before this flag and can still
        // hit the monster.
        _standsStill = true;
        return;
    }
    fl::SpriteFrameCache* frames = fl::SpriteFrameCache::getInstance();
    if (!frames->hasSpriteFrame(file)) {
        fl::logWarn("monster %s: picture %s is not in the loaded atlases; it walks unseen", name.c_str(),
                    file.c_str());
        return;
    }
    fl::SpriteFrame* picture = frames->getSpriteFrameByName(file);
    const int count = file == kFourFrameBoss ? 4 : stripFrames(picture, fw);
    // The order is the top-to-bottom order of the strips on the sheet, because the index is passed
    // on as the strip's row. Boss strips follow at rows 4 and 5; reordering the list would show
    // the wrong picture for a direction.
    std::vector<const char*> strips = {"up", "right", "left", "down"};
    if (isBossFileName(file)) {
        strips.push_back("attack");
        strips.push_back(file == kApeBoss ? "prepare_attack" : "dead");
    }
    for (size_t s = 0; s < strips.size(); ++s) {
        if (!cacheStrip(picture, static_cast<int>(s), fw, fh, count, delay, file + "_" + strips[s])) {
            fl::logWarn("monster %s: picture %s has no frames for its \"%s\" strip", name.c_str(),
                        file.c_str(), strips[s]);
        }
    }
    // This boss has "prepare_attack" in row 5, so its death frames come from a separate picture.
    // They are stored under the main picture's key, where bossDead looks for them.
    if (file == kApeBoss) {
        fl::SpriteFrame* death =
            frames->hasSpriteFrame(kApeBossDeath) ? frames->getSpriteFrameByName(kApeBossDeath) : nullptr;
        if (!death ||
            !cacheStrip(death, 0, fw, fh, stripFrames(death, fw), delay, std::string(kApeBoss) + "_dead")) {
            fl::logWarn("monster %s: no frames for its \"dead\" strip in %s", name.c_str(), kApeBossDeath);
        }
    }
}

// Everything the behaviour reads must be in place before MapObject::onEnter, which schedules the
// update and calls run(). Without an entry or a property row the monster takes the plain enter
// step: it is not listed, not counted, and neither walks nor attacks.
void Monster::onEnter() {
    MapCell* cell = getMapCell();
    if (!cell) {
        fl::Sprite::onEnter();
        return;
    }
    fl::NotificationCenter* center = fl::NotificationCenter::getInstance();
    if (isBoss()) {
        center->postNotification(GameEvents::kShowBossHp);
        // Capturing this is bounded by the stay on the map, since MapObject::onExit drops the
        // observers this object registered.
        center->addObserver(
            this, [this](fl::Ref* sender) { bossDead(sender); }, GameEvents::kBossDead);
    }
    MapUtil* map = _mapBuilder();
    // The entry's first argument is the property id; an entry without arguments asks for id 0.
    MonsterProperty* property = map->getMonsterProperyById(getArgAt(0));
    if (!property) {
        fl::logWarn("can't find target monster property :%s", cell->getCellName().c_str());
        fl::Sprite::onEnter();
        return;
    }
    setMonsterProperty(property);
    // Despite its name, the flag means "standing on a cell, choose the next step", so the first
    // update picks a direction.
    setIsCollison(true);
    setSpeedRate(property->getSpeed() / kSpeedDivisor);
    // A zero, negative or NaN speed would never meet the arrival test in _move, so such a monster
    // is kept in place.
    if (!(getSpeedRate() > 0)) {
        fl::logWarn("monster %s: speed %g never reaches a cell; it stands on its cell",
                    cell->getCellName().c_str(), static_cast<double>(property->getSpeed()));
        _standsStill = true;
    }
    MapUtil::addToList(map->getMonsters(), this);
    // Marks a monster that really joined the game. update(), both deaths and the summon loop rely
    // on it to leave unlisted monsters alone.
    _counted = true;
    // Removal shortens the monster list but does not lower this total, so the total counts entries
    // and the list counts those still present.
    _gameManager->setMonsterCount(_gameManager->getMonsterCount() + 1);
    center->postNotification(GameEvents::kUpdateMonsterCount);

    MapObject::onEnter();

    const fl::Vec2 here(static_cast<float>(getCol()), static_cast<float>(getRow()));
    MapObject* under = map->getObstacleAt(here);
    // Only a warning: the monster stays and tries to walk off like any other.
    if (_isWall(here) || (under && under->getType() != kTypeExitDoor)) {
        fl::logWarn("monster %s placed on the blocked cell (%d, %d)", cell->getCellName().c_str(), getCol(),
                    getRow());
    }
}

void Monster::onExit() {
    // Holds the monster until the last line has run, so that `this` stays valid while it is taken
    // out of the list.
    fl::RefPtr<MapObject> keep(this);
    MapObject::onExit();
    MapUtil::removeFromList(_mapBuilder()->getMonsters(), this);
}

// The right-hand strip is only what shows until the first update chooses a real direction; walk()
// does not move anything.
void Monster::run() {
    walk(WalkDirection::Right);
    doTileAttack();
}

void Monster::walk(WalkDirection direction) {
    // Stopped before the lookups, so a missing strip leaves no loop of the previous direction
    // running.
    stopActionByTag(kWalkActionTag);
    MapCell* cell = getMapCell();
    if (!cell) return;
    const std::string key = cell->getFileName() + "_" + directionWord(direction);
    fl::Animation* animation = fl::AnimationCache::getInstance()->getAnimation(key);
    if (!animation) {
        _logOnce(kLogNoWalkStrip, "monster %s walks without its walking strips", cell->getCellName());
        return;
    }
    fl::Action* loop = fl::RepeatForever::create(fl::Animate::create(animation));
    if (!loop) return;
    loop->setTag(kWalkActionTag);
    runAction(loop);
}

// --- per frame ------------------------------------------------------------------------

void Monster::update(float) {
    // The order matters: flames come before the halt test, so a monster in the middle of an attack
    // can still be hit, and a monster that has just died goes no further.
    if (!_counted || _isDying) return;
    if (_touchFlames()) return;
    if (_halted || _standsStill) return;
    if (getIsCollison()) {
        // A blocked choice leaves the flag set, so the monster waits and draws again on the next
        // frame.
        if (!_chooseStep()) return;
        walk(getDirection());
        setIsCollison(false);
    }
    _move();
}

// Returns true once the monster is dying. An ordinary monster dies at the first flame it overlaps;
// a boss loses kBossFlameDamage for each overlapping flame on every frame of contact.
bool Monster::_touchFlames() {
    const fl::Vec2 p = getPosition();
    const bool boss = isBoss();
    // The position is the bottom centre, so the body spans half a cell to either side and one cell
    // up, two for a boss.
    const fl::Rect body(p.x - kHalfTile, p.y, kTile, boss ? 2 * kTile : kTile);
    MapUtil* map = _mapBuilder();
    const float h = getMapSizeInPixle().height;
    // Flames stand on their own cells: any flame touching the body is indexed
    // within one cell of the cells the body covers.
    const int c0 = static_cast<int>(std::floor(body.getMinX() / kTile)) - 1;
    const int c1 = static_cast<int>(std::floor(body.getMaxX() / kTile)) + 1;
    // Rows grow downward, so the body's top edge gives the smallest row. With a map height of 800
    // and a body from y 400 to 480 the edges give rows 4 and 5, widened to 3 to 6.
    const int r0 = static_cast<int>(std::floor((h - body.getMaxY()) / kTile)) - 1;
    const int r1 = static_cast<int>(std::floor((h - body.getMinY()) / kTile)) + 1;
    std::vector<MapObject*> near;
    map->getFlameIndex().collect(c0, r0, c1, r1, near);
    if (near.empty()) return false;
    // The flames stay alive through the walk whatever a hit sets off.
    std::vector<fl::RefPtr<MapObject>> flames(near.begin(), near.end());
    // Handlers called inside the loop may let go of the monster, while the loop goes on reading
    // its members.
    fl::RefPtr<MapObject> keep(this);
    for (const fl::RefPtr<MapObject>& flame : flames) {
        // Flames of this class do not hurt monsters.
        if (dynamic_cast<MonsterBombFire*>(flame.get())) continue;
        const fl::Vec2 f = flame->getPosition();
        if (!body.intersectsRect(fl::Rect(f.x - kHalfTile, f.y, kTile, kTile))) continue;
        if (!boss) {
            if (lrand48() % 5 == 0) {
                Util::playEffect(
                    "music/soundEffect/player_" + _gameConfig->getSelectRoleName() + "_random.mp3", false);
            }
            doTileDestory();
            return true;
        }
        // One flash at a time: a flame touching for many frames must not restart it every frame.
        if (!getActionByTag(kTintActionTag)) {
            // Red for 0.2 s, held for 0.2 s, back for 0.2 s, and all of it twice: 1.2 s. The tag
            // sits on the outer repeat, so the test above covers the whole time.
            fl::FiniteTimeAction* flash =
                fl::Sequence::create({fl::TintTo::create(0.2f, 255, 0, 0), fl::DelayTime::create(0.2f),
                                      fl::TintTo::create(0.2f, 255, 255, 255)});
            fl::Action* twice = fl::Repeat::create(flash, 2);
            twice->setTag(kTintActionTag);
            runAction(twice);
        }
        postIntEvent(GameEvents::kUpdateBossHp, kBossFlameDamage);
        // The bar may have run out and the boss died inside that post.
        if (_isDying) return true;
    }
    return false;
}

// The map size is in cells here, so valid columns run from 0 to width - 1 and rows likewise.
bool Monster::_isWall(const fl::Vec2& cell) const {
    MapUtil* map = _mapBuilder();
    const fl::Size size = map->getMapSize();
    return map->isBorder(cell) || cell.x < 0 || cell.y < 0 || cell.x >= size.width || cell.y >= size.height;
}

// Obstacles are looked up first and bombs only when there is none. A MonsterBomb does not block;
// bullet() lays them only off the walls, so the early return needs no wall test. An exit door is
// open unless it stands on a wall, and anything else blocks.
bool Monster::_isOpen(const fl::Vec2& cell) const {
    MapUtil* map = _mapBuilder();
    MapObject* there = map->getObstacleAt(cell);
    if (!there) there = map->getMapObjectFromMapObjectVector(map->getBombs(), cell);
    const bool wall = _isWall(cell);
    if (!there) return !wall;
    if (dynamic_cast<MonsterBomb*>(there)) return true;
    if (there->getType() == kTypeExitDoor) return !wall;
    return false;
}

// Records direction, speed and target even when the cell turns out to be blocked; only the return
// value says whether the step may begin. It needs column and row to be those of the cell the
// monster stands on.
bool Monster::_chooseStep() {
    WalkDirection d =
        getSmartWalk() && isWalkDirection(getSmartDirection()) ? getSmartDirection() : WalkDirection::None;
    while (d == WalkDirection::None) d = static_cast<WalkDirection>(lrand48() % 5 - 2);
    setDirection(d);
    const fl::Vec2 step = cellStepOf(d);
    const fl::Vec2 next(static_cast<float>(getCol()) + step.x, static_cast<float>(getRow()) + step.y);
    setVecSpeed(unitOf(d) * getSpeedRate());
    const double h = static_cast<double>(getMapSizeInPixle().height);
    // The target is the centre of the next cell. For column 3, row 2 and a height of 800 it is
    // (280, 600), while the monster's own position on that cell is (280, 560).
    setCornerPoint(fl::Vec2(static_cast<float>((static_cast<double>(next.x) + 0.5) * kTile),
                            static_cast<float>(h - (static_cast<double>(next.y) + 0.5) * kTile)));
    setNextCoordinate(next);
    return _isOpen(next);
}

void Monster::_move() {
    // One update moves by one speed vector, with no scaling by elapsed time. Overshoot is cut off:
    // at x 198 with speed 3 and a target of 200, 201 becomes 200, so steps stay on the grid.
    fl::Vec2 p = getPosition() + getVecSpeed();
    const fl::Vec2 corner = getCornerPoint();
    bool arrived = false;
    switch (getDirection()) {
        case WalkDirection::Right:
            arrived = p.x >= corner.x;
            if (arrived) p.x = corner.x;
            break;
        case WalkDirection::Left:
            arrived = p.x <= corner.x;
            if (arrived) p.x = corner.x;
            break;
        case WalkDirection::Up:
            // The position is the foot of the cell and the target its centre, hence the half cell
            // in both vertical cases.
            arrived = p.y + kHalfTile >= corner.y;
            if (arrived) p.y = corner.y - kHalfTile;
            break;
        case WalkDirection::Down:
            arrived = p.y + kHalfTile <= corner.y;
            if (arrived) p.y = corner.y - kHalfTile;
            break;
        default:
            break;
    }
    setPosition(p);
    if (arrived) _arrive();
}

// Column and row change only here, so during a step they still name the cell being left. Setting
// the flag makes the next update choose again.
void Monster::_arrive() {
    setIsCollison(true);
    const float h = getMapSizeInPixle().height;
    const float foot = getMonsterProperty() ? static_cast<float>(getMonsterProperty()->getFootPos()) : 0;
    const fl::Vec2 p = getPosition();
    const float c = p.x / kTile;
    // The foot offset lowers the tested value into the cell. At y 560 under a height of 800 the
    // bare edge gives 3.0, while an offset of 10 gives 230 / 80 = 2.875, hence row 2.
    const float r = (h - p.y - foot) / kTile;
    setCol(static_cast<int>(c));
    setRow(static_cast<int>(r));
    // A remainder above 0.7 adds 2, drawing the monster over things of its own row but under the
    // next row: 2.875 gives 22, and an offset of 30 gives 2.625 and 20.
    setLocalZOrder(getRow() * 10 + (r - 0.7f > static_cast<float>(getRow()) ? 2 : 0));
    fl::logDebug("monster %s at (%d, %d) at frame %llu",
                 getMapCell() ? getMapCell()->getCellName().c_str() : "?", getCol(), getRow(),
                 static_cast<unsigned long long>(fl::Director::getInstance()->getTotalFrames()));
}

// --- attacks --------------------------------------------------------------------------

std::vector<int> Monster::getSkillList() const {
    // Empty pieces are dropped, so "3,,5" gives 3 and 5. Text that is no number becomes 0, which
    // skillEffect maps to no effect, and a repeated number stays and is drawn more often.
    std::vector<int> skills;
    if (!getMonsterProperty()) return skills;
    std::vector<std::string> pieces;
    Util::split(getMonsterProperty()->getSkills(), ",", pieces);
    for (const std::string& piece : pieces) {
        // A piece of spaces alone is no skill either.
        if (piece.find_first_not_of(" \t") == std::string::npos) continue;
        skills.push_back(std::atoi(piece.c_str()));
    }
    return skills;
}

// One round is a pause of 5 to 9 whole seconds, the halt, the attack strip, the strike and half a
// second more, after which it schedules itself again. The skill is drawn before the pause. With no
// skills the loop ends at once and does not come back.
void Monster::doTileAttack() {
    const float pause = static_cast<float>(lrand48() % 5 + 5);
    const std::vector<int> skills = getSkillList();
    if (skills.empty()) return;
    const int skill = skills[static_cast<size_t>(lrand48() % static_cast<long>(skills.size()))];
    MapCell* cell = getMapCell();
    const std::string file = cell ? cell->getFileName() : std::string();
    const char* strip = file == kApeBoss && (skill == 1 || skill == 2) ? "prepare_attack" : "attack";
    fl::Animation* animation = fl::AnimationCache::getInstance()->getAnimation(file + "_" + strip);
    fl::CallFunc* again = fl::CallFunc::create([this]() { doTileAttack(); });
    if (!animation || !(animation->getDuration() > 0)) {
        // Skills belong to sheets with attack strips; without one the skill is skipped, not played blind.
        _logOnce(kLogNoAttackStrip, "monster %s has skills but no attack strip; its skills are skipped",
                 cell ? cell->getCellName() : std::string("?"));
        // The loop stays alive without halting the monster, and the next round draws a new skill.
        runAction(fl::Sequence::create({fl::DelayTime::create(pause), again}));
        return;
    }
    runAction(fl::Sequence::create({fl::DelayTime::create(pause), fl::CallFunc::create([this]() { _halt(); }),
                                    fl::Animate::create(animation),
                                    fl::CallFunc::create([this, skill]() { _strike(skill); }),
                                    fl::DelayTime::create(0.5f), again}));
}

void Monster::_halt() {
    // Must be read before the flag is cleared below; _strike needs it to know whether a step was
    // interrupted.
    _haltedOnCell = getIsCollison() || getDirection() == WalkDirection::None;
    _halted = true;
    setIsCollison(false);
    setVecSpeed(fl::Vec2(0, 0));
    walk(WalkDirection::Down);
    // Ends the loop that walk() has just started, so no walking strip runs against the attack
    // strip.
    stopActionByTag(kWalkActionTag);
}

void Monster::_strike(int skill) {
    _halted = false;
    if (_haltedOnCell) {
        setIsCollison(true);
    } else {
        // Caught between two cells: finish the step it was on, then decide there.
        setVecSpeed(unitOf(getDirection()) * getSpeedRate());
        walk(getDirection());
    }
    fl::logDebug("monster %s strikes with skill %d from (%d, %d) at frame %llu",
                 getMapCell() ? getMapCell()->getCellName().c_str() : "?", skill, getCol(), getRow(),
                 static_cast<unsigned long long>(fl::Director::getInstance()->getTotalFrames()));
    // Effects are centred on the last cell reached, even when the attack caught the monster
    // between two cells.
    doSkill(skill);
}

// The meaning of the value depends on the kind: ring size, arm length of the bomb cross, or the
// kind of monster to summon. Skill 5 is a cross of reach 3; a number not listed, such as 10, does
// nothing.
Monster::SkillEffect Monster::skillEffect(int skill) {
    switch (skill) {
        case 1:
            return {SkillKind::FireRing, 4};
        case 2:
            return {SkillKind::FireRing, 5};
        case 3:
            return {SkillKind::Summon, 1};
        case 4:
        case 13:
            return {SkillKind::Summon, 2};
        case 5:
            return {SkillKind::BombCross, 3};
        case 6:
        case 11:
        case 14:
            return {SkillKind::BombCross, 4};
        case 7:
            return {SkillKind::ClawRing, 2};
        case 8:
        case 9:
            return {SkillKind::ClawRing, 3};
        case 12:
        case 17:
            return {SkillKind::BombCross, 5};
        case 15:
            return {SkillKind::Summon, 3};
        case 16:
            return {SkillKind::Summon, 4};
        case 18:
            return {SkillKind::BombCross, 6};
        default:
            return {};
    }
}

void Monster::doSkill(int skill) {
    const SkillEffect effect = skillEffect(skill);
    switch (effect.kind) {
        case SkillKind::FireRing:
            fire(effect.value);
            break;
        case SkillKind::ClawRing:
            guzhua(effect.value);
            break;
        case SkillKind::BombCross:
            bullet(effect.value);
            break;
        case SkillKind::Summon:
            callMonster(effect.value);
            break;
        case SkillKind::None:
            break;
    }
}

// Only walls and obstacles keep an effect off a cell; monsters and bombs are not looked at.
bool Monster::_freeForEffect(const fl::Vec2& cell) const {
    MapUtil* map = _mapBuilder();
    return !_isWall(cell) && !map->getObstacleAt(cell);
}

std::vector<fl::Vec2> Monster::_ringCells(int size) const {
    std::vector<fl::Vec2> cells;
    // Integer halving makes neighbouring sizes equal: 4 and 5 both give 2 and a ring of 16 cells,
    // 2 and 3 give 1 and a ring of 8. Cells may lie off the map; placeRing filters them.
    const int h = size / 2;
    for (int dx = -h; dx <= h; ++dx) {
        for (int dy = -h; dy <= h; ++dy) {
            // Keeps only the outline of the square.
            if (std::abs(dx) != h && std::abs(dy) != h) continue;
            cells.emplace_back(static_cast<float>(getCol() + dx), static_cast<float>(getRow() + dy));
        }
    }
    return cells;
}

template <class Effect>
static void placeRing(Monster* monster, const std::vector<fl::Vec2>& cells,
                      const std::function<bool(const fl::Vec2&)>& free) {
    fl::Node* parent = monster->getParent();
    if (!parent) return;
    for (const fl::Vec2& cell : cells) {
        if (!free(cell)) continue;
        Effect* effect = Effect::create();
        if (!effect) continue;
        // Column and row go in before addChild, because entering the map places the object by
        // them.
        effect->setCol(static_cast<int>(cell.x));
        effect->setRow(static_cast<int>(cell.y));
        parent->addChild(effect, effect->getRow() * 10);
    }
}

void Monster::fire(int size) {
    placeRing<MonsterFire>(this, _ringCells(size), [this](const fl::Vec2& c) { return _freeForEffect(c); });
}

void Monster::guzhua(int size) {
    placeRing<MonsterDiCi>(this, _ringCells(size), [this](const fl::Vec2& c) { return _freeForEffect(c); });
}

void Monster::bullet(int reach) {
    fl::Node* parent = getParent();
    if (!parent) return;
    auto lay = [this, parent](const fl::Vec2& cell) {
        if (!_freeForEffect(cell)) return;
        MonsterBomb* bomb = MonsterBomb::create(Bomb::BombType::Normal);
        if (!bomb) return;
        bomb->setPower(kBossBombPower);
        bomb->setCol(static_cast<int>(cell.x));
        bomb->setRow(static_cast<int>(cell.y));
        parent->addChild(bomb, bomb->getRow() * 10);
    };
    const float col = static_cast<float>(getCol());
    const float row = static_cast<float>(getRow());
    // The range is one shorter on the positive side: reach 3 visits -3, -2, -1, 1 and 2, at most
    // ten bombs, with the longer arms up and to the left. Each cell is tested alone, so a wall
    // does not cut off the cells behind it.
    for (int i = -reach; i <= reach - 1; ++i) {
        if (i == 0) continue;
        lay(fl::Vec2(col, row + static_cast<float>(i)));
        lay(fl::Vec2(col + static_cast<float>(i), row));
    }
}

void Monster::callMonster(int kind) {
    fl::Node* parent = getParent();
    if (!parent) return;
    const char* name = summonCellName(kind);
    MapUtil* map = _mapBuilder();
    MapCell* cell = name ? map->getMapCellByName(name) : nullptr;
    if (!cell) {
        _logOnce(kLogNoSummonCell, "summon: no catalogue cell named %s; the skill is skipped",
                 name ? name : std::to_string(kind));
        return;
    }
    if (_summonBound < 0) {
        // Fixed at the first summon, when every placed monster has entered the map.
        const int placed = _gameManager->getMonsterCount();
        // The larger bound wins, so a map with few monsters still has room for one full summon:
        // with 2 placed it is at least 5.
        _summonBound = std::max(kSummonBoundFactor * placed, placed + kSummonCount);
    }
    for (int i = 0; i < kSummonCount; ++i) {
        // Compares the monsters still listed, tested before each one, so deaths make room for
        // later summons and a summon may stop halfway.
        if (static_cast<int>(map->getMonsters().size()) >= _summonBound) return;
        Monster* summoned = Monster::create(cell);
        if (!summoned) return;
        // Type and cell must be set before addChild, since onEnter places the monster by them and
        // decides on its update by the type.
        summoned->setType(cell->getCellType());
        summoned->setCol(getCol());
        summoned->setRow(getRow());
        parent->addChild(summoned);
        // A summon without a table row is never listed; it must not be made again and again.
        if (!summoned->_counted) return;
    }
}

// --- deaths ---------------------------------------------------------------------------

void Monster::doTileDestory() {
    // A second flame during the blinking, or a monster that never joined, changes nothing, so the
    // reward is paid once.
    if (_isDying || !_counted) return;
    _isDying = true;
    // Must come before the death sequence is started, or it would stop that as well; it also ends
    // a pending attack.
    stopAllActions();
    unscheduleUpdate();
    runAction(fl::Sequence::create(
        {fl::Blink::create(1.0f, 5), fl::CallFunc::create([this]() { _removeAfterDeath(); })}));
    Util::playEffect(kDeathEffect, false);
    const int reward = getMonsterProperty() ? getMonsterProperty()->getReward() : 0;
    // The score rises at once, while the monster stays listed for the second of blinking, so the
    // pass waits for the end of it.
    _gameManager->setGameScore(_gameManager->getGameScore() + reward);
}

// Runs from the kBossDead observer, possibly in the middle of _touchFlames. The _counted test also
// guarantees an entry, because onEnter sets it only after finding one.
void Monster::bossDead(fl::Ref*) {
    if (_isDying || !_counted) return;
    _isDying = true;
    stopAllActions();
    unscheduleUpdate();
    std::vector<fl::FiniteTimeAction*> steps;
    MapCell* cell = getMapCell();
    if (fl::Animation* dead = fl::AnimationCache::getInstance()->getAnimation(cell->getFileName() + "_dead"))
        steps.push_back(fl::Animate::create(dead));
    // Without a "dead" strip the boss still holds for 1 s and fades for 0.5 s before removal.
    steps.push_back(fl::DelayTime::create(1.0f));
    steps.push_back(fl::FadeOut::create(0.5f));
    steps.push_back(fl::CallFunc::create([this]() { _removeAfterDeath(); }));
    runAction(fl::Sequence::create(steps));
}

void Monster::_removeAfterDeath() {
    fl::RefPtr<MapObject> keep(this);
    MapUtil* map = _mapBuilder();
    // Read before removeFromParent, whose onExit already takes the monster off the list. A monster
    // no longer listed at this point posts nothing, so the pass is not announced on its account.
    const bool listed = MapUtil::listContains(map->getMonsters(), this);
    stopAllActions();
    removeFromParent();
    MapUtil::removeFromList(map->getMonsters(), this);
    if (!listed) return;
    fl::NotificationCenter* center = fl::NotificationCenter::getInstance();
    // Posted after the list has shrunk, so listeners and the empty test below see the monster
    // gone.
    center->postNotification(GameEvents::kUpdateMonsterCount);
    if (map->getMonsters().empty()) center->postNotification(GameEvents::kGamePass);
}
