#pragma once
// The state of the level being played. One instance for the whole run; each
// field is reset where a new level starts (the game scene's set-up).

#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "game/objects/PlayerItemType.h"

namespace fl {
class Node;
}
class Player;
class WoodBox;

class GameManager {
public:
    /// How the level being played stands: the door's swallow wins it, the player's death loses it
    /// (a revival makes it Playing again).
    enum class GameResult : int { Playing = 0, Won = 1, Lost = 2 };

    static GameManager* getInstance();

    virtual Player* getPlayer() const { return _player; }
    virtual void setPlayer(Player* player) { _player = player; }
    virtual float getScaleFactor() const { return _scaleFactor; }
    virtual void setScaleFactor(float s) { _scaleFactor = s; }
    virtual fl::Node* getMapTileLayer() const { return _mapTileLayer; }
    virtual void setMapTileLayer(fl::Node* layer) { _mapTileLayer = layer; }
    virtual bool getIsGameOver() const { return _isGameOver; }
    virtual void setIsGameOver(bool over) { _isGameOver = over; }
    virtual GameResult getGameResult() const { return _gameResult; }
    virtual void setGameResult(GameResult result) { _gameResult = result; }
    virtual int getGameScore() const { return _gameScore; }
    virtual void setGameScore(int score) { _gameScore = score; }
    virtual int getMonsterCount() const { return _monsterCount; }
    virtual void setMonsterCount(int count) { _monsterCount = count; }
    virtual int getBombNum() const { return _bombNum; }
    virtual void setBombNum(int n) { _bombNum = n; }
    virtual int getBombPower() const { return _bombPower; }
    virtual void setBombPower(int p) { _bombPower = p; }
    virtual int getShoe() const { return _shoe; }
    virtual void setShoe(int n) { _shoe = n; }
    virtual std::vector<PlayerItemType> getPlayerItems() const { return _playerItems; }
    virtual void setPlayerItems(std::vector<PlayerItemType> items) { _playerItems = std::move(items); }
    virtual fl::Vec2 getLvDaiSpeed() const { return _lvDaiSpeed; }
    virtual void setLvDaiSpeed(const fl::Vec2& speed) { _lvDaiSpeed = speed; }
    virtual int getBattleTime() const { return _battleTime; }
    virtual void setBattleTime(int seconds) { _battleTime = seconds; }
    /// Lasting for the level: the bomb button was switched off ("disable_bomb_button"), possibly
    /// before the button existed to hear it.
    virtual bool getBombButtonDisabled() const { return _bombButtonDisabled; }
    virtual void setBombButtonDisabled(bool disabled) { _bombButtonDisabled = disabled; }
    /// The node that holds the level's map and scrolls it (a MapLayer), not owned.
    virtual fl::Node* getMapLayer() const { return _mapLayer; }
    virtual void setMapLayer(fl::Node* layer) { _mapLayer = layer; }

    /// Adds `points`; the score keeps the whole part, truncated toward zero.
    void score(float points);

    /// Cuts the item sheet `frameName` (4 columns, 2 rows) into the animations
    /// "<name>_0" (upper row, appearing, 0.1 s a frame) and "<name>_1" (lower
    /// row, idle loop, `delay` a frame) in the animation cache.
    void initPlayerItemAnimations(const std::string& frameName, const std::string& name, float delay);

    /// Boxes in the middle of a slide, each retained while it slides.
    std::vector<WoodBox*>& getSlidingList() { return _slidingList; }

    virtual ~GameManager() = default;

private:
    GameManager() = default;

    Player* _player = nullptr;
    float _scaleFactor = 0;
    fl::Node* _mapTileLayer = nullptr;
    bool _isGameOver = false;
    GameResult _gameResult = GameResult::Playing;
    int _gameScore = 0;
    int _monsterCount = 0;
    int _bombNum = 0;
    int _bombPower = 0;
    int _shoe = 0;
    std::vector<PlayerItemType> _playerItems;
    fl::Vec2 _lvDaiSpeed;
    int _battleTime = 0;
    std::vector<WoodBox*> _slidingList;
    fl::Node* _mapLayer = nullptr;
    bool _bombButtonDisabled = false;
};
