#include "engine/director/Director.h"

#include <chrono>

#include "engine/actions/ActionManager.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/MenuFocus.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/View.h"
#include "engine/scheduling/Scheduler.h"

namespace fl {
namespace {

Director* g_director = nullptr;

double microsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

Director* Director::getInstance() {
    if (!g_director) g_director = new Director();
    return g_director;
}

Director* Director::peekInstance() { return g_director; }

void Director::destroyInstance() {
    if (!g_director) return;
    Director* d = g_director;
    if (d->_running) {
        RefPtr<Scene> old = d->_running;
        d->_running = RefPtr<Scene>();
        old->onExit();
        old->cleanup();
    }
    d->_next = RefPtr<Scene>();
    d->_menuFocus->clear();
    d->_view = RefPtr<View>();
    // Callbacks may own nodes off the scene. Dropping them here, while the
    // services can still be reached, lets each freed node take its own actions
    // and listeners with it instead of leaving them to be stopped on freed memory.
    d->_actionManager->removeAllActions();
    d->_eventDispatcher->removeAllListeners();
    d->_scheduler->unscheduleAll();
    // Objects released here may still reach the services: free those last.
    AutoreleasePool::getInstance().drain();
    g_director = nullptr;
    delete d;
}

Director::Director()
    : _scheduler(new Scheduler()),
      _actionManager(new ActionManager()),
      _eventDispatcher(new EventDispatcher()),
      _menuFocus(new MenuFocus()) {
    // Actions step before every game update, so an update sees this frame's positions.
    _scheduler->scheduleUpdate(_actionManager, Scheduler::kSystemPriority, false,
                               [this](float dt) { _actionManager->update(dt); });
}

Director::~Director() {
    delete _menuFocus;
    delete _eventDispatcher;
    delete _actionManager;
    delete _scheduler;
}

void Director::setView(View* view) { _view = view; }

Size Director::getWinSize() const { return _view ? _view->getFrameSize() : Size(); }

void Director::runWithScene(Scene* scene) { replaceScene(scene); }

void Director::replaceScene(Scene* scene) { _next = scene; }

void Director::purgeCachedData() {
    // A handler may register another, which can move the list under the running
    // one: call copies by index; handlers added now take part in the next purge.
    const size_t count = _purgeHandlers.size();
    for (size_t i = 0; i < count; ++i) {
        std::function<void()> fn = _purgeHandlers[i];
        fn();
    }
}

void Director::addPurgeHandler(std::function<void()> fn) { _purgeHandlers.push_back(std::move(fn)); }

void Director::performInMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(_queueMutex);
    _queue.push_back(std::move(fn));
}

void Director::runQueued() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        work.swap(_queue);
    }
    for (auto& fn : work) fn();
}

void Director::switchScene() {
    if (!_next) return;
    RefPtr<Scene> incoming = _next;
    _next = RefPtr<Scene>();
    RefPtr<Scene> outgoing = _running;
    if (outgoing == incoming) return;
    if (outgoing) {
        outgoing->onExit();
        outgoing->cleanup();
    }
    _running = incoming;
    incoming->onEnter();
}

void Director::mainLoop(float dt) {
    if (!_animating) return;
    setLogFrame(_frames);
    auto start = std::chrono::steady_clock::now();
    runQueued();
    switchScene();
    if (!_paused) _scheduler->update(dt);
    _menuFocus->update();
    _lastUpdateMicros = microsSince(start);
    auto drawStart = std::chrono::steady_clock::now();
    _lastFrameDrawn = _draw && _drawEnabled && _running;
    if (_lastFrameDrawn) _draw(_running.get());
    _lastDrawMicros = _lastFrameDrawn ? microsSince(drawStart) : 0;
    AutoreleasePool::getInstance().drain();
    ++_frames;
}

}  // namespace fl
