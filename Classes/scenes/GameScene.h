#pragma once
// The screen that runs one level: it loads the level's atlases behind the
// loading screen, shows the level's tip picture for 3 seconds when it has
// one, then builds the map into a MapLayer and starts the level's
// one-second clock. "game_next" and "game_retry" replace it with a new
// GameScene (the next level, or the same one again); "create_player_item"
// may drop a pick-up item where a tile was destroyed.

#include <string>
#include <vector>

#include "scenes/BaseLayer.h"

class GameScene : public BaseLayer {
public:
    /// Tag of the tip picture while it is shown.
    static constexpr int kTipTag = 100;

    static GameScene* create();

    /// Resource lists of the selected level and the game state's resets.
    bool init() override;
    void onEnter() override;
    /// The tip, then startGame.
    void onTexturesLoaded() override;
    /// Stops observing before the children leave, clears the game state's
    /// pointers into this scene's map, and empties the map builder's lists.
    void onExit() override;

    virtual std::string getMapName() const { return _mapName; }
    virtual void setMapName(std::string name) { _mapName = std::move(name); }

    /// Whether map `mapName` shows a tip picture before play.
    static bool isShowTip(const std::string& mapName);
    bool isShowTip() const { return isShowTip(_mapName); }
    /// Level 12 of any scene, or level 8 of a battle scene.
    static bool isBossLevel(const std::string& sceneName, int level);
    /// The atlases a level loads, in loading order: the shared ones, the tip
    /// atlas when the map has a tip, the boss atlases on a boss level, the role's.
    static std::vector<std::string> getLevelTextures(const std::string& sceneName, int level,
                                                     const std::string& roleName);
    /// The selection that follows level `level` of `sceneName`: the next level, or after
    /// a scene's last level (12, or 8 in a battle scene) "cl" leads to "md" and "md" to
    /// "bc" while every other scene stays; either way at level 1.
    static void nextSelection(std::string* sceneName, int* level);

    /// Music, item kinds, the map, the controls and screens, and the clock.
    void startGame();
    /// The controls laid over the map.
    void addUIComponents();
    /// Every second: the game state's battle time = whole part of (battle time + dt).
    void _battleTime(float dt);
    /// "game_next": the next level in a new scene.
    void nextLevel(fl::Ref* sender);
    /// "game_retry": the same level in a new scene.
    void retry(fl::Ref* sender);
    /// "create_player_item" (payload: the destroyed tile): may drop an item on the tile's cell.
    void createPlayerItem(fl::Ref* sender);

private:
    /// Whether the game state's map layer is the one this scene built (a child of this layer).
    bool _ownsGameStateMap() const;
    /// Clears the game state's player, map tile layer and map layer.
    void _forgetMap();
    /// Before a new scene takes over: observers dropped, children removed, the game state's
    /// pointers into the removed map cleared.
    void _tearDownLevel();

    std::string _mapName;
};
