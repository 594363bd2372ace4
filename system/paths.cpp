// SPDX-License-Identifier: MIT
#include "system/paths.h"

#ifdef _WIN32
#include "windows/paths.inc"
#else
#include "unix/paths.inc"
#endif
