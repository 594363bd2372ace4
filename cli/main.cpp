// SPDX-License-Identifier: MIT
#include "cli/commands.h"
#include "cli/platform.h"

// The streams are prepared before Run writes; arguments outlives the views taken of its values.
int main(int argc, char** argv)
{
    velmora::cli::PrepareStandardStreams();
    velmora::cli::ProgramArguments arguments(argc, argv);
    return velmora::cli::Run(arguments.Count(), arguments.Values());
}
