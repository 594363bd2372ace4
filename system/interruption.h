// SPDX-License-Identifier: MIT
// Ending a long run cleanly on SIGINT, SIGTERM, SIGHUP or a closed pipe (SIGPIPE).
//
// While an InterruptionGuard lives, those signals only set a flag that the run checks between
// steps; SIGPIPE is caught only when it was not ignored already (then a write to a closed pipe
// fails with EPIPE instead, and that is an output failure). Threads started inside a
// SignalsBlocked scope never take these signals, so that they reach the main thread and interrupt
// a read it waits in. EndBySignal() ends the program the way the signal would have: exit status
// 128 + the signal number.
#pragma once

namespace velmora {

class InterruptionGuard {
public:
    InterruptionGuard();
    ~InterruptionGuard();
    InterruptionGuard(const InterruptionGuard&) = delete;
    InterruptionGuard& operator=(const InterruptionGuard&) = delete;
};

// The signal that asked the run to stop, or 0.
int InterruptingSignal() noexcept;

class SignalsBlocked {
public:
    SignalsBlocked();
    ~SignalsBlocked();
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

private:
    unsigned char saved_[256];
};

// Restores the signal's default action and raises it; returns 128 + signal if that did not end
// the program.
int EndBySignal(int signal_number);

}  // namespace velmora
