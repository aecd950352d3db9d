#pragma once
// A frame animation: sprite frames shown one after another, each for a whole
// number of "units" of `delayPerUnit` seconds (one unit unless given), the
// whole list `loops` times. Played by the Animate action.

#include <vector>

#include "engine/core/Ref.h"

namespace fl {

class SpriteFrame;

class Animation : public Ref {
public:
    /// Null frames are skipped with a log line; an empty list is allowed (Animate then shows nothing new).
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops = 1);
    static Animation* create();

    /// Appends a frame shown for `units` x delayPerUnit seconds.
    void addSpriteFrame(SpriteFrame* frame, float units = 1);

    size_t getFrameCount() const { return _frames.size(); }
    SpriteFrame* getFrame(size_t index) const;
    float getFrameUnits(size_t index) const;
    float getTotalUnits() const { return _totalUnits; }

    float getDelayPerUnit() const { return _delayPerUnit; }
    void setDelayPerUnit(float seconds) { _delayPerUnit = seconds > 0 ? seconds : 0; }
    unsigned getLoops() const { return _loops; }
    void setLoops(unsigned loops) { _loops = loops; }
    /// Shows the sprite's frame from before the animation again when it ends (off by default).
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool on) { _restoreOriginalFrame = on; }

    /// One loop, in seconds.
    float getDuration() const { return _totalUnits * _delayPerUnit; }
    /// Same frames, last first.
    Animation* reversed() const;

    Animation() = default;
    bool init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops);

private:
    struct Entry {
        RefPtr<SpriteFrame> frame;
        float units;
    };
    std::vector<Entry> _frames;
    float _totalUnits = 0;
    float _delayPerUnit = 0;
    unsigned _loops = 1;
    bool _restoreOriginalFrame = false;
};

}  // namespace fl
