#pragma once
// The in-game display over the map: the role's portrait and health bar, the
// counters (bombs, shoes, bomb power, coins), the scene sign with the level
// and the monsters killed, the boss bar on boss levels, and the pause,
// health-bottle and timer-bomb buttons. It follows the level through events.
//
// The boss's health lives here as a number: the bar only shows it, so hits
// that arrive while the bar is still moving all count, and the boss's death
// is announced once.

#include "engine/core/Ref.h"
#include "scenes/BaseLayer.h"

class Bomb;
namespace fl {
class Menu;
class MenuItem;
class Node;
class ProgressBar;
}  // namespace fl

class GameUILayer : public BaseLayer {
public:
    static constexpr int kInfoPanelTag = 100;
    static constexpr int kLevelLabelTag = 101;
    static constexpr int kMonsterLabelTag = 102;
    /// The count label on the health-bottle and timer-bomb buttons.
    static constexpr int kCountLabelTag = 101;
    /// A counter's pulse.
    static constexpr int kPulseActionTag = 100;
    static constexpr int kBossNodeTag = 103;
    /// The HP a health bottle fills up to, at most.
    static constexpr float kBottleMaxHp = 99;

    static GameUILayer* create();
    GameUILayer();
    ~GameUILayer() override;

    /// Plain layer set-up: no loading screen, scale = window height / 640.
    bool init() override;
    void onEnter() override;
    void onExit() override;
    /// Builds the display.
    void onTexturesLoaded() override;

    /// The buttons, for the desktop's keys (null before the display is built).
    fl::MenuItem* getPauseButton() const { return _pauseButton; }
    fl::MenuItem* getHpButton() const { return _hpButton; }
    fl::MenuItem* getTimerBombButton() const { return _timerBombButton; }
    fl::ProgressBar* getHealthBar() const { return _hpBar; }
    /// Null until "show_boss_hp".
    fl::ProgressBar* getBossBar() const { return _bossBar; }
    /// The boss's remaining health in per cent (100 when the bar appears).
    float getBossHp() const { return _bossHp; }

    void _updateHpHandler(fl::Ref* sender);
    void _updatePlayerInfoHandler(fl::Ref* sender);
    void _updateMonsterCount(fl::Ref* sender);
    void _showBossHp(fl::Ref* sender);
    void _updateBossHp(fl::Ref* sender);
    void _timerBombHandler(fl::Ref* sender);

private:
    void _buildLeftGroup();
    void _buildButtons();
    void _buildInfoPanel();
    void _useHpBottle();
    void _useTimerBomb();

    fl::ProgressBar* _hpBar = nullptr;
    fl::ProgressBar* _bossBar = nullptr;
    bool _isTimerBombPlaced = false;
    // Held so that a bomb removed with the map without exploding is never reached through a
    // dangling pointer.
    fl::RefPtr<Bomb> _timerBomb;
    float _bossHp = 100;
    bool _bossDeadPosted = false;
    fl::MenuItem* _pauseButton = nullptr;
    fl::MenuItem* _hpButton = nullptr;
    fl::MenuItem* _timerBombButton = nullptr;
};
