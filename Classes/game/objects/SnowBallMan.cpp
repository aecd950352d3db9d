/*
 * Repeats a sequence of idling, pausing and throwing, where the end of one cycle starts the next.
 * Each throw builds a projectile from one shared catalogue cell, then replaces that cell's trip
 * data with the launcher's own arguments. These settings go in before the projectile joins the
 * launcher's parent, because entering the map is when it works out its direction.
 */
#include "game/objects/SnowBallMan.h"

#include <string>

#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/core/Log.h"
#include "engine/resources/AnimationCache.h"
#include "game/MapCell.h"
#include "game/MapUtil.h"
#include "game/objects/Bullet.h"
#include "game/objects/SnowBallOrWorm.h"

namespace {
constexpr uint8_t kOpaque = 255;

bool nameHas(const MapCell* cell, const char* part) {
    return cell && cell->getCellName().find(part) != std::string::npos;
}
}  // namespace

SnowBallMan* SnowBallMan::create(MapCell* cell) {
    return createWithCell<SnowBallMan>(cell);
}

void SnowBallMan::run() {
    doAnimate();
}

void SnowBallMan::onExit() {
    // Holds a reference until the method ends, so the launcher outlives whatever the base exit and
    // the list removal release.
    fl::RefPtr<MapObject> keep(this);
    MapObject::onExit();
    MapUtil::removeFromList(_mapBuilder()->getObstacles(), this);
}

void SnowBallMan::doAnimate() {
    runAction(fl::Sequence::create({getAnimateAt(0), fl::DelayTime::create(kThrowPause), getAnimateAt(2),
                                    fl::CallFunc::create([this]() { _throw(); }),
                                    fl::CallFunc::create([this]() { doAnimate(); })}));
}

void SnowBallMan::_throw() {
    // Once _idle is set it stays set, so the warning below appears once per launcher while the
    // animations go on.
    if (_idle || !getParent()) return;
    MapCell* cell = _mapBuilder()->getMapCellByName(kProjectileCell);
    if (!cell || cell->args().size() < 2) {
        fl::logWarn("%s: the projectile cell %s is %s; it throws nothing",
                    getMapCell()->getCellName().c_str(), kProjectileCell,
                    cell ? "short of arguments" : "not in the catalogue");
        _idle = true;
        return;
    }
    const int d = getArgAt(0);
    int col = getCol(), row = getRow();
    SnowBallOrWorm* projectile = nullptr;
    // A snowball starts beside the launcher, sideways only: at column 5, direction 3 starts it in
    // column 6, while directions 0 and 1 leave it on the launcher's own cell.
    if (nameHas(getMapCell(), "bc-雪球")) {
        projectile = SnowBallOrWorm::create(cell);
        if (d == 2) col -= 1;
        if (d == 3) col += 1;
    } else {
        Bullet* bullet = Bullet::create(cell);
        projectile = bullet;
        switch (d) {
            case 0:
                row -= 1;
                break;
            case 1:
                row += 1;
                break;
            case 2:
                col -= 1;
                break;
            case 3:
                col += 1;
                break;
            default:
                break;
        }
    }
    if (!projectile) return;
    projectile->setType(cell->getCellType());
    projectile->setCol(col);
    projectile->setRow(row);
    projectile->setTripLength(getArgAt(2));
    // Needed before addChild: a snowball that enters with its direction still at -1 would take
    // direction and length from the catalogue cell.
    projectile->setDirectionCode(d);
    projectile->setSingleTrip(true);
    getParent()->addChild(projectile);
    projectile->setOpacity(kOpaque);
    // Clears an update registered earlier before adding this one, so the projectile is stepped by
    // a single registration.
    projectile->unscheduleUpdate();
    projectile->scheduleUpdate();
    if (dynamic_cast<Bullet*>(projectile) && d >= 0 && d <= 3) {
        // Animation row for each direction: direction 2 (left) uses the key ending in "_0",
        // direction 0 (up) the one ending in "_2".
        static const int kRowOfDirection[] = {2, 3, 0, 1};
        const std::string sheet = nameHas(getMapCell(), "豌豆") ? Bullet::kPeaSheet : Bullet::kFireSheet;
        const std::string key = sheet + "_" + std::to_string(kRowOfDirection[d]);
        if (fl::Animation* flight = fl::AnimationCache::getInstance()->getAnimation(key))
            projectile->runAction(fl::RepeatForever::create(fl::Animate::create(flight)));
    }
    // The reference keeps the projectile alive after it has left the map, until the next throw
    // replaces it.
    _lastProjectile = projectile;
}
