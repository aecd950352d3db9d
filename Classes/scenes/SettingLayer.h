#pragma once
// The pause dialog: one instance for the whole run, added to every game scene
// (it leaves the previous scene first). Closed it has no children; opened by
// "show_pause" it freezes the director, dims the game and shows the music
// and sound switches, replay, resume and exit. A touch outside the buttons
// resumes too.
//
// Closing removes the node whose button or touch handler is running, so the
// removed children are kept alive until the end of the frame.

#include "engine/nodes/Scene.h"

namespace fl {
class MenuItem;
class ToggleMenuItem;
class Sprite;
}  // namespace fl

class SettingLayer : public fl::Layer {
public:
    static constexpr int kDimmerTag = 1;
    static constexpr int kHintTag = 2;
    static constexpr int kMenuTag = 3;

    static SettingLayer* create();
    /// The one dialog, made on the first call and held for the whole run.
    static SettingLayer* getInstance();
    /// Lets the next getInstance() make a new dialog (tests start each case afresh).
    static void destroyInstance();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    ~SettingLayer() override;

    void showPause(fl::Ref* sender);
    void showSetting(fl::Ref* sender);
    /// Builds the dialog around the panel of this opening.
    void show();
    /// Freezes the game and adds the dimmer that resumes on a touch.
    void addBgColor();

    bool isOpen() const { return _panel != nullptr; }
    fl::ToggleMenuItem* getMusicToggle() const { return _musicToggle; }
    fl::ToggleMenuItem* getEffectToggle() const { return _effectToggle; }
    fl::MenuItem* getReplayButton() const { return _replayButton; }
    fl::MenuItem* getResumeButton() const { return _resumeButton; }
    fl::MenuItem* getExitButton() const { return _exitButton; }

private:
    /// Resumes the director and empties the layer.
    void _resume();
    /// Empties the layer, keeping the removed nodes alive until the frame ends.
    void _close();

    fl::Sprite* _panel = nullptr;
    fl::ToggleMenuItem* _musicToggle = nullptr;
    fl::ToggleMenuItem* _effectToggle = nullptr;
    fl::MenuItem* _replayButton = nullptr;
    fl::MenuItem* _resumeButton = nullptr;
    fl::MenuItem* _exitButton = nullptr;
};
