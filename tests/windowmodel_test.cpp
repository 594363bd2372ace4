// SPDX-License-Identifier: MIT
// The window without a toolkit, as both windows use it: the error box's text.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "engine/barcode/numberentry.h"
#include "faces/window/texts.h"
#include "system/filesaver.h"

namespace velmora {
namespace {

TEST(ErrorBoxText, OneTextForEveryKindOfException)
{
    auto shown = [](auto&& error) { return window::ErrorBoxText(std::make_exception_ptr(error)); };
    EXPECT_EQ(shown(ConversionError("'12 ' n'est pas une valeur entière correcte")),
              "'12 ' n'est pas une valeur entière correcte.");
    EXPECT_EQ(shown(FileCreateError("Impossible de créer le fichier a.")),
              "Impossible de créer le fichier a.");  // ends in ".": no second period
    EXPECT_EQ(shown(WriteError(std::string("nul \0 gardé", 12))),
              std::string("nul \0 gardé.", 13));  // the whole message, past a NUL
    EXPECT_EQ(shown(std::runtime_error("autre")), "autre.");
    EXPECT_EQ(shown(std::bad_alloc()), "Mémoire insuffisante.");
    EXPECT_EQ(shown(42), "Erreur inattendue.");
}

}  // namespace
}  // namespace velmora
