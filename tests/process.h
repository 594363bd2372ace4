// SPDX-License-Identifier: MIT
// Runs a program and captures what it says: for tests of the command-line tool.
#pragma once

#include <string>
#include <vector>

namespace velmora::test {

struct ProcessResult {
    int exit_code = -1;  // the exit status, or 128 + signal number when a signal ended it
    std::string out;
    std::string err;
};

// How the program's standard streams and SIGPIPE are set up.
struct ProcessSetup {
    std::string input = {};       // fed on standard input (a pipe)
    std::string cwd = {};         // folder to run in, when not empty
    std::string stdout_path = {}; // when not empty, standard output is this file (e.g. /dev/full)
    bool stdout_closed_pipe = false;  // standard output is a pipe whose reader is gone
    bool stderr_terminal = false;     // standard error is a pseudo-terminal
    bool ignore_sigpipe = false;      // SIGPIPE ignored (else its default action)
};

// Runs argv[0] (a path) with the given arguments and standard streams. Waits for it to end.
ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessSetup& setup);

// The same, feeding `input` on standard input, in folder `cwd` when not empty.
inline ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& input = {},
                                const std::string& cwd = {})
{
    return RunProcess(argv, ProcessSetup{.input = input, .cwd = cwd});
}

}  // namespace velmora::test
