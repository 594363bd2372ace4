// SPDX-License-Identifier: MIT
// The window program before any window: --help, --version, wrong use, and the French message with
// status 1 (never an abort) when no display can be used.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "faces/qt/commandline.h"
#include "tests/process.h"
#include "velmora/version.h"

namespace velmora {
namespace {

using test::RunProcess;

constexpr const char* kApp = VELMORA_APP_PATH;

// Sets the display variables for one test and puts them back afterwards; the program run inherits
// them. A value of nullptr unsets the variable.
class Environment {
public:
    // Remembers each variable's old value before changing it, so the destructor can undo exactly
    // the names given.
    explicit Environment(const std::map<std::string, const char*>& values)
    {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name.c_str());
            // The value is copied because a later setenv or unsetenv may invalidate the pointer
            // from getenv. Unset is kept apart from set but empty.
            saved_[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
            if (value != nullptr)
                ::setenv(name.c_str(), value, 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    ~Environment()
    {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// The whole error output expected when no display can be used; the cases differ in the first line
// alone.
std::string NoDisplay(const std::string& firstLine)
{
    return "velmora: " + firstLine + "\n" +
           "Velmora est un programme à fenêtre : lancez-le depuis une session de bureau, ou sur un "
           "écran virtuel :\n  xvfb-run -a " + kApp + "\n" +
           "Pour dessiner un code-barres sans fenêtre : velmora-cli draw -o image.bmp 1 2 3\n";
}

const std::string kNoneNamed =
    "aucun affichage graphique n'est disponible (ni DISPLAY ni WAYLAND_DISPLAY ne sont définis).";

TEST(WindowProgram, VersionAndHelpNeedNoDisplay)
{
    // The object needs a name: a temporary would put the variables back before the program is run.
    const Environment none({{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"QT_QPA_PLATFORM", nullptr}});
    const auto version = RunProcess({kApp, "--version"});
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.out, versionText("velmora"));
    // The comparison above uses the shared versionText, so the first line is also checked against
    // text written out here.
    EXPECT_EQ(version.out.substr(0, version.out.find('\n')), "velmora (Velmora) " + std::string(kVersion));
    EXPECT_EQ(version.err, "");

    for (const char* option : {"-h", "--help"}) {
        const auto help = RunProcess({kApp, option});
        EXPECT_EQ(help.exit_code, 0) << option;
        EXPECT_EQ(help.out.rfind("Utilisation : velmora [OPTION]\n", 0), 0u) << help.out;
        EXPECT_NE(help.out.find("--version"), std::string::npos);
        EXPECT_EQ(help.err, "");
    }
}

struct UsageCase {
    std::vector<std::string> args;
    const char* err;
};

class WindowProgramUsage : public ::testing::TestWithParam<UsageCase> {};

// Runs the program with the case's arguments after its path and compares both outputs whole.
// Status 2 is for wrong use, 1 for a missing display.
TEST_P(WindowProgramUsage, IsRefusedWithStatusTwo)
{
    std::vector<std::string> argv{kApp};
    argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
    const auto result = RunProcess(argv);
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, GetParam().err);
}

// The first argument refused is the one named: "-platform xcb" reports the option and not its
// value. An extra argument is refused even after --help.
INSTANTIATE_TEST_SUITE_P(
    Args, WindowProgramUsage,
    ::testing::Values(
        UsageCase{{"--foo"}, "velmora: option inconnue « --foo »\nEssayez « velmora --help ».\n"},
        UsageCase{{"-platform", "xcb"},
                  "velmora: option inconnue « -platform »\nEssayez « velmora --help ».\n"},
        UsageCase{{"image.bmp"}, "velmora: argument en trop « image.bmp »\nEssayez « velmora --help ».\n"},
        UsageCase{{"--help", "x"}, "velmora: argument en trop « x »\nEssayez « velmora --help ».\n"}));

// In the three variables nullptr means unset and "" means set but empty; both must count as no
// display.
struct DisplayCase {
    const char* name;
    const char* display;
    const char* wayland;
    const char* platform;
    bool caughtBeforeQt;    // the environment alone shows that no window can work
    std::string firstLine;  // of the message when run; empty: a window can be tried
};

class WindowProgramDisplay : public ::testing::TestWithParam<DisplayCase> {};

// Qt's own start would abort with a core dump; the program says why in French and exits with 1.
TEST_P(WindowProgramDisplay, WithoutOneSaysSoInFrenchAndExitsWithOne)
{
    const DisplayCase& c = GetParam();
    // Stands in for the real environment, so displayProblem is tested in this process without
    // changing a variable. Names other than these three read as unset.
    const std::function<const char*(const char*)> getenv = [&c](const char* name) -> const char* {
        const std::string_view variable = name;
        if (variable == "DISPLAY") return c.display;
        if (variable == "WAYLAND_DISPLAY") return c.wayland;
        return variable == "QT_QPA_PLATFORM" ? c.platform : nullptr;
    };
    const auto problem = displayProblem(kApp, getenv);
    // For an unreachable display the variables look usable, so no problem is expected here
    // although the run below must still fail with its message.
    EXPECT_EQ(problem.has_value(), c.caughtBeforeQt);
    if (problem) {
        EXPECT_EQ(*problem, NoDisplay(c.firstLine));
    }
    // Cases without a message stop before the program is started, since with a usable display it
    // could open its window instead of exiting.
    if (c.firstLine.empty()) return;

    // Now the same values go into the real environment, which the program inherits, and stay until
    // the test returns.
    const Environment env(
        {{"DISPLAY", c.display}, {"WAYLAND_DISPLAY", c.wayland}, {"QT_QPA_PLATFORM", c.platform}});
    const auto result = RunProcess({kApp});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, NoDisplay(c.firstLine));
}

const std::string kUnreachable = "impossible d'ouvrir l'affichage graphique « :4242 ».";

// With xcb asked for, a Wayland display does not help and DISPLAY is still needed. In a list such
// as "xcb;offscreen" one platform that needs no display is enough to go on.
INSTANTIATE_TEST_SUITE_P(
    Environments, WindowProgramDisplay,
    ::testing::Values(
        DisplayCase{"nothing set", nullptr, nullptr, nullptr, true, kNoneNamed},
        DisplayCase{"empty values", "", "", "", true, kNoneNamed},
        DisplayCase{"xcb without DISPLAY", nullptr, "wayland-0", "xcb", true, kNoneNamed},
        DisplayCase{"unreachable X display", ":4242", nullptr, nullptr, false, kUnreachable},
        DisplayCase{"unreachable, xcb asked", ":4242", nullptr, "xcb:nograb", false, kUnreachable},
        DisplayCase{"X11 named", ":0", nullptr, nullptr, false, ""},
        DisplayCase{"Wayland named", nullptr, "wayland-0", nullptr, false, ""},
        DisplayCase{"offscreen needs none", nullptr, nullptr, "offscreen", false, ""},
        DisplayCase{"a list with one that works", nullptr, nullptr, "xcb;offscreen", false, ""}),
    [](const ::testing::TestParamInfo<DisplayCase>& tested) {
        // GoogleTest accepts letters, digits and underscores in these names, so "nothing set"
        // becomes "nothing_set". The cast matters because isalnum is undefined for negative char
        // values.
        std::string name;
        for (const char ch : std::string(tested.param.name))
            name += std::isalnum(static_cast<unsigned char>(ch)) != 0 ? ch : '_';
        return name;
    });

}  // namespace
}  // namespace velmora
