// SPDX-License-Identifier: MIT
#include "system/systemerror.h"

#include <cerrno>

namespace velmora {

// Translates errno values into file problems with a single switch that has no state and calls
// nothing. The caller must pass the code it saved from the failed call, and `reading` tells which
// side of the operation failed.
msg::FileProblem ProblemOfErrno(int error, bool reading) noexcept
{
    using msg::FileProblem;
    switch (error) {
    case 0:
        return FileProblem::kNone;
    case ENOENT:
    case ENOTDIR:
        return reading ? FileProblem::kFileNotFound : FileProblem::kFolderNotFound;
    case EACCES:
    case EPERM:
        return reading ? FileProblem::kAccessDenied : FileProblem::kPermission;
    case EISDIR:
        return reading ? FileProblem::kIsFolderToRead : FileProblem::kIsFolder;
    case EROFS:
        return FileProblem::kReadOnly;
    case ENOSPC:
        return FileProblem::kDiskFull;
#ifdef EDQUOT
    // Guarded because a C library need not define this code; without it, such an error would take
    // the default branch.
    case EDQUOT:
        return FileProblem::kQuota;
#endif
    case ENAMETOOLONG:
        return FileProblem::kNameTooLong;
    case EILSEQ:
    case EINVAL:
        return FileProblem::kBadName;
#ifdef ELOOP
    case ELOOP:
        return FileProblem::kLinkLoop;
#endif
    case EPIPE:
        return FileProblem::kClosedPipe;
    case EIO:
        return FileProblem::kInputOutput;
    case EFBIG:
        return FileProblem::kFileTooBig;
    default:
        // Codes not listed above end here, so a failure never comes out as kNone.
        return reading ? FileProblem::kUnreadable : FileProblem::kOther;
    }
}

}  // namespace velmora
