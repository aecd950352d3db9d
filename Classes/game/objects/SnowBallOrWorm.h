#pragma once
// A travelling object (cell type 42): a snowball rolling, or a worm ("md_chongzi.png")
// crawling, in a straight line at 1.2 points a frame. Its trip lasts trip length x 80
// frames or until its box meets a cell of the obstacle list; it hurts the player it
// touches on every frame of contact. A placed one hides at its start for its pause
// and goes again; a thrown one (single trip) leaves the map after its trip.
//
// Catalogue arguments of a placed one: argument 1, first character, the pause in
// seconds (not a digit: 0); argument 2, "<direction>,<length>" (direction 0 up,
// 1 down, 2 left, 3 right). Text too short is logged and read as no direction and
// a trip of 0, which ends at once; a trip of 0 or less always ends at once.

#include "engine/core/Geometry.h"
#include "game/objects/MapObject.h"

class SnowBallOrWorm : public MapObject {
public:
    static constexpr int kType = 42;
    static constexpr const char* kWormPicture = "md_chongzi.png";
    static constexpr int kCrawlTag = 1010;
    /// Points moved per frame.
    static constexpr float kStep = 1.2f;

    static SnowBallOrWorm* create(MapCell* cell);

    /// Worm: emerge and crawl; snowball: its roll animation for ever.
    void run() override;
    /// The worm's start: emerge, then crawl.
    virtual void doMove();
    void onEnter() override;
    void update(float dt) override;

    bool isWorm() const;

    virtual int getDirectionCode() const { return _directionCode; }
    virtual void setDirectionCode(int code) { _directionCode = code; }
    virtual int getTripLength() const { return _tripLength; }
    virtual void setTripLength(int cells) { _tripLength = cells; }
    virtual bool getSingleTrip() const { return _singleTrip; }
    virtual void setSingleTrip(bool single) { _singleTrip = single; }
    virtual int getPause() const { return _pause; }
    fl::Vec2 getDirectionVector() const { return _directionVector; }
    fl::Vec2 getStartPosition() const { return _startPosition; }
    float getTravelled() const { return _travelled; }
    bool getMoving() const { return _moving; }
    /// Trips ended so far.
    int getTripsEnded() const { return _tripsEnded; }

protected:
    /// Ends the trip: hides at the start, and unless single trip, goes again after the pause.
    void _endTrip();
    void _readArguments();

    int _directionCode = -1;
    int _tripLength = 0;
    bool _singleTrip = false;
    fl::Vec2 _directionVector;
    fl::Vec2 _startPosition;
    float _travelled = 0;
    int _pause = 0;
    bool _moving = true;
    int _tripsEnded = 0;
};
