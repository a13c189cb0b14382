// SIGINT and SIGTERM end the run like closing the window: the frame loops notice the flag
// between frames, so preferences are flushed and the summary line is printed as on any quit.
#include <csignal>

#include "app/AppModules.h"

namespace {
volatile std::sig_atomic_t g_quit = 0;

extern "C" void OnQuitSignal(int) { g_quit = 1; }
}  // namespace

void InstallQuitSignals() {
    struct sigaction sa {};
    sa.sa_handler = OnQuitSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

bool QuitSignalled() { return g_quit != 0; }
