// SPDX-License-Identifier: MIT
#include "faces/cli/commands.h"
#include "faces/cli/platform.h"

int main(int argc, char** argv)
{
    velmora::cli::PrepareStandardStreams();
    velmora::cli::ProgramArguments arguments(argc, argv);
    return velmora::cli::Run(arguments.Count(), arguments.Values());
}
