/*
 * Copies a message for display, adding a full stop unless it is empty or its last byte is '.' or
 * lower.
 */
#include "barcode/errors.h"

namespace velmora {

std::string DisplayText(std::string_view message)
{
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

}  // namespace velmora
