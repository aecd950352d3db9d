#pragma once
// Helpers used all over the game: sound with the player's switches applied,
// text helpers, strip animations and the platform wrappers.

#include <string>
#include <vector>

#include "PluginUtil.h"

namespace fl {
class Animation;
struct Rect;
class SpriteFrame;
}  // namespace fl

class Util {
public:
    static std::string itoa(int n);
    /// Plays background music when music is switched on (pausing the current track first).
    static void playSound(const std::string& file, bool loop);
    /// Plays an effect when effects are switched on.
    static void playEffect(const std::string& file, bool loop);
    /// Appends the non-empty pieces of `text` cut at every `separator` (one character) to `out`.
    static std::vector<std::string>& split(const std::string& text, const std::string& separator,
                                           std::vector<std::string>& out);
    /// The cached animation `name`, or one cut from the sprite frame `name` into
    /// `frames` equal slices side by side, `delay` seconds each (then cached).
    static fl::Animation* addAnimation(const std::string& name, int frames, float delay);
    /// A new frame showing `part` of `frame`'s upright picture (origin top-left, y down),
    /// wherever the atlas stores it; null when the part is empty or outside the texture.
    static fl::SpriteFrame* cutSpriteFrame(fl::SpriteFrame* frame, const fl::Rect& part);

    static int getPoint();
    static void toast(const std::string& text);
    static void charge();
    static void chargeConfirm();
    static void gameAnalyze(AnalyzeType kind);
    /// Saves the running scene as "record.jpg" in the writable folder and hands its path to the platform.
    static void share();
    static void showSpotAds();
    /// The analytics text for `kind` on the selected scene and level.
    static std::string analyticsText(AnalyzeType kind);
};
