// SPDX-License-Identifier: MIT
#include "engine/barcode/errors.h"
#include "engine/barcode/messages.h"

#include <new>

namespace velmora {

std::string DisplayText(std::string_view message)
{
    std::string text(message);
    // The unsigned cast matters where char is signed: the last byte of "é", 169, would otherwise
    // be negative and get no period.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

std::string ErrorBoxText(const std::exception_ptr& failure)
{
    std::string message;
    try {
        // Rethrowing lets the handlers sort the failure by type; std::exception must come after
        // the two types derived from it.
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        message = msg::kOutOfMemory;
    } catch (const Exception& error) {
        message = error.Message();
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
        message = msg::kUnexpectedError;
    }
    return DisplayText(message);
}

}  // namespace velmora
