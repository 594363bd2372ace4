// SPDX-License-Identifier: MIT
// Failures that reach the user.
//
// Every failure of the engine is an exception derived from velmora::Exception whose Message() is
// the French message the user reads (what() gives the same text but stops at a NUL character,
// which a text read from a file may hold). The program shows it through DisplayText(), which adds the final
// period the way the error box does: a period is appended when the message is not empty and its
// last character sorts after "." (code 46). Bytes of a UTF-8 multi-byte character are all above 46,
// so "entière" style endings get their period too.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "engine/barcode/messages.h"

namespace velmora {

// Besides its message, a failure may name the outside text its message quotes (a box text, a file
// name), so that a terminal can show that text shortened, and why a file could not be used.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message, std::string subject = {},
                       msg::FileProblem problem = msg::FileProblem::kNone)
        : std::runtime_error(message), message_(message), subject_(std::move(subject)),
          problem_(problem)
    {
    }
    const std::string& Message() const noexcept { return message_; }
    const std::string& Subject() const noexcept { return subject_; }
    msg::FileProblem Problem() const noexcept { return problem_; }

private:
    std::string message_;
    std::string subject_;
    msg::FileProblem problem_;
};

// A box text that is no whole number: "'<text>' n'est pas une valeur entière correcte".
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A file that cannot be created or opened for writing: "Impossible de créer le fichier <name>".
class EFCreateError : public Exception {
public:
    using Exception::Exception;
};

// A write that stored fewer bytes than it was given: "Erreur d'écriture dans le flux".
class EWriteError : public Exception {
public:
    using Exception::Exception;
};

// A save that would replace an existing file while replacing was not allowed.
class EFileExists : public Exception {
public:
    using Exception::Exception;
};

// A named resource of the program that cannot be found: "Ressource <name> non trouvée".
class EResNotFound : public Exception {
public:
    using Exception::Exception;
};

// The message as the error box shows it (see the top of this file).
std::string DisplayText(std::string_view message);

// What the error box shows for any exception, through DisplayText: a Velmora exception's whole
// message, another exception's what(), "Mémoire insuffisante" for std::bad_alloc and
// "Erreur inattendue" for anything else.
std::string ErrorBoxText(const std::exception_ptr& failure);

}  // namespace velmora
