#include "game/objects/Player.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>

#include "GameEvents.h"
#include "Util.h"
#include "components/PlayerArrow.h"
#include "engine/actions/Animate.h"
#include "engine/actions/AppearanceActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/core/Log.h"
#include "engine/events/NotificationCenter.h"
#include "engine/resources/Animation.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/GameConfig.h"
#include "game/GameManager.h"
#include "game/MapUtil.h"
#include "game/MonsterProperty.h"
#include "game/objects/Monster.h"

namespace {

constexpr float kTile = MapUtil::kTileSize;
constexpr float kBlinkSeconds = 2;
constexpr unsigned kBlinks = 5;
constexpr unsigned kEntranceRounds = 3;
constexpr float kReviveHeal = -100;
// A monster hurts through a box one cell wide and 60 points high around its feet.
constexpr float kMonsterBoxWidth = 80;
constexpr float kMonsterBoxHeight = 60;
// The vertical look-ahead window: how far (as a part of a cell) the feet may be
// from a row edge for the cell beyond it to be looked at.
constexpr double kRowWindow = 0.1;

// One row of a role sheet: an animation of `frames` cells on row `row`.
struct RoleProperty {
    std::string name;
    float y;
    int frames;
    std::string unused;
};

struct RoleSheet {
    std::string frame;
    float delay;
    std::vector<RoleProperty> rows;
};

// The role's numbers as the shipped table has them: used for whatever the table
// on disk lacks or gets wrong.
struct RoleNumbers {
    int width, height, speed, footPos;
};

RoleNumbers defaultNumbers(const std::string& role) {
    if (role == "zombie") return {48, 48, 3, 11};
    if (role == "smurf") return {40, 42, 6, 10};
    if (role == "viking") return {52, 44, 4, 14};
    return {44, 46, 5, 12};
}

// The role table's entry for `role`, each number checked against its range. The
// bomb cell is read three foot offsets above the feet, so a foot offset above 26
// would lay bombs in the row above; a speed above 8 lets a step jump a tenth of
// a cell; the box must fit in a cell.
RoleNumbers readRoleNumbers(const std::string& json, const std::string& role, const std::string& source) {
    RoleNumbers out = defaultNumbers(role);
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        fl::logWarn("%s: not a JSON object; role %s plays with its default size and speed", source.c_str(),
                    role.c_str());
        return out;
    }
    const auto member = doc.FindMember(role.c_str());
    if (member == doc.MemberEnd() || !member->value.IsObject()) {
        fl::logWarn("%s: no entry for role %s; it plays with its default size and speed", source.c_str(),
                    role.c_str());
        return out;
    }
    const rapidjson::Value& entry = member->value;
    struct Field {
        const char* key;
        int* value;
        int low, high;
    };
    const Field fields[] = {
        {"width", &out.width, 1, 80},
        {"height", &out.height, 1, 80},
        {"speed", &out.speed, 1, 8},
        {"foot_pos", &out.footPos, 1, 26},
    };
    for (const Field& f : fields) {
        const auto v = entry.FindMember(f.key);
        if (v == entry.MemberEnd() || !v->value.IsInt()) {
            fl::logWarn("%s: role %s: \"%s\" is missing or not a whole number; %d used", source.c_str(),
                        role.c_str(), f.key, *f.value);
            continue;
        }
        const int n = v->value.GetInt();
        if (n < f.low || n > f.high) {
            fl::logWarn("%s: role %s: \"%s\" is %d, outside %d to %d; %d used", source.c_str(), role.c_str(),
                        f.key, n, f.low, f.high, *f.value);
            continue;
        }
        *f.value = n;
    }
    return out;
}

std::vector<RoleSheet> roleSheets(const std::string& role) {
    const int breathing = role == "vampire" ? 4 : 2;
    RoleSheet entrance{role + "_chuchang.png", 0.2f, {{"chuchang", 0, 2, ""}}};
    RoleSheet breath{role + "_huxi.png", 0.2f, {}};
    const char* const faces[] = {"up", "right", "left", "down"};
    for (int k = 0; k < 4; ++k)
        breath.rows.push_back({std::string("huxi_") + faces[k], float(k), breathing, ""});
    RoleSheet walking{role + ".png", 0.1f, {}};
    for (int k = 0; k < 4; ++k) walking.rows.push_back({faces[k], float(k), 8, ""});
    // Falling ("down_1", "down_2") is only registered; dying plays "die_1" then "die_2".
    if (role == "vampire") {
        walking.rows.insert(
            walking.rows.end(),
            {{"down_1", 4, 9, ""}, {"down_2", 5, 9, ""}, {"die_1", 6, 9, ""}, {"die_2", 7, 9, ""}});
    } else if (role == "viking") {
        walking.rows.insert(
            walking.rows.end(),
            {{"down_1", 4, 8, ""}, {"down_2", 5, 7, ""}, {"die_1", 6, 8, ""}, {"die_2", 7, 6, ""}});
    } else if (role == "zombie") {
        walking.rows.insert(walking.rows.end(), {{"down_1", 4, 9, ""}, {"die_1", 5, 11, ""}});
    } else {
        walking.rows.insert(walking.rows.end(),
                            {{"down_1", 4, 8, ""}, {"down_2", 5, 8, ""}, {"die_1", 6, 2, ""}});
    }
    return {entrance, breath, walking};
}

fl::Animation* cachedAnimation(const std::string& key) {
    fl::Animation* a = fl::AnimationCache::getInstance()->getAnimation(key);
    return a && a->getDuration() > 0 ? a : nullptr;
}

bool isWalking(WalkDirection d) {
    return d == WalkDirection::Up || d == WalkDirection::Down || d == WalkDirection::Left ||
           d == WalkDirection::Right;
}

bool isVertical(WalkDirection d) {
    return d == WalkDirection::Up || d == WalkDirection::Down;
}

// A corner slide moves across the walking axis.
bool isSlide(WalkDirection walking, WalkDirection moving) {
    return isWalking(walking) && isWalking(moving) && isVertical(walking) != isVertical(moving);
}

std::string effectPath(const char* format) {
    std::string out = format;
    out.replace(out.find("%s"), 2, GameConfig::getInstance()->getSelectRoleName());
    return out;
}

}  // namespace

Player::Player() = default;

Player::~Player() {
    // The game state must never name a player that is gone.
    GameManager* gm = GameManager::getInstance();
    if (gm->getPlayer() == this) gm->setPlayer(nullptr);
}

Player* Player::create(MapCell* cell) {
    Player* player = new Player();
    if (!player->initWithMapCell(cell)) {
        delete player;
        return nullptr;
    }
    player->autorelease();
    player->setMapCell(cell);
    player->loadPlayerInfo();
    player->setWalkDirection(static_cast<WalkDirection>(kNoDirection));
    player->setIsCollision(false);
    return player;
}

bool Player::initWithMapCell(MapCell* cell) {
    // The catalogue's start picture stands in until the role's entrance runs, so
    // a role whose sheets are missing still shows where the player is.
    if (!MapObject::initWithMapCell(cell)) return false;
    _takeShortcuts();
    _gameManager->setPlayer(this);
    _roleName = _gameConfig->getSelectRoleName();
    _buildAnimations();
    return true;
}

void Player::_buildAnimations() {
    fl::SpriteFrameCache* frames = fl::SpriteFrameCache::getInstance();
    fl::AnimationCache* cache = fl::AnimationCache::getInstance();
    const std::string entrance = _roleName + "_chuchang.png";
    if (!frames->hasSpriteFrame(entrance)) {
        fl::logWarn("role %s: %s is not in the loaded atlases; the player has no animations",
                    _roleName.c_str(), entrance.c_str());
        return;
    }
    // Every sheet is cut in cells of half the entrance picture's width and its full height.
    const fl::Size cellSize = frames->getSpriteFrameByName(entrance)->getRect().size;
    const float w = cellSize.width / 2, h = cellSize.height;
    for (const RoleSheet& sheet : roleSheets(_roleName)) {
        if (!frames->hasSpriteFrame(sheet.frame)) {
            fl::logWarn("role %s: %s is not in the loaded atlases; its animations are missing",
                        _roleName.c_str(), sheet.frame.c_str());
            continue;
        }
        fl::SpriteFrame* picture = frames->getSpriteFrameByName(sheet.frame);
        for (const RoleProperty& row : sheet.rows) {
            std::vector<fl::SpriteFrame*> cut;
            for (int i = 0; i < row.frames; ++i) {
                fl::SpriteFrame* f =
                    Util::cutSpriteFrame(picture, fl::Rect(static_cast<float>(i) * w, row.y * h, w, h));
                if (f) cut.push_back(f);
            }
            if (cut.size() != static_cast<size_t>(row.frames)) {
                fl::logWarn("role %s: %s holds %zu of the %d frames of \"%s\"", _roleName.c_str(),
                            sheet.frame.c_str(), cut.size(), row.frames, row.name.c_str());
            }
            if (fl::Animation* a = fl::Animation::create(cut, sheet.delay))
                cache->addAnimation(a, _roleName + "_" + row.name);
        }
    }
}

void Player::loadPlayerInfo() {
    fl::FileUtils* files = fl::FileUtils::getInstance();
    const std::string role = GameConfig::getInstance()->getSelectRoleName();
    const RoleNumbers n =
        readRoleNumbers(files->getStringFromFile(files->fullPathForFilename(kRoleTable)), role, kRoleTable);
    setWidth(static_cast<float>(n.width));
    setHeight(static_cast<float>(n.height));
    setSpeed(static_cast<float>(n.speed));
    setFootPos(static_cast<float>(n.footPos));
    setHP(kStartHP);
}

void Player::onEnter() {
    MapObject::onEnter();
    unscheduleUpdate();
    scheduleUpdateWithPriority(kUpdatePriority);
    Util::playEffect(effectPath("music/soundEffect/player_%s_birth.mp3"), false);
    fl::NotificationCenter::getInstance()->addObserver(
        this, [this](fl::Ref* sender) { _revive(sender); }, GameEvents::kPlayerRevive);
}

void Player::onExit() {
    MapObject::onExit();
    // The marker waits, off the map, for the next level's player.
    PlayerArrow* arrow = PlayerArrow::getInstance();
    if (arrow->getParent() == this) removeChild(arrow, true);
}

void Player::run() {
    fl::CallFunc* stop = fl::CallFunc::create([this]() { stand(); });
    if (fl::Animation* entrance = cachedAnimation(_roleName + "_chuchang")) {
        runAction(
            fl::Sequence::create({fl::Repeat::create(fl::Animate::create(entrance), kEntranceRounds), stop}));
    } else {
        runAction(stop);
    }
    PlayerArrow* arrow = PlayerArrow::getInstance();
    arrow->setAnchorPoint(fl::Vec2(0.5f, 0));
    arrow->setPosition(fl::Vec2(_width, 2 * _height + _footPos + 10));
    if (!arrow->getParent()) addChild(arrow);
}

fl::Rect Player::getBoundingBox() const {
    const fl::Vec2 p = getPosition();
    return fl::Rect(p.x - _width / 2, p.y + _footPos, _width, _height);
}

fl::Vec2* Player::getCoordinate() {
    const fl::Rect box = getBoundingBox();
    const fl::Vec2 r(box.origin.x + 20, box.origin.y + _footPos);
    const float h = getMapSizeInPixle().height;
    const float colF = r.x / kTile;
    const float rowF = (h - r.y - _footPos) / kTile;
    const int row = static_cast<int>(rowF);
    _coordinate = fl::Vec2(static_cast<float>(static_cast<int>(colF)), static_cast<float>(row));
    // Feet in the bottom 30 per cent of the row draw in front of what stands in it.
    setLocalZOrder(row * 10 + (static_cast<float>(row) < rowF - 0.7f ? 2 : 0));
    return &_coordinate;
}

std::string Player::getDirectionStr() const {
    switch (_walkDirection) {
        case WalkDirection::Up:
            return "up";
        case WalkDirection::Left:
            return "left";
        case WalkDirection::Right:
            return "right";
        default:
            return "down";
    }
}

bool Player::_loop(const std::string& name, int tag) {
    fl::Animation* animation = cachedAnimation(_roleName + "_" + name);
    if (!animation) return false;
    fl::Action* loop = fl::RepeatForever::create(fl::Animate::create(animation));
    loop->setTag(tag);
    runAction(loop);
    return true;
}

void Player::walk(WalkDirection direction, bool force) {
    // No direction means "let go": without this the old speed would carry the
    // player on with no look-ahead.
    if (!isWalking(direction)) {
        stand();
        return;
    }
    if (direction == _walkDirection && !force) return;
    if (direction != _walkDirection && _gameManager && _gameManager->getIsGameOver() && !force) return;
    _walkDirection = direction;
    _smartDirection = direction;
    switch (direction) {
        case WalkDirection::Up:
            _walkSpeed = fl::Vec2(0, _speed);
            break;
        case WalkDirection::Down:
            _walkSpeed = fl::Vec2(0, -_speed);
            break;
        case WalkDirection::Left:
            _walkSpeed = fl::Vec2(-_speed, 0);
            break;
        default:
            _walkSpeed = fl::Vec2(_speed, 0);
            break;
    }
    stopAllActionsByTag(kBreathActionTag);
    stopAllActionsByTag(kWalkActionTag);
    _loop(getDirectionStr(), kWalkActionTag);
}

void Player::stand() {
    if ((_gameManager && _gameManager->getIsGameOver()) || _walkDirection == WalkDirection::None) return;
    _walkSpeed = fl::Vec2(0, 0);
    stopAllActionsByTag(kWalkActionTag);
    _loop("huxi_" + getDirectionStr(), kBreathActionTag);
    _walkDirection = WalkDirection::None;
}

bool Player::_isLevelOver() const {
    GameManager* gm = GameManager::getInstance();
    return gm->getIsGameOver() || gm->getGameResult() == GameManager::GameResult::Won;
}

void Player::beAttack(float damage) {
    if (!_attackable) return;
    // A hit after the level is decided (the exit door has swallowed the player,
    // or it is already dead) must not turn the result around.
    if (_isLevelOver()) return;
    fl::Blink* blink = fl::Blink::create(kBlinkSeconds, kBlinks);
    if (damage > 0) Util::playEffect(effectPath("music/soundEffect/player_%s_attacked.mp3"), false);
    _attackable = false;
    _HP -= damage;
    if (_HP < 0) _HP = 0;
    postIntEvent(GameEvents::kUpdateHp, static_cast<int>(damage));
    if (_HP <= 0) {
        die();
        Util::playEffect(effectPath("music/soundEffect/player_%s_death.mp3"), false);
        fl::NotificationCenter::getInstance()->postNotification(GameEvents::kGameOver);
        return;
    }
    runAction(fl::Sequence::create({blink, fl::CallFunc::create([this]() { _attackable = true; })}));
}

void Player::die() {
    stopAllActions();
    unscheduleUpdate();
    unscheduleAllCallbacks();
    _isDead = true;
    GameManager* gm = GameManager::getInstance();
    gm->setIsGameOver(true);
    gm->setGameResult(GameManager::GameResult::Lost);
    fl::Animation* first = cachedAnimation(_roleName + "_die_1");
    fl::Animation* second = cachedAnimation(_roleName + "_die_2");
    if (!first) {
        fl::logWarn("role %s has no dying animation; the player stays as it is", _roleName.c_str());
        return;
    }
    if (second) {
        runAction(fl::Sequence::create({fl::Animate::create(first), fl::Animate::create(second)}));
    } else {
        runAction(fl::Animate::create(first));
    }
}

void Player::_revive(fl::Ref*) {
    stopAllActions();
    scheduleUpdateWithPriority(kUpdatePriority);
    _isDead = false;
    _attackable = true;
    GameManager* gm = GameManager::getInstance();
    gm->setIsGameOver(false);
    gm->setGameResult(GameManager::GameResult::Playing);
    _walkSpeed = fl::Vec2(0, 0);
    beAttack(kReviveHeal);
    _walkDirection = static_cast<WalkDirection>(kNoDirection);
    stand();
    std::string music = "music/bg/music_game_%s.mp3";
    music.replace(music.find("%s"), 2, GameConfig::getInstance()->getSelectSceneName().substr(0, 2));
    Util::playSound(music, true);
    Util::playEffect(effectPath("music/soundEffect/player_%s_birth.mp3"), false);
}

Bomb* Player::addBomb(Bomb::BombType type) {
    if (_isLevelOver()) return nullptr;
    GameManager* gm = GameManager::getInstance();
    if (gm->getBombNum() <= 0) return nullptr;
    const fl::Vec2 c = *getCoordinate();
    MapUtil* map = _mapBuilder();
    if (map->getMapObjectFromMapObjectVector(map->getBombs(), c)) return nullptr;
    if (!gm->getMapTileLayer()) {
        fl::logWarn("no map layer to lay a bomb on");
        return nullptr;
    }
    return _placeBomb(Bomb::create(type), c);
}

Bomb* Player::_placeBomb(Bomb* bomb, const fl::Vec2& cell) {
    if (!bomb) return nullptr;
    bomb->setLocalZOrder(0);
    bomb->setCol(static_cast<int>(cell.x));
    bomb->setRow(static_cast<int>(cell.y));
    bomb->setAnchorPoint(fl::Vec2(0.5f, 0));
    bomb->setPosition(convertCoordinate2Point(cell));
    GameManager::getInstance()->getMapTileLayer()->addChild(bomb);
    return bomb;
}

void Player::_touchHazards() {
    // A hit posts events; whatever their handlers do, this player outlives the scan.
    const fl::RefPtr<Player> keep(this);
    MapUtil* map = _mapBuilder();
    const fl::Rect box = getBoundingBox();
    // Snapshots: a hit posts events whose handlers may change the lists.
    _scan.assign(map->getFlames().begin(), map->getFlames().end());
    for (const fl::RefPtr<MapObject>& flame : _scan) {
        if (box.intersectsRect(flame->getBoundingBox())) {
            beAttack(kFlameDamage);
            break;
        }
    }
    _scan.assign(map->getMonsters().begin(), map->getMonsters().end());
    for (const fl::RefPtr<MapObject>& object : _scan) {
        auto* monster = static_cast<Monster*>(object.get());
        MonsterProperty* property = monster->getMonsterProperty();
        if (!property || monster->getIsDying()) continue;
        const fl::Vec2 m = monster->getPosition();
        const float f = static_cast<float>(property->getFootPos());
        const fl::Rect hit(m.x - kMonsterBoxWidth / 2, m.y - 2 * f, kMonsterBoxWidth, kMonsterBoxHeight);
        if (box.intersectsRect(hit)) {
            beAttack(static_cast<float>(property->getPower()));
            break;
        }
    }
    _scan.clear();
}

void Player::update(float) {
    if (_attackable) {
        _touchHazards();
        // A lethal hit ends the frame: a step after it could restart the walk over the death.
        if (_isDead) return;
    }

    const fl::Vec2 p = getPosition();
    const float h = getMapSizeInPixle().height;
    const float colF = p.x / kTile;
    const float rowF = (h - p.y) / kTile - 1;
    const int col = static_cast<int>(colF);
    const int row = static_cast<int>(rowF);
    setRow(row);
    setCol(col);
    setLocalZOrder(row * 10 + 5);
    const fl::Vec2 conveyor = _gameManager ? _gameManager->getLvDaiSpeed() : fl::Vec2();
    fl::Vec2 newPos = p + _walkSpeed + conveyor;
    fl::Vec2 snap = p;
    fl::Vec2 side(0, 0);
    fl::Vec2 ahead(static_cast<float>(col), static_cast<float>(row));
    bool flag = false;
    const float frac = colF - static_cast<float>(col);
    int sideCol = col, sideRow = 0;

    switch (_walkDirection) {
        case WalkDirection::Up:
        case WalkDirection::Down: {
            sideCol = frac < 0.5f ? col - 1 : (frac > 0.5f ? col + 1 : col);
            // The step is compared whole, not cut to an integer, and the window is
            // at least one step wide: a step that does not divide the cell, or one
            // longer than the window, must still meet every row edge it crosses.
            // For whole speeds up to 8 this is the same test as with cut steps.
            const float step = std::fabs(_walkSpeed.y);
            const double window = std::max(kRowWindow, static_cast<double>(step) / kTile);
            int nextRow = row;
            if (static_cast<double>(rowF - static_cast<float>(row)) <= window) {
                nextRow = _walkDirection == WalkDirection::Up ? row - 1 : row + 1;
                const float top = std::trunc(h - static_cast<float>(row) * kTile);
                if (top - (p.y + kTile) < step) {
                    snap.y = top - kTile;
                    flag = true;
                }
            }
            if (_walkDirection == WalkDirection::Down) {
                fl::logDebug("down");
                if (flag) fl::logDebug("check");
            }
            ahead = fl::Vec2(static_cast<float>(col), static_cast<float>(nextRow));
            side = fl::Vec2(static_cast<float>(sideCol), static_cast<float>(nextRow));
            break;
        }
        case WalkDirection::Left:
        case WalkDirection::Right: {
            sideRow = rowF == static_cast<float>(row) ? 0 : row + 1;
            int nextCol = col;
            if (_walkDirection == WalkDirection::Left ? frac >= 0.5f : frac <= 0.5f) {
                nextCol = _walkDirection == WalkDirection::Left ? col - 1 : col + 1;
                const float c = std::trunc((static_cast<float>(col) + 0.5f) * kTile);
                const float away = std::fabs(std::trunc(p.x - c));
                const float step = _walkDirection == WalkDirection::Left ? std::fabs(std::trunc(_walkSpeed.x))
                                                                         : _walkSpeed.x;
                if (away <= step) {
                    snap.x = c;
                    flag = true;
                }
            }
            ahead = fl::Vec2(static_cast<float>(nextCol), static_cast<float>(row));
            side = fl::Vec2(static_cast<float>(nextCol), static_cast<float>(sideRow));
            break;
        }
        default:
            break;
    }

    if (!flag && _smartDirection == _walkDirection) {
        setPosition(newPos);
        _isCollision = false;
        return;
    }

    // The per-cell index answers as a walk of the obstacle list would: the first on the cell.
    MapUtil* map = _mapBuilder();
    MapObject* main = map->getObstacleAt(ahead);
    const bool vertical = _walkDirection == WalkDirection::Up || _walkDirection == WalkDirection::Down;
    const bool horizontal = _walkDirection == WalkDirection::Left || _walkDirection == WalkDirection::Right;
    // Zero is the border ring, or for a horizontal walk the sign that there is no second lane.
    const bool sideLooked = vertical     ? (row != 0 && sideCol != 0)
                            : horizontal ? (sideRow != 0 && col != 0)
                                         : (row != 0 && col != 0);
    MapObject* besides = sideLooked ? map->getObstacleAt(side) : nullptr;

    if (!main && !besides && !map->isBorder(ahead)) {
        if (isSlide(_walkDirection, _smartDirection)) {
            // The obstacle that turned a corner slide on is gone: both lanes ahead
            // are open, so walk straight on instead of drifting sideways unchecked.
            walk(_walkDirection, true);
            newPos = p + _walkSpeed + conveyor;
        }
        setPosition(newPos);
        _isCollision = false;
        return;
    }
    if (!main && vertical) {
        const double cx = (static_cast<double>(col) + 0.5) * static_cast<double>(kTile);
        if (frac >= 0.5f) {
            _smartDirection = WalkDirection::Left;
            _walkSpeed = fl::Vec2(-_speed, 0);
            snap = snap + _walkSpeed;
            if (static_cast<double>(snap.x) <= cx) {
                snap.x = static_cast<float>(cx);
                walk(_walkDirection, true);
            }
        } else {
            _smartDirection = WalkDirection::Right;
            _walkSpeed = fl::Vec2(_speed, 0);
            fl::logDebug("col:%d,row:%d,pos.x:%f,pos.y:%f,cornerX:%f,cornerY:%f,smartCornerX:%f", col,
                         static_cast<int>(ahead.y), static_cast<double>(p.x), static_cast<double>(p.y),
                         static_cast<double>(snap.x), static_cast<double>(snap.y), cx);
            snap = snap + _walkSpeed;
            if (static_cast<double>(snap.x) >= cx) {
                snap.x = static_cast<float>(cx);
                walk(_walkDirection, true);
            }
        }
        setPosition(snap);
        return;
    }
    if (horizontal) {
        const float d = rowF - static_cast<float>(row);
        if (d > 0.5f && !besides) {
            // Mostly in the lower lane, which is open: slide down into it.
            _smartDirection = WalkDirection::Down;
            _walkSpeed = fl::Vec2(0, -_speed);
            snap = snap + _walkSpeed;
            const float target = h - static_cast<float>(sideRow + 1) * kTile;
            if (snap.y <= target) {
                snap.y = target;
                walk(_walkDirection, true);
            }
        } else if (d < 0.5f && !main) {
            _smartDirection = WalkDirection::Up;
            _walkSpeed = fl::Vec2(0, _speed);
            snap = snap + _walkSpeed;
            const float target = h - static_cast<float>(row + 1) * kTile;
            if (snap.y >= target) {
                snap.y = target;
                walk(_walkDirection, true);
            }
        } else {
            _isCollision = true;
        }
        setPosition(snap);
        return;
    }
    _isCollision = true;
    setPosition(snap);
}
