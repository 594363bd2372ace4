// SPDX-License-Identifier: MIT
#include "faces/cli/commands.h"
#include "system/console.h"

// Prepares the standard streams before anything else, then returns Run's result as exit code.
int main(int argc, char** argv)
{
    velmora::PrepareStandardStreams();
    velmora::ProgramArguments arguments(argc, argv);
    return velmora::cli::Run(arguments.Count(), arguments.Values());
}
