// SPDX-License-Identifier: MIT
#include "system/oserror.h"

#include <cerrno>

namespace velmora {

// Sorts errno values into causes with one switch, without touching errno itself. Codes that come
// to the same thing for the user share a cause, and `reading` matters only for a missing name,
// refused access, a folder and the default.
Reason CauseOfErrno(int error, bool reading) noexcept
{
    switch (error) {
    case 0:
        return Reason::kNone;
    case ENOENT:
    // ENOTDIR: a component before the last is no folder. Reading a.txt/b, with a.txt a file, gives
    // kFileNotFound; writing there gives kFolderNotFound.
    case ENOTDIR:
        return reading ? Reason::kFileNotFound : Reason::kFolderNotFound;
    case EACCES:
    case EPERM:
        return reading ? Reason::kAccessDenied : Reason::kPermission;
    case EISDIR:
        return reading ? Reason::kIsFolderToRead : Reason::kIsFolder;
    case EROFS:
        return Reason::kReadOnly;
    case ENOSPC:
        return Reason::kDiskFull;
#ifdef EDQUOT
    case EDQUOT:
        return Reason::kQuota;
#endif
    case ENAMETOOLONG:
        return Reason::kNameTooLong;
    case EILSEQ:
    case EINVAL:
        return Reason::kBadName;
#ifdef ELOOP
    case ELOOP:
        return Reason::kLinkLoop;
#endif
    case EPIPE:
        return Reason::kClosedPipe;
    case EIO:
        return Reason::kInputOutput;
    case EFBIG:
        return Reason::kFileTooBig;
    default:
        return reading ? Reason::kUnreadable : Reason::kSystemError;
    }
}

}  // namespace velmora

#ifdef _WIN32
#include "windows/oserror.inc"
#endif
