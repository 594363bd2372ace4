// SPDX-License-Identifier: MIT
// The failures of a save, with their messages (see system/filesaver.h), for each platform's saving
// code. <name> is the name as the caller gave it; the failure names it as its subject, and
// `problem` says why, when known.
#pragma once

#include <string>

#include "engine/barcode/failure.h"

namespace velmora::detail {

// "Impossible de créer le fichier <name>"
[[noreturn]] void ThrowCreateError(const std::string& name,
                                   Reason problem = Reason::kNone);
// "Erreur d'écriture dans le flux"
[[noreturn]] void ThrowWriteError(Reason problem = Reason::kNone);
// "Le fichier <name> existe déjà"
[[noreturn]] void ThrowExists(const std::string& name);

}  // namespace velmora::detail
