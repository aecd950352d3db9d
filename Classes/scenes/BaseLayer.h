#pragma once
// The layer every full screen derives from: scaling from the 960 x 640 design
// frame, a loading screen with a bar, asynchronous atlas loading, then
// `onTexturesLoaded` where the screen builds its content.

#include <string>
#include <vector>

#include "engine/nodes/Scene.h"

class GameManager;
namespace fl {
class Texture;
}

class BaseLayer : public fl::Layer {
public:
    static constexpr int kLoadingTag = 0;
    static constexpr int kLoadingBarTag = 1;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    ~BaseLayer() override;

    /// Builds the screen once its atlases are in the sprite-frame cache.
    virtual void onTexturesLoaded();
    /// Wraps this layer in a new scene and shows it at once.
    void run();

protected:
    virtual void __loadAssets();
    static void __loadedHandler(fl::Texture* texture);
    void __loadedNotificationHander(fl::Ref* sender);
    void __updateLoadingBar();
    fl::Layer* __createScaleLayer(const fl::Vec2& anchor, const fl::Vec2& position);

    float _scaleFactor = 0;
    fl::Size _winSize;
    fl::Layer* _leftLayer = nullptr;
    fl::Layer* _centerLayer = nullptr;
    fl::Layer* _rightLayer = nullptr;
    std::vector<std::string> _textureList;
    std::vector<std::string> _musicList;
    std::vector<std::string> _effectList;
    GameManager* _gameManager = nullptr;
    int _loadedCount = 0;
};
