#pragma once
// The whole front end in one scene: an animated backdrop with four depth
// layers, the title screen with its play button, the bottom bar (back and
// store buttons), the input shield that holds every touch during a screen
// change, and the navigation stack behind the back button. The screens after
// the title (roles, game mode, stages, levels, store) are built inside the
// same scene by the screen operations below.

#include <functional>
#include <vector>

#include "scenes/BaseLayer.h"

class GameConfig;
namespace fl {
class FiniteTimeAction;
class Menu;
class MenuItem;
class SpriteMenuItem;
class Node;
class RepeatForever;
}  // namespace fl

class WelcomeScene : public BaseLayer {
public:
    enum class NavStatus : int {
        Roles = 0,
        GameMode = 1,
        LevelSelect = 2,
        Stages = 3,
        Store = 4,
        Welcome = 5,  // the title screen; never pushed
    };

    static constexpr int kMenuTag = 0;        // the screens' menus
    static constexpr int kBottomMenuTag = 1;  // child of the scene layer
    static constexpr int kBackgroundTag = 2;  // child of _centerLayer
    static constexpr int kCoinInfoTag = 3;    // child of the scene layer
    static constexpr int kFarLayerTag = 4, kMidLayerTag = 5, kNearLayerTag = 6, kTopLayerTag = 7;

    static constexpr int kHpBottlePrice = 100;
    static constexpr int kTimerBombPrice = 50;

    static WelcomeScene* create();
    ~WelcomeScene() override;
    void onEnter() override;
    void onExit() override;
    bool init() override;
    void onTexturesLoaded() override;

    /// A new endless bob: a pause of 0 to 0.9 s drawn once now, then up 10,
    /// down, up 10, down, each over `duration` seconds.
    fl::RepeatForever* getFloatAction(float duration);
    /// Runs a copy of `action` on every element of the four depth layers (on
    /// each item of a menu), then removes the element; `callback` runs after
    /// the removal of the top layer's last element, and not at all when that
    /// layer is empty. `callback` may be empty.
    void hideElement(fl::FiniteTimeAction* action, std::function<void()> callback);

protected:
    void _initBackground();
    void _initMenu();
    void _showWelcome();
    void _playPressed(fl::MenuItem* item);
    void _delayCall(float delay, std::function<void()> callback);
    /// On: the engine's event dispatching is off, so no touch or key reaches anything.
    void _setShieldEnabled(bool on);
    void _showTargetMenuItem(fl::MenuItem* item);
    void _hideTargetMenuItem(fl::MenuItem* item);

    void _setNavStatus(NavStatus status);
    /// Hides the screen of the stack's last entry (then `callback`) and drops that entry.
    void _hideCurrentStatus(std::function<void()> callback);
    /// Hides the screen on show and shows the one under it again.
    void _back(fl::Ref* sender);

    // The screens after the title. Each show operation first pushes its own
    // status; each hide operation runs `callback` once its screen has gone.
    // Virtual so that the navigation can be driven apart from the screens.
    virtual void _showRoles();
    virtual void _hideRoles(float duration, std::function<void()> callback);
    virtual void _showGameMode();
    virtual void _hideGameMode(float duration, std::function<void()> callback);
    virtual void _showStages();
    virtual void _hideStages(float duration, std::function<void()> callback);
    virtual void _showLevelSelect();
    virtual void _hideLevelSelect(float duration, std::function<void()> callback);
    virtual void _showStore(fl::Ref* sender);
    virtual void _hideStore(float duration, std::function<void()> callback);
    virtual void _updateCoinInfo(fl::Ref* sender);
    virtual void _buyCoin(fl::Ref* sender);

    // What the screens' buttons do.
    void rolePressed(int index, fl::MenuItem* item);
    void _storyPressed(fl::MenuItem* item);
    void _changeRolePressed(fl::MenuItem* item);
    void _stagePressed(int index);
    void _levelPressed(fl::MenuItem* item);
    void _buyHpBottle(fl::MenuItem* item);
    void _buyTimerBomb(fl::MenuItem* item);

    /// Makes `menu` one of this scene's keyboard- and controller-navigable menus.
    void _joinFocus(fl::Menu* menu);
    /// Escape, Backspace or the controller's back button: the back button
    /// when it is on show, the change-role button on the game-mode screen.
    void _keyBack();

    int _selectedStage = 0;
    NavStatus _navStatus = NavStatus::Welcome;
    fl::Node* _farLayer = nullptr;
    fl::Node* _midLayer = nullptr;
    fl::Node* _nearLayer = nullptr;
    fl::Node* _topLayer = nullptr;
    fl::SpriteMenuItem* _backItem = nullptr;
    fl::MenuItem* _storeItem = nullptr;
    fl::MenuItem* _changeRoleItem = nullptr;
    GameConfig* _gameConfig = nullptr;
    std::vector<NavStatus> _navStack;
    float _menuItemY = 0;

private:
    /// What the game-mode, stage and level screens share to leave: `callback` after `duration`.
    void _shrinkAway(float duration, std::function<void()> callback);

    /// Pays `price` coins and adds one to `stockKey` as one stored change;
    /// false, and nothing stored, when the coins do not reach the price.
    bool _purchase(int price, const char* stockKey);

    bool _shieldOn = false;
    bool _changeRoleHeld = false;  // _changeRoleItem waits, retained, to join the bar
};
