#pragma once
// The end of a level, empty until the level ends:
// - "game_result" (the player went through the door): the finishing bonuses,
//   the stars, the best score, the next level and any unlock are stored at
//   once, as one batch, so leaving the panel early or a crash never loses or
//   splits them; then an unlock picture when something opened, and the win
//   panel that counts the score up.
// - "game_over": the loss panel with a revive for 300 coins, a coin purchase,
//   exit and restart.
// Once a win is under way a death shows nothing more. A revive is honoured
// once per loss panel, however often its button fires.

#include <string>
#include <vector>

#include "engine/nodes/Scene.h"

namespace fl {
class MenuItem;
}

class ResultLayer : public fl::Layer {
public:
    static constexpr int kWinPanelTag = 100;
    static constexpr int kScoreLabelTag = 101;
    static constexpr int kLossPanelTag = 102;
    static constexpr int kDimmerTag = 103;
    static constexpr int kUnlockTag = 104;
    static constexpr int kBestLabelTag = 105;
    static constexpr int kNewRecordTag = 106;
    static constexpr int kBalanceLabelTag = 107;
    static constexpr int kRevivePrice = 300;
    static constexpr const char* kCountUpKey = "score_count_up";

    enum class Shown { Nothing, Loss, Win };

    static ResultLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    ~ResultLayer() override;

    /// The win flow.
    void _showResult(fl::Ref* sender);
    /// The loss flow.
    void _gameOver(fl::Ref* sender);
    /// Stops the music, fades in the touch-swallowing dimmer, asks for an advertisement.
    void _changeBgColor();
    /// Adds the finishing bonuses to the score and rates it; the star picture's name.
    std::string _getStarImg();
    /// One tick of the score count-up.
    void _scoreAnimateSelector(float dt);

    /// Stars for `score` against the level-list row's thresholds ("a;b" in field 5): below a
    /// one, below b two, else three. A row without two thresholds gives one, logged.
    static int rateScore(int score, const std::vector<std::string>* row);

    Shown getShown() const { return _shown; }
    /// The stars of the win being shown (0 before a win).
    int getStars() const { return _stars; }
    /// The buttons of the panel on show: the loss panel's revive, purchase, exit and restart, or
    /// the win panel's exit, restart and next (those whose pictures exist).
    const std::vector<fl::MenuItem*>& getButtons() const { return _buttons; }
    fl::MenuItem* getReviveButton() const { return _reviveButton; }

private:
    void _showWinPanel();
    void _revive();
    /// Empties the layer, keeping the removed nodes alive until the frame ends.
    void _clear();
    /// Runs `go` once: a second press of any leaving button does nothing.
    void _leave(void (*go)());

    Shown _shown = Shown::Nothing;
    bool _leaving = false;
    int _stars = 0;
    int _previousBest = 0;
    std::string _starImg;
    std::vector<fl::MenuItem*> _buttons;
    fl::MenuItem* _reviveButton = nullptr;
};
