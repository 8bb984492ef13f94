/*
 * Turns four termination signals into a value the run loop can poll: the handler stores the latest
 * signal number and quitSignal reads it.
 */
#include "platform/desktop/QuitSignals.h"

#include <csignal>
#include <initializer_list>

namespace desktop {

namespace {
volatile std::sig_atomic_t g_signal = 0;

extern "C" void onQuitSignal(int signal) { g_signal = signal; }
} // namespace

void installQuitSignals()
{
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by these signals are restarted where possible instead of failing
    // with EINTR.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGHUP, SIGQUIT, SIGTERM, SIGINT}) sigaction(signal, &action, nullptr);
}

int quitSignal() { return int(g_signal); }

} // namespace desktop
