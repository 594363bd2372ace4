// SPDX-License-Identifier: MIT
// What the window program does before it opens a window.
//
// handleCommandLine(argc, argv, out, err), read by the parser velmora-cli uses
// (faces/common/options.h), so that an option may be shortened (--vers) as there:
//   no argument          nullopt: the caller opens the window, provided displayStatus() agrees
//   -h, --help           a short French usage on out; status 0 (1 when out cannot be written)
//   --version            versionText("velmora") on out; status 0 (1 when out cannot be written)
//   anything else        "velmora: option inconnue « ARG »" (or "argument en trop" for a second
//                        argument) and "Essayez « velmora --help »." on err; status 2
//
// displayProblem(program, getenv): whether a window can be shown at all. Without QT_QPA_PLATFORM
// the window needs DISPLAY (X11) or WAYLAND_DISPLAY (Wayland); with it, the platforms it lists
// ("xcb", "wayland;xcb", "offscreen"...) need DISPLAY for xcb and nothing checked here for the
// others. When none can work it returns the French message to print before exiting with
// kNoDisplayStatus. The message names `program` as typed (argv[0]) in its hint to start it on a
// virtual screen.
//
// DisplayFailureGuard: while it lives, a fatal error of Qt's start (the display named in DISPLAY
// cannot be reached, no platform plugin loads) prints the French no-display message and ends the
// program with status 1 instead of aborting with a core dump. Qt's other messages of that time
// are held back and handed on when the guard is released, so a failed start prints only the
// French message.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

namespace velmora {

inline constexpr int kNoDisplayStatus = 1;
inline constexpr int kUsageStatus = 2;

std::optional<int> handleCommandLine(int argc, char** argv, std::FILE* out, std::FILE* err);

// The message to print when no window can be shown; nullopt when one can. getenv reads a variable
// of the environment (null when unset).
std::optional<std::string> displayProblem(const char* program,
                                          const std::function<const char*(const char*)>& getenv);

// The no-display message, for the display named (empty: none is named).
std::string noDisplayMessage(const char* program, const std::string& display);

class DisplayFailureGuard {
public:
    explicit DisplayFailureGuard(const char* program);
    ~DisplayFailureGuard();
    DisplayFailureGuard(const DisplayFailureGuard&) = delete;
    DisplayFailureGuard& operator=(const DisplayFailureGuard&) = delete;

    // The start went well: Qt's held messages go out and its fatal errors abort again.
    void release();
};

}  // namespace velmora
