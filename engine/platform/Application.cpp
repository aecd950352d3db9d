/*
 * Keeps the pointer to the one live application and an optional launch seed, both in file-wide
 * variables; the seed is independent of any instance.
 */
#include "engine/platform/Application.h"

#include <cassert>
#include <ctime>

namespace fl {
namespace {
Application* g_app = nullptr;
bool g_hasSeed = false;
long g_seed = 0;
}  // namespace

Application::Application() {
    assert(!g_app && "only one application at a time");
    g_app = this;
}

Application::~Application() {
    if (g_app == this) g_app = nullptr;
}

Application* Application::getInstance() { return g_app; }

// A separate flag marks the seed as set, so 0 is a valid seed.
long Application::getLaunchSeed() { return g_hasSeed ? g_seed : static_cast<long>(std::time(nullptr)); }

void Application::setLaunchSeed(long seed) {
    g_hasSeed = true;
    g_seed = seed;
}

void Application::clearLaunchSeed() { g_hasSeed = false; }

}  // namespace fl
