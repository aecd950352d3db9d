#pragma once
// Shared set-up for game tests: a 960 x 640 director, an in-memory settings
// store, the recording audio backend, and a reset of every engine service
// afterwards. The game's own singletons live for the process, so tests set
// the state they rely on instead of assuming a fresh one.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PluginUtil.h"
#include "game/GameConfig.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/platform/View.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/storage/SettingsStore.h"

namespace gametest {

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        fl::Director::getInstance()->setView(fl::View::create("t", fl::Size(960, 640)));
        fl::SettingsStore::destroyInstance();
        auto audio = std::make_unique<fl::RecordingAudioEngine>();
        _audio = audio.get();
        fl::AudioEngine::setInstance(std::move(audio));
        fl::TextureCache::getInstance()->setDeterministic(true);
        fl::setLogSink([this](fl::LogLevel, const std::string& line) { _log.push_back(line); });
    }

    void TearDown() override {
        fl::setLogSink({});
        PluginUtil::reset();
        fl::Director::destroyInstance();
        fl::NotificationCenter::destroyInstance();
        fl::AnimationCache::destroyInstance();
        fl::SpriteFrameCache::destroyInstance();
        fl::TextureCache::destroyInstance();
        fl::FileUtils::destroyInstance();
        fl::AudioEngine::destroyInstance();
        fl::SettingsStore::destroyInstance();
        fl::AutoreleasePool::getInstance().drain();
        // Last: screens torn down above may still read the selections.
        GameConfig::destroyInstance();
    }

    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) fl::Director::getInstance()->mainLoop(1.0f / 60);
    }

    bool logged(const std::string& text) const {
        for (const auto& line : _log) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    fl::RecordingAudioEngine* _audio = nullptr;
    std::vector<std::string> _log;
};

}  // namespace gametest
