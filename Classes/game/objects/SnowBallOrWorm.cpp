/*
 * Moves an object along a straight trip, frame by frame, and sends it back to its start. Entering
 * the map fixes the start position and the direction vector, update advances and tests for
 * obstacles and the player, and _endTrip hides the object and either removes it or queues the next
 * trip. A worm also has a moving flag that holds it in place while its emerging animation plays.
 * Position, direction and trip length of a thrown object must be set before it enters.
 */
#include "game/objects/SnowBallOrWorm.h"

#include <cctype>

#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/core/Log.h"
#include "game/MapCell.h"
#include "game/MapUtil.h"
#include "game/objects/PlayerContact.h"

namespace {
constexpr float kTile = MapUtil::kTileSize;
constexpr uint8_t kOpaque = 255;

// The digit at `index` of `text`, or `fallback` when the text is too short or the character is no digit.
int digitAt(const std::string& text, size_t index, int fallback) {
    // The cast matters: bytes of non-ASCII text can be negative as char, and isdigit is undefined
    // for those.
    if (index >= text.size() || !std::isdigit(static_cast<unsigned char>(text[index]))) return fallback;
    return text[index] - '0';
}
}  // namespace

SnowBallOrWorm* SnowBallOrWorm::create(MapCell* cell) {
    return createWithCell<SnowBallOrWorm>(cell);
}

bool SnowBallOrWorm::isWorm() const {
    return getMapCell() && getMapCell()->getFileName() == kWormPicture;
}

void SnowBallOrWorm::run() {
    if (isWorm()) {
        doMove();
    } else if (fl::Animate* roll = getAnimateAt(0)) {
        runAction(fl::RepeatForever::create(roll));
    }
}

void SnowBallOrWorm::doMove() {
    // While the worm emerges, update neither moves it nor counts the frame towards the trip.
    _moving = false;
    runAction(fl::Sequence::create({getAnimateAt(0), fl::CallFunc::create([this]() {
                                        _moving = true;
                                        if (fl::Animate* crawl = getAnimateAt(2)) {
                                            fl::Action* loop = runAction(fl::RepeatForever::create(crawl));
                                            // The tag lets _endTrip stop the crawl loop alone and
                                            // leave other actions running.
                                            loop->setTag(kCrawlTag);
                                        }
                                        setOpacity(kOpaque);
                                    })}));
}

void SnowBallOrWorm::_readArguments() {
    MapCell* cell = getMapCell();
    const CellArgList& args = cell->args();
    _pause = args.size() > 1 ? digitAt(args[1]->getValue(), 0, 0) : 0;
    // -1 means not set yet. A thrown object arrives with its direction set and keeps the length it
    // was given; the pause above is read in either case.
    if (_directionCode != -1) return;
    const std::string trip = args.size() > 2 ? args[2]->getValue() : std::string();
    if (trip.size() < 3) {
        fl::logWarn("%s: trip argument \"%s\" is not <direction>,<length>; it stays where it is",
                    cell->getCellName().c_str(), trip.c_str());
        // -2 is neither "not set" nor a direction: onEnter turns it into a zero vector, and
        // entering again does not log the warning a second time.
        _directionCode = -2;
        _tripLength = 0;
        return;
    }
    // The characters are taken by position, 0 for the direction and 2 for the length, so "3,5"
    // means right for 5 cells.
    _directionCode = digitAt(trip, 0, -2);
    _tripLength = digitAt(trip, 2, 0);
}

void SnowBallOrWorm::onEnter() {
    MapObject::onEnter();
    if (!getMapCell()) return;
    _startPosition = getPosition();
    _readArguments();
    setOpacity(kOpaque);
    switch (_directionCode) {
        case 0:
            _directionVector = fl::Vec2(0, 1);
            break;
        case 1:
            _directionVector = fl::Vec2(0, -1);
            break;
        case 2:
            _directionVector = fl::Vec2(-1, 0);
            break;
        case 3:
            _directionVector = fl::Vec2(1, 0);
            break;
        default:
            _directionVector = fl::Vec2(0, 0);
            break;
    }
}

void SnowBallOrWorm::update(float) {
    if (_moving) {
        // Counts frames, not points: a length of 5 ends after 400 frames, by which time the object
        // has moved 480 points.
        _travelled += 1;
        setPosition(getPosition() + _directionVector * kStep);
    }
    if (_travelled >= static_cast<float>(_tripLength) * kTile) {
        _endTrip();
        return;
    }
    const fl::Rect bb = getBoundingBox();
    // Starts one point inside the corner and measures 78, so on an 80-point cell it stays clear of
    // neighbours that merely share an edge.
    const fl::Rect box(bb.origin.x + 1, bb.origin.y + 1, 78, 78);
    // The obstacle test comes before the player test, so the frame that ends a trip hurts nobody.
    if (PlayerContact::obstacleIntersects(_mapBuilder(), box, getMapSizeInPixle().height)) {
        _endTrip();
        return;
    }
    PlayerContact::hurtOnContact(box);
}

void SnowBallOrWorm::_endTrip() {
    ++_tripsEnded;
    _travelled = 0;
    // With the update off, the trip cannot end a second time while the object waits.
    unscheduleUpdate();
    if (isWorm()) {
        stopActionByTag(kCrawlTag);
        _moving = false;
        // Runs beside the sequence at the end of this method. That one may switch the update back
        // on first, but the worm does not travel until doMove has played the emerging animation
        // and set _moving.
        runAction(fl::Sequence::create({getAnimateAt(1), fl::CallFunc::create([this]() {
                                            setPosition(_startPosition);
                                            setOpacity(0);
                                        }),
                                        fl::DelayTime::create(static_cast<float>(_pause)),
                                        fl::CallFunc::create([this]() {
                                            if (!_singleTrip) doMove();
                                        })}));
    } else {
        setOpacity(0);
        setPosition(_startPosition);
    }
    if (_singleTrip) {
        // A thrown projectile is done: it leaves the map on a later frame, not inside its own update.
        runAction(fl::RemoveSelf::create());
        return;
    }
    // Started from an action, so the next trip begins on a later frame even with a pause of 0.
    runAction(fl::Sequence::create(
        {fl::DelayTime::create(static_cast<float>(_pause)), fl::CallFunc::create([this]() {
             setOpacity(kOpaque);
             scheduleUpdateWithPriority(kUpdatePriority);
         })}));
}
