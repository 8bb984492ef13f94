/*
 * Keeps the one live application in a file-level pointer that the constructor sets and the
 * destructor clears; run() turns the start hook's bool into 0 or 1.
 */
#include "engine/director/Application.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
Application* g_app = nullptr;
}

Application::Application()
{
    ENGINE_ASSERT(g_app == nullptr, "only one application may exist");
    g_app = this;
}

Application::~Application()
{
    if (g_app == this) g_app = nullptr;
}

Application* Application::getInstance() { return g_app; }

int Application::run() { return applicationDidFinishLaunching() ? 0 : 1; }

} // namespace engine
