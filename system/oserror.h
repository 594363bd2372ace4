// SPDX-License-Identifier: MIT
// Why a file operation failed, from the system's error code, as one of the causes of
// engine/barcode/failure.h. `reading` chooses the reading forms ("fichier introuvable", "accès
// refusé", "c'est un dossier, pas un fichier") over the writing ones ("dossier introuvable",
// "permission refusée", "c'est un dossier").
#pragma once

#include "engine/barcode/failure.h"

namespace velmora {

// From the C library's error code (errno), on every system.
Reason CauseOfErrno(int error, bool reading = false) noexcept;

#ifdef _WIN32
// From the Windows API's error code (GetLastError).
Reason CauseOfWin32Error(unsigned long error) noexcept;
#endif

}  // namespace velmora
