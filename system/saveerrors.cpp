// SPDX-License-Identifier: MIT
#include "system/saveerrors.h"

#include "engine/barcode/errors.h"

namespace velmora::detail {

void ThrowCreateError(const std::string& name, msg::FileProblem problem)
{
    throw EFCreateError(msg::CannotCreateFile(name), name, problem);
}

void ThrowWriteError(msg::FileProblem problem)
{
    throw EWriteError(std::string(msg::kWriteError), {}, problem);
}

void ThrowExists(const std::string& name)
{
    throw EFileExists(msg::FileExists(name), name);
}

}  // namespace velmora::detail
