// SPDX-License-Identifier: MIT
#include "faces/qt/commandline.h"

#include <QMessageLogContext>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/codec/pictureformat.h"
#include "faces/common/options.h"
#include "faces/window/layout.h"
#include "faces/window/windowmodel.h"
#include "velmora/version.h"

namespace velmora {

namespace {

// Decides, before a Qt window opens, whether the program should print something and exit instead.
// handleCommandLine parses the arguments with the shared ParseArgs and returns an exit status, or
// nullopt to go on; displayProblem then judges from the environment alone whether a platform could
// work. DisplayFailureGuard covers failures that only Qt can discover, so it has to exist before
// Qt starts. It swaps Qt's message handler for holdOrFail, a plain function that takes no user
// data, which is why the two share one GuardState.
constexpr const char* kProgram = "velmora";

// handleCommandLine recognises --version by comparing with the first entry, so that entry has to
// stay first.
constexpr std::array kOptions{
    OptionSyntax{'\0', "version", "", "", "affiche le nom et la version et quitte"},
};
constexpr CommandSyntax kSyntax{kProgram, "[OPTION]", "", kOptions, false};

// "BMP (PNG, SVG ou PDF selon l'extension du nom)": the formats a save writes, the default first.
std::string savedFormats()
{
    // SaveFormats() must hold at least one format, as front() is taken without a test. The first
    // title is copied out before erase() shifts the others down.
    std::vector<std::string_view> others;
    for (const PictureFormat format : window::SaveFormats())
        others.push_back(FormatInfo(format).title);
    const std::string_view first = others.front();
    others.erase(others.begin());
    return std::string(first) + " (" + OneOf(others) + " selon l'extension du nom)";
}

// The help, which names the window's controls and the file it writes by the texts they have.
std::string helpText()
{
    const auto quoted = [](layout::Control control) {
        return "« " + std::string(layout::Info(control).text) + " »";
    };
    // The exit codes in this text are written by hand and have to follow kNoDisplayStatus and
    // kUsageStatus.
    return "Utilisation : velmora [OPTION]\n"
           "Ouvre la fenêtre de Velmora : tapez trois nombres entiers dans " +
           quoted(layout::kLeftLabel) + ", " + quoted(layout::kMiddleLabel) + " et\n" +
           quoted(layout::kRightLabel) + ", cliquez sur " + quoted(layout::kDrawButton) +
           ", puis sur " + quoted(layout::kSaveButton) + " pour écrire l'image\ndans un fichier " +
           savedFormats() +
           ".\n"
           "\n"
           "  -h, --help     affiche cette aide et quitte\n"
           "      --version  affiche le nom et la version et quitte\n"
           "\n"
           "Code de sortie : 0 quand la fenêtre est fermée, 1 sans affichage graphique,\n"
           "2 en cas de mauvaise utilisation.\n"
           "Sans fenêtre, velmora-cli dessine et enregistre le même code-barres (velmora-cli --help).\n";
}

void usageError(std::FILE* err, const std::string& problem)
{
    std::fprintf(err, "%s: %s\nEssayez « %s --help ».\n", kProgram, problem.c_str(), kProgram);
}

std::string unknownOption(std::string_view argument)
{
    return "option inconnue « " + std::string(argument) + " »";
}

std::string extraArgument(std::string_view argument)
{
    return "argument en trop « " + std::string(argument) + " »";
}

// A variable set to an empty text counts as unset, so DISPLAY="" names no display.
bool isSet(const char* value)
{
    return value != nullptr && value[0] != '\0';
}

// One of Qt's messages, kept until the start is known to have gone well.
struct HeldMessage {
    // The context's texts are copied because QMessageLogContext holds bare pointers, which need
    // not stay valid once the handler returns.
    QtMsgType type;
    std::string file, function, category;
    int line;
    QString text;
};

// There is one state for the whole process, so only one guard may be active at a time: a second
// would store holdOrFail itself as `previous`.
struct GuardState {
    bool active = false;
    std::string program;
    QtMessageHandler previous = nullptr;
    std::vector<HeldMessage> held;
};

GuardState& guardState()
{
    static GuardState state;
    return state;
}

void holdOrFail(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    GuardState& state = guardState();
    // Qt aborts once a handler returns from a fatal message, so this branch must end the process
    // itself. Messages already held are dropped with it.
    if (type == QtFatalMsg) {
        const char* display = std::getenv("DISPLAY");
        if (!isSet(display)) display = std::getenv("WAYLAND_DISPLAY");
        const std::string message = noDisplayMessage(state.program.c_str(), isSet(display) ? display : "");
        std::fputs(message.c_str(), stderr);
        // _Exit runs no destructors or exit handlers and need not flush streams, so the message is
        // pushed out first.
        std::fflush(stderr);
        std::_Exit(kNoDisplayStatus);
    }
    // Qt may leave these fields null, and a std::string cannot be built from a null pointer.
    const auto copy = [](const char* value) { return std::string(value != nullptr ? value : ""); };
    state.held.push_back(HeldMessage{type, copy(context.file), copy(context.function),
                                     copy(context.category), context.line, text});
}

}  // namespace

std::optional<int> handleCommandLine(int argc, char** argv, std::FILE* out, std::FILE* err)
{
    // Also covers an argc of 0, so the count below cannot go negative.
    if (argc <= 1) return std::nullopt;
    const Args args(argv + 1, static_cast<std::size_t>(argc - 1));
    ParsedArgs parsed;
    try {
        parsed = ParseArgs(kSyntax, args);
    } catch (const UsageError& error) {
        // Whatever the parser objected to, the user sees the whole argument as an unknown option:
        // "--version=1" is reported that way too.
        usageError(err, unknownOption(error.Argument()));
        return kUsageStatus;
    }
    if (!parsed.operands.empty()) {
        usageError(err, extraArgument(parsed.operands.front()));
        return kUsageStatus;
    }
    // With no operand and no option recorded, "--" is all that can have been given, so argv[1] is
    // that argument.
    if (parsed.given.empty()) {  // "--" alone
        usageError(err, unknownOption(argv[1]));
        return kUsageStatus;
    }
    if (parsed.given.size() > 1) {  // one option at a time
        usageError(err, extraArgument(argv[2]));
        return kUsageStatus;
    }
    // The parser records full names, so "--vers" compares equal here; the only other name it can
    // record is help.
    const bool version = parsed.given.front().long_name == kOptions.front().long_name;
    const std::string text = version ? versionText(kProgram) : helpText();
    std::fputs(text.c_str(), out);
    // The text may sit in a buffer until the flush, so a full disk can show up only there; ferror
    // catches a failure that fputs already met.
    if (std::fflush(out) == 0 && std::ferror(out) == 0) return 0;
    std::fprintf(err, "%s: erreur d'écriture sur la sortie standard.\n", kProgram);
    return 1;
}

std::string noDisplayMessage(const char* program, const std::string& display)
{
    std::string text = kProgram;
    // `display` only picks the wording, while `program` goes into the command to copy: "./velmora"
    // gives "xvfb-run -a ./velmora".
    if (display.empty())
        text += ": aucun affichage graphique n'est disponible (ni DISPLAY ni WAYLAND_DISPLAY ne "
                "sont définis).\n";
    else
        text += ": impossible d'ouvrir l'affichage graphique « " + display + " ».\n";
    text += "Velmora est un programme à fenêtre : lancez-le depuis une session de bureau, ou sur un "
            "écran virtuel :\n  xvfb-run -a ";
    text += program;
    text += "\nPour dessiner un code-barres sans fenêtre : velmora-cli draw -o image.bmp 1 2 3\n";
    return text;
}

std::optional<std::string> displayProblem(const char* program,
                                          const std::function<const char*(const char*)>& getenv)
{
    const char* platforms = getenv("QT_QPA_PLATFORM");
    if (!isSet(platforms)) {
        // With no platform requested, either variable is enough.
        if (isSet(getenv("DISPLAY")) || isSet(getenv("WAYLAND_DISPLAY"))) return std::nullopt;
        return noDisplayMessage(program, "");
    }
    // "name[:options]" entries separated by ";", tried in turn by Qt.
    for (const QString& entry : QString::fromLocal8Bit(platforms).split(QLatin1Char(';'))) {
        // Options are cut off before comparing, so "xcb:name=value" is still xcb. The first entry
        // that is not xcb ends the search with nullopt: "wayland;xcb" passes without DISPLAY, and
        // "xcb" alone does not.
        const QString name = entry.section(QLatin1Char(':'), 0, 0).trimmed();
        if (name != QLatin1String("xcb") || isSet(getenv("DISPLAY"))) return std::nullopt;
    }
    return noDisplayMessage(program, "");
}

DisplayFailureGuard::DisplayFailureGuard(const char* program)
{
    // The state is filled before the handler is installed, as holdOrFail may be called from that
    // moment on.
    GuardState& state = guardState();
    state.program = program;
    state.held.clear();
    state.active = true;
    state.previous = qInstallMessageHandler(holdOrFail);
}

// Leaving the scope without calling release() still puts the former handler back.
DisplayFailureGuard::~DisplayFailureGuard()
{
    release();
}

void DisplayFailureGuard::release()
{
    GuardState& state = guardState();
    // Makes a second call harmless, as the destructor runs after an explicit release().
    if (!state.active) return;
    state.active = false;
    // The former handler must be back before the replay: qt_message_output calls the installed
    // one, and holdOrFail would append to `held` while the loop walks it.
    qInstallMessageHandler(state.previous);
    for (const HeldMessage& message : state.held) {
        const QMessageLogContext context(message.file.c_str(), message.line,
                                         message.function.c_str(), message.category.c_str());
        qt_message_output(message.type, context, message.text);
    }
    state.held.clear();
}

}  // namespace velmora
