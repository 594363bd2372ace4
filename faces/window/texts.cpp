// SPDX-License-Identifier: MIT
#include "faces/window/texts.h"

#include <new>

namespace velmora::window {

std::string PictureDescription(const std::array<std::int32_t, 3>& numbers)
{
    return "Code-barres des nombres " + std::to_string(numbers[0]) + ", " +
           std::to_string(numbers[1]) + " et " + std::to_string(numbers[2]);
}

std::string ResourceNotFoundText(std::string_view name)
{
    return "Ressource " + std::string(name) + " non trouvée";
}

std::string ErrorBoxText(const std::exception_ptr& failure)
{
    // Text from every branch goes through DisplayText once, at the end. The failure must hold an
    // exception, since rethrowing a null pointer is undefined.
    std::string message;
    try {
        // Handlers are tried in order: std::bad_alloc derives from std::exception, so placed after
        // it, it would show the library's what() instead of the French text.
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        message = Text(Reason::kOutOfMemory);
    } catch (const Exception& error) {
        message = error.Message();
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
        message = kUnexpectedError;
    }
    return DisplayText(message);
}

}  // namespace velmora::window
