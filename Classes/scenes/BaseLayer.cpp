/*
 * Prepares a screen: shows a loading picture, loads the listed textures in the background, and
 * registers their sprite frames when the last one is in. Completions travel as notifications,
 * which the layer counts to move the bar and to detect the end; onTexturesLoaded then preloads the
 * sounds and takes the loading picture away. The texture list has to be filled before the layer
 * enters, because onEnter starts the loading. Leaving the screen stops the music and cuts the
 * layer off from further notifications.
 */
#include "scenes/BaseLayer.h"

#include "GameEvents.h"
#include "VisibleRect.h"
#include "engine/actions/AppearanceActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "game/GameManager.h"

BaseLayer::~BaseLayer() = default;

bool BaseLayer::init() {
    if (!fl::Layer::init()) return false;
    _gameManager = GameManager::getInstance();
    _winSize = fl::Director::getInstance()->getWinSize();
    // The layout is drawn for 960 x 640 and scaled by height alone: a window 768 high gives 1.2.
    _scaleFactor = _winSize.height / 640.0f;

    fl::Layer* loading = fl::Layer::create();
    loading->setContentSize(fl::Size(960, 640));
    // Lets the anchor take part in placing the layer, so its middle, not its corner, lands on the
    // screen centre.
    loading->setAnchorAffectsPosition(true);
    loading->setAnchorPoint(fl::Vec2(0.5f, 0.5f));
    loading->setPosition(VisibleRect::center());
    loading->setScale(_scaleFactor);

    auto addPicture = [loading](const char* file, const fl::Vec2& anchor, const fl::Vec2& position) {
        // A picture that cannot be made is left out, and the rest of the loading screen still
        // appears.
        if (fl::Sprite* s = fl::Sprite::create(file)) {
            s->setAnchorPoint(anchor);
            s->setPosition(position);
            loading->addChild(s);
        }
    };
    addPicture("images/bg.png", fl::Vec2(0.5f, 0.5f), fl::Vec2(480, 320));
    addPicture("images/logo.png", fl::Vec2(0.5f, 0), fl::Vec2(480, 320));
    addPicture("images/copyright.png", fl::Vec2(0.5f, 0), fl::Vec2(480, 20));
    addPicture("images/loading_bg.png", fl::Vec2(0.5f, 0.5f), fl::Vec2(480, 80));
    fl::Sprite* barPicture = fl::Sprite::create("images/loading.png");
    if (!barPicture) barPicture = fl::Sprite::create();  // an empty bar still takes the progress actions
    if (fl::ProgressBar* bar = fl::ProgressBar::create(barPicture)) {
        bar->setType(fl::ProgressBar::Type::Bar);
        // Together with the change rate below, this makes the bar grow from its left end in width
        // alone.
        bar->setMidpoint(fl::Vec2(0, 0));
        bar->setBarChangeRate(fl::Vec2(1, 0));
        bar->setPercentage(0);
        bar->setPosition(fl::Vec2(480, 80));
        loading->addChild(bar, 0, kLoadingBarTag);
    }
    addChild(loading, 0, kLoadingTag);
    return true;
}

void BaseLayer::onEnter() {
    fl::TextureCache* cache = fl::TextureCache::getInstance();
    // Has to happen before the loading starts, or it would throw out the textures this screen has
    // just asked for.
    cache->removeAllTextures();
    fl::logInfo("%s\n", cache->getDescription().c_str());
    fl::Layer::onEnter();
    // Three layers of the same size and scale, pinned to the left edge, the centre and the right
    // edge, so side content stays at the edges when the window is wider than the layout.
    _leftLayer = __createScaleLayer(fl::Vec2(0, 0.5f), VisibleRect::left());
    _centerLayer = __createScaleLayer(fl::Vec2(0.5f, 0.5f), VisibleRect::center());
    _rightLayer = __createScaleLayer(fl::Vec2(1, 0.5f), VisibleRect::right());
    // Registered before the loading starts, so that no completion goes uncounted.
    fl::NotificationCenter::getInstance()->addObserver(
        this, [this](fl::Ref* sender) { __loadedNotificationHander(sender); }, GameEvents::kAssetLoaded);
    __loadAssets();
}

fl::Layer* BaseLayer::__createScaleLayer(const fl::Vec2& anchor, const fl::Vec2& position) {
    fl::Layer* layer = fl::Layer::create();
    layer->setContentSize(fl::Size(960, 640));
    layer->setScale(_scaleFactor);
    layer->setAnchorAffectsPosition(true);
    layer->setAnchorPoint(anchor);
    layer->setPosition(position);
    addChild(layer);
    return layer;
}

void BaseLayer::__loadAssets() {
    // With nothing to load no completion would ever arrive, so the final step is called directly.
    if (_textureList.empty()) {
        onTexturesLoaded();
        return;
    }
    for (const std::string& name : _textureList) {
        fl::TextureCache::getInstance()->addImageAsync(name + ".pvr.ccz", &BaseLayer::__loadedHandler);
    }
}

// Works without a layer pointer: a texture that finishes after the layer has left reaches no dead
// object, because onExit removed the observer.
void BaseLayer::__loadedHandler(fl::Texture*) {
    fl::NotificationCenter::getInstance()->postNotification(GameEvents::kAssetLoaded);
}

void BaseLayer::__loadedNotificationHander(fl::Ref*) {
    ++_loadedCount;
    __updateLoadingBar();
    // Passes on the completion that makes the count equal the list: with 3 textures, the third.
    if (_loadedCount != static_cast<int>(_textureList.size())) return;
    for (const std::string& name : _textureList) {
        fl::logInfo("load texture %s", name.c_str());
        // The frames refer to this texture, so they are registered after loading, under the same
        // base name with another ending.
        fl::Texture* texture = fl::TextureCache::getInstance()->getTextureForKey(name + ".pvr.ccz");
        fl::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(name + ".plist", texture);
    }
    // The wait is longer than the bar's last 0.1 second step, so the full bar is seen before it
    // goes.
    runAction(fl::Sequence::create(
        {fl::DelayTime::create(0.5f), fl::CallFunc::create([this] { onTexturesLoaded(); })}));
}

void BaseLayer::__updateLoadingBar() {
    fl::Node* loading = getChildByTag(kLoadingTag);
    fl::Node* bar = loading ? loading->getChildByTag(kLoadingBarTag) : nullptr;
    if (!bar || _textureList.empty()) return;
    float n = static_cast<float>(_textureList.size());
    float c = static_cast<float>(_loadedCount);
    // The count already includes the texture just loaded: the second of 4 moves the bar from 25 to
    // 50.
    bar->runAction(fl::ProgressFromTo::create(0.1f, (c - 1) / n * 100.0f, c / n * 100.0f));
}

void BaseLayer::onTexturesLoaded() {
    _textureList.clear();
    fl::AudioEngine* audio = fl::AudioEngine::getInstance();
    for (const std::string& music : _musicList) audio->preloadBackgroundMusic(music);
    for (const std::string& effect : _effectList) audio->preloadEffect(effect);
    // The loading picture may be gone already, so it is looked up by tag and not assumed.
    if (fl::Node* loading = getChildByTag(kLoadingTag)) loading->removeFromParent();
    fl::logInfo("%s\n", fl::TextureCache::getInstance()->getDescription().c_str());
}

void BaseLayer::onExit() {
    fl::Layer::onExit();
    fl::NotificationCenter::getInstance()->removeAllObservers(this);
    fl::AudioEngine::getInstance()->stopBackgroundMusic();
}

void BaseLayer::run() {
    fl::Scene* scene = fl::Scene::create();
    scene->addChild(this);
    fl::Director* director = fl::Director::getInstance();
    // Replacing needs a scene that is already running; the very first screen has to start the
    // director instead.
    if (director->getRunningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
}
