// SPDX-License-Identifier: MIT
#include "export/saveerrors.h"

#include "barcode/errors.h"

namespace velmora::detail {

// Gives each kind of save failure its own exception type, with a French message that quotes the
// file name where one is given.
void ThrowCreateError(const std::string& name)
{
    throw EFCreateError("Impossible de créer le fichier " + name);
}

void ThrowWriteError()
{
    throw EWriteError("Erreur d'écriture dans le flux");
}

void ThrowExists(const std::string& name)
{
    throw EFileExists("Le fichier " + name + " existe déjà");
}

}  // namespace velmora::detail
