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

// Runs argv[0] (a path) with the given arguments, feeding `input` on standard input, in folder `cwd`
// when not empty. Waits for it to end.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& input = {},
                         const std::string& cwd = {});

}  // namespace velmora::test
