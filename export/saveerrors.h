// SPDX-License-Identifier: MIT
// The failures of a save, with their messages (see export/filesaver.h), for each platform's saving
// code. <name> is the name as the caller gave it.
#pragma once

#include <string>

namespace velmora::detail {

[[noreturn]] void ThrowCreateError(const std::string& name);  // "Impossible de créer le fichier <name>"
[[noreturn]] void ThrowWriteError();                          // "Erreur d'écriture dans le flux"
[[noreturn]] void ThrowExists(const std::string& name);       // "Le fichier <name> existe déjà"

}  // namespace velmora::detail
