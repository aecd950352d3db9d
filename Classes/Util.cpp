/*
 * Gathers helpers for sound, text, strip animations and platform requests. The sound helpers ask
 * the game configuration first and do nothing when their switch is off. The animation helper cuts
 * a sprite frame into slices and shares the result through the animation cache. The platform
 * helpers all end in PluginUtil, so without a bridge a request only logs a warning and the point
 * balance is -1.
 */
#include "Util.h"

#include <cstdio>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/resources/Animation.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/GameConfig.h"

std::string Util::itoa(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", n);
    return buf;
}

void Util::playSound(const std::string& file, bool loop) {
    // With music off the call returns before the pause, so the current track is left as it is.
    if (!GameConfig::getInstance()->getSoundEnable()) return;
    fl::AudioEngine* audio = fl::AudioEngine::getInstance();
    audio->pauseBackgroundMusic();
    audio->playBackgroundMusic(file, loop);
}

void Util::playEffect(const std::string& file, bool loop) {
    if (!GameConfig::getInstance()->getEffectEnable()) return;
    fl::AudioEngine::getInstance()->playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}

std::vector<std::string>& Util::split(const std::string& text, const std::string& separator,
                                      std::vector<std::string>& out) {
    // Without a separator the whole text is one piece, and an empty text adds nothing.
    if (separator.empty()) {
        if (!text.empty()) out.push_back(text);
        return out;
    }
    // Only the first character of the separator counts.
    char sep = separator[0];
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(sep, start);
        if (end == std::string::npos) end = text.size();
        // Neighbouring separators give end equal to start, and that empty piece is dropped:
        // "a,,b," cut at "," appends "a" and "b". Earlier contents of out stay.
        if (end > start) out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

fl::Animation* Util::addAnimation(const std::string& name, int frames, float delay) {
    fl::AnimationCache* cache = fl::AnimationCache::getInstance();
    // A hit ignores frames and delay: the first successful call for a name decides both.
    if (fl::Animation* cached = cache->getAnimation(name)) return cached;
    fl::SpriteFrame* frame = fl::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    // Also keeps the division below from a zero count.
    if (!frame || frames <= 0) {
        fl::logWarn("cannot cut animation %s into %d frames", name.c_str(), frames);
        return nullptr;
    }
    const fl::Rect& r = frame->getRect();
    // A strip 200 wide with 4 frames gives slices 50 wide, starting at 0, 50, 100 and 150.
    float w = r.size.width / static_cast<float>(frames);
    std::vector<fl::SpriteFrame*> slices;
    for (int i = 0; i < frames; ++i) {
        if (fl::SpriteFrame* s =
                cutSpriteFrame(frame, fl::Rect(w * static_cast<float>(i), 0, w, r.size.height))) {
            slices.push_back(s);
        }
    }
    fl::Animation* animation = fl::Animation::create(slices, delay);
    if (animation) cache->addAnimation(animation, name);
    return animation;
}

fl::SpriteFrame* Util::cutSpriteFrame(fl::SpriteFrame* frame, const fl::Rect& part) {
    // The region's size is the upright one even when the picture is stored rotated. For a rotated
    // 60 by 40 region at (100, 200), the part at (20, 0) sized 20 by 10 starts at x = 100 + 40 - 0
    // - 10 = 130 and y = 200 + 20 = 220.
    const fl::Rect& r = frame->getRect();
    // A rotated picture lies turned a quarter clockwise: its x runs down the
    // texture and its y runs leftward from the region's right edge.
    fl::Rect inTexture = frame->isRotated()
                             ? fl::Rect(r.origin.x + r.size.height - part.origin.y - part.size.height,
                                        r.origin.y + part.origin.x, part.size.width, part.size.height)
                             : fl::Rect(r.origin.x + part.origin.x, r.origin.y + part.origin.y,
                                        part.size.width, part.size.height);
    return fl::SpriteFrame::create(frame->getTexture(), inTexture, frame->isRotated(), fl::Vec2(), part.size);
}

int Util::getPoint() {
    return PluginUtil::getPoint();
}

void Util::toast(const std::string& text) {
    PluginUtil::invoke(kMethodToast, text);
}

void Util::charge() {
    PluginUtil::invoke(kMethodPay, "");
}

void Util::chargeConfirm() {
    PluginUtil::invoke(kMethodPayConfirm, "");
}

std::string Util::analyticsText(AnalyzeType kind) {
    // {"key":"%d","value":"%s_%d"}, built without a fixed buffer so no scene name is cut short.
    GameConfig* config = GameConfig::getInstance();
    // Winning level 5 of a scene named "desert" gives {"key":"3","value":"desert_5"}.
    return "{\"key\":\"" + std::to_string(static_cast<int>(kind)) + "\",\"value\":\"" +
           config->getSelectSceneName() + "_" + std::to_string(config->getSelectLevel()) + "\"}";
}

void Util::gameAnalyze(AnalyzeType kind) {
    PluginUtil::invoke(kMethodAnalyze, analyticsText(kind));
}

void Util::share() {
    fl::Director* director = fl::Director::getInstance();
    fl::Scene* scene = director->getRunningScene();
    fl::Size win = director->getWinSize();
    std::string path = fl::FileUtils::getInstance()->getWritablePath() + "record.jpg";
    fl::RenderTexture* picture =
        scene ? fl::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height))
              : nullptr;
    // Covers both no running scene and a render texture that could not be made.
    if (!picture) {
        fl::logWarn("share: nothing to draw the screen with");
        return;
    }
    picture->drawNode(scene, fl::Color4B(0, 0, 0, 255));
    if (!picture->saveToFile(path)) {
        fl::logWarn("share: cannot save %s", path.c_str());
        return;
    }
    // Reached only after a successful save, so the platform is not handed the path of a picture
    // that failed to save.
    PluginUtil::invoke(kMethodShare, path);
}

void Util::showSpotAds() {
    PluginUtil::invoke(kMethodShowSpotAds, "");
}
