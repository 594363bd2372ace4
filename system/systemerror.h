// SPDX-License-Identifier: MIT
// Why a file operation failed, from the C library's error code (errno), in the words of
// engine/barcode/failure.h. `reading` chooses the reading forms ("fichier introuvable", "accès refusé",
// "c'est un dossier, pas un fichier") over the writing ones ("dossier introuvable", "permission
// refusée", "c'est un dossier").
#pragma once

#include "engine/barcode/failure.h"

namespace velmora {

Reason ProblemOfErrno(int error, bool reading = false) noexcept;

}  // namespace velmora
