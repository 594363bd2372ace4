// SPDX-License-Identifier: MIT
#include "system/saveerrors.h"

#include "system/filesaver.h"

namespace velmora::detail {

// Turns each failure of a save into its own exception type, with the message built here and the
// cause or name passed beside it for the catcher.
void ThrowCreateError(const std::string& name, Reason problem)
{
    throw FileCreateError(Describe(Reason::kCannotCreateFile, {name}), name, problem);
}

void ThrowWriteError(Reason problem)
{
    throw WriteError(std::string(Text(Reason::kWriteError)), {}, problem);
}

void ThrowExists(const std::string& name)
{
    throw FileExistsError(Describe(Reason::kFileExists, {name}), name);
}

}  // namespace velmora::detail
