// SPDX-License-Identifier: MIT
#include "faces/cli/interruption.h"

#include <signal.h>

#include <atomic>
#include <cstring>

#ifndef _WIN32
#include <pthread.h>
#endif

namespace velmora::cli {
namespace {

// Remembers the first interrupting signal so that the program can stop in order and then end by
// that same signal. InterruptionGuard installs OnSignal and later restores the former handlers,
// InterruptingSignal gives the recorded number or 0, and SignalsBlocked holds the signals back
// from the calling thread on POSIX systems. The saved handlers are shared by the whole process, so
// guards must not overlap: a second one would save OnSignal as the former handler.
std::atomic<int> g_signal{0};

#ifndef _WIN32
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
// Indexed like kSignals, so these arrays must have as many entries as it has.
struct sigaction g_saved[4];
bool g_installed[4];

extern "C" void OnSignal(int signal_number)
{
    int expected = 0;
    // The exchange succeeds only while the value is 0: SIGINT followed by SIGTERM leaves SIGINT
    // recorded.
    g_signal.compare_exchange_strong(expected, signal_number);
}

sigset_t InterruptionSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal_number : kSignals)
        sigaddset(&set, signal_number);
    return set;
}
#else
constexpr int kSignals[] = {SIGINT, SIGTERM};
void (*g_saved[2])(int);
bool g_installed[2];

// Windows puts the default action back when it delivers a signal, so the handler installs itself
// again.
extern "C" void OnSignal(int signal_number)
{
    int expected = 0;
    g_signal.compare_exchange_strong(expected, signal_number);
    ::signal(signal_number, OnSignal);
}
#endif

}  // namespace

InterruptionGuard::InterruptionGuard()
{
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
#ifndef _WIN32
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;  // no SA_RESTART: a read waiting for input returns EINTR
        // The current action is read before anything is changed, as the next test depends on it.
        if (::sigaction(kSignals[i], nullptr, &g_saved[i]) != 0)
            continue;
        // A SIGPIPE that was already ignored stays ignored, and the destructor leaves it alone
        // too.
        if (kSignals[i] == SIGPIPE && g_saved[i].sa_handler == SIG_IGN)
            continue;
        g_installed[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
#else
        g_saved[i] = ::signal(kSignals[i], OnSignal);
        g_installed[i] = g_saved[i] != SIG_ERR;
#endif
    }
}

InterruptionGuard::~InterruptionGuard()
{
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        if (!g_installed[i])
            continue;
#ifndef _WIN32
        ::sigaction(kSignals[i], &g_saved[i], nullptr);
#else
        ::signal(kSignals[i], g_saved[i]);
#endif
        g_installed[i] = false;
    }
}

int InterruptingSignal() noexcept
{
    return g_signal.load();
}

SignalsBlocked::SignalsBlocked()
{
#ifndef _WIN32
    static_assert(sizeof(sigset_t) <= sizeof saved_);
    sigset_t set = InterruptionSet();
    sigset_t old;
    ::pthread_sigmask(SIG_BLOCK, &set, &old);
    std::memcpy(saved_, &old, sizeof old);
#endif
}

SignalsBlocked::~SignalsBlocked()
{
#ifndef _WIN32
    sigset_t old;
    // The former mask is restored, not merely emptied, so a signal blocked before this object
    // existed stays blocked.
    std::memcpy(&old, saved_, sizeof old);
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
#endif
}

int EndBySignal(int signal_number)
{
#ifndef _WIN32
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal_number, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    // A blocked signal would stay pending after raise instead of ending the process.
    sigaddset(&set, signal_number);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
#else
    ::signal(signal_number, SIG_DFL);
#endif
    ::raise(signal_number);
    // Reached only if raise returns; SIGINT, number 2, then gives 130.
    return 128 + signal_number;
}

}  // namespace velmora::cli
