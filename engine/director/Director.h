#pragma once
// The director runs frames: queued main-thread work, the scene switch, the
// scheduler and actions, drawing, and the end-of-frame release of
// auto-released objects. It owns the scheduler, action manager and event
// dispatcher; `destroyInstance` resets all of them (tests).

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace fl {

class ActionManager;
class EventDispatcher;
class MenuFocus;
class Scene;
class Scheduler;
class View;

class Director {
public:
    static Director* getInstance();
    /// The instance if one exists, without making one.
    static Director* peekInstance();
    /// Ends the running scene and frees every engine service it owns.
    static void destroyInstance();

    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    /// The keyboard and controller focus over the running scene's menus.
    MenuFocus* getMenuFocus() const { return _menuFocus; }

    void setView(View* view);
    View* getView() const { return _view.get(); }
    /// The view's frame size in points (0 x 0 without a view).
    Size getWinSize() const;
    /// The visible part of the window: all of it, from (0, 0).
    Vec2 getVisibleOrigin() const { return {}; }
    Size getVisibleSize() const { return getWinSize(); }

    /// Shows the first scene; it enters at the start of the next frame.
    void runWithScene(Scene* scene);
    /// Replaces the running scene at the start of the next frame: the old
    /// scene's exit hooks run, then the new scene's enter hooks.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _running.get(); }

    void setAnimationInterval(double seconds) { _interval = seconds; }
    double getAnimationInterval() const { return _interval; }

    /// While paused no update or action runs; touches are still dispatched and frames drawn.
    void pause() { _paused = true; }
    void resume() { _paused = false; }
    bool isPaused() const { return _paused; }

    /// While stopped no frame runs at all.
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }

    /// Asks every registered cache to drop what it can.
    void purgeCachedData();
    void addPurgeHandler(std::function<void()> fn);

    /// Thread-safe: runs `fn` on the main thread at the start of the next frame.
    void performInMainThread(std::function<void()> fn);

    /// Draws the running scene; set by the render backend.
    void setDrawHandler(std::function<void(Scene*)> fn) { _draw = std::move(fn); }
    /// Skips the draw of the coming frames when false (headless runs that save nothing).
    void setDrawEnabled(bool on) { _drawEnabled = on; }

    /// Runs one frame of `dt` seconds (nothing while the animation is stopped).
    void mainLoop(float dt);
    uint64_t getTotalFrames() const { return _frames; }
    /// Microseconds of the last frame's update and draw.
    double getLastUpdateMicros() const { return _lastUpdateMicros; }
    double getLastDrawMicros() const { return _lastDrawMicros; }
    /// Whether the last mainLoop() drew the scene (a headless run skips the frames it does not save).
    bool getLastFrameDrawn() const { return _lastFrameDrawn; }

    /// Asks the runner to quit after this frame.
    void end() { _ending = true; }
    bool isEnding() const { return _ending; }

private:
    Director();
    ~Director();
    void runQueued();
    void switchScene();

    Scheduler* _scheduler;
    ActionManager* _actionManager;
    EventDispatcher* _eventDispatcher;
    MenuFocus* _menuFocus;
    RefPtr<View> _view;
    RefPtr<Scene> _running;
    RefPtr<Scene> _next;
    double _interval = 1.0 / 60.0;
    bool _paused = false;
    bool _animating = true;
    bool _ending = false;
    bool _drawEnabled = true;
    uint64_t _frames = 0;
    double _lastUpdateMicros = 0, _lastDrawMicros = 0;
    bool _lastFrameDrawn = false;
    std::function<void(Scene*)> _draw;
    std::vector<std::function<void()>> _purgeHandlers;
    std::mutex _queueMutex;
    std::vector<std::function<void()>> _queue;
};

}  // namespace fl
