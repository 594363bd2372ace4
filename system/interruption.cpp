// SPDX-License-Identifier: MIT
// The flag a signal sets, and the guard that sets it, once for every system; how each system
// installs the handlers, blocks the signals in other threads and raises them is in
// unix/interruption.inc and windows/interruption.inc.
#include "system/interruption.h"

#include <signal.h>

#include <atomic>
#include <cstddef>

namespace velmora {
namespace {

std::atomic<int> g_signal{0};

// Called by the handlers: the first signal that came is the one that stops the run.
void NoteSignal(int signal_number) noexcept
{
    int expected = 0;
    g_signal.compare_exchange_strong(expected, signal_number);
}

}  // namespace
}  // namespace velmora

#ifdef _WIN32
#include "windows/interruption.inc"
#else
#include "unix/interruption.inc"
#endif

namespace velmora {

InterruptionGuard::InterruptionGuard()
{
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        g_installed[i] = Install(i);
}

InterruptionGuard::~InterruptionGuard()
{
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        if (g_installed[i])
            Restore(i);
        g_installed[i] = false;
    }
}

int InterruptingSignal() noexcept
{
    return g_signal.load();
}

}  // namespace velmora
