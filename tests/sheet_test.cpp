// SPDX-License-Identifier: MIT
// velmora-cli sheet and templates as whole programs: the document written is the sheet writer's
// for the lines and options given, bad lines and bad options are said exactly and leave no sheet,
// an old file survives every failure, templates come from built-ins, files and folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/labels/sheetwriter.h"
#include "engine/labels/templatecatalogue.h"
#include "tests/picture_oracle.h"
#include "tests/process.h"
#include "tests/tempfolder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using test::ProcessResult;
using Numbers = std::array<std::int32_t, 3>;

// Runs the command line program as a child process in a temporary folder and checks its status,
// its messages and the file left behind. The SheetCommand fixture owns that folder; its
// constructor points the XDG variables into it through SetVariable, which replaces existing
// values, and this has to come before Run, because the child takes its environment from the test
// process. Expected makes the same document inside the test with the engine's own classes, so
// whole documents are compared instead of looking into the PDF.
void SetVariable(const char* name, const std::string& value)
{
#ifdef _WIN32
    ::_putenv_s(name, value.c_str());
#else
    ::setenv(name, value.c_str(), 1);
#endif
}

// The document the engine writes for these lines: what the command must write.
std::string Expected(const std::string& template_name, const SheetOptions& options,
                     const std::vector<Numbers>& lines, bool border = false)
{
    const LabelTemplate label = TemplateCatalogue().Find(template_name);
    const SheetLayout layout(label, options);
    StringSink sink;
    SheetWriter writer(sink, layout, {.border = border});
    for (const Numbers& numbers : lines)
        writer.Add(numbers);
    // The text is taken after Finish, since the document is not complete before it.
    writer.Finish();
    return sink.text;
}

class SheetCommand : public ::testing::Test {
protected:
    SheetCommand()
    {
        // No template folder but the test's own: the lists below are exact.
        SetVariable("XDG_DATA_HOME", folder_ / "data");
        // Nothing in these tests writes under data, so the templates listed are the built-ins
        // until a test adds some under config or sets a variable again.
        SetVariable("XDG_DATA_DIRS", folder_ / "data");
        SetVariable("XDG_CONFIG_HOME", folder_ / "config");
    }
    ProcessResult Run(const std::string& command, std::vector<std::string> args,
                      const std::string& input = {})
    {
        // args is a copy, so putting the program and the command in front does not touch the
        // caller's list. The bare names used in the tests, such as liste.csv and a.pdf, rely on
        // the program running in the temporary folder.
        args.insert(args.begin(), {VELMORA_CLI_PATH, command});
        return test::RunProcess(args, input, folder_.Path());
    }
    std::string Read(const std::string& name) const
    {
        // The bytes go over by count, not up to the first zero byte, so a binary PDF compares
        // whole.
        const std::vector<std::uint8_t> bytes = test::ReadFileBytes(folder_ / name);
        return {bytes.begin(), bytes.end()};
    }
    bool Exists(const std::string& name) const { return fs::exists(folder_ / name); }

    // Members are built before the constructor's body runs, so the folder is there when the
    // variables are set from it.
    test::TempFolder folder_;
};

TEST_F(SheetCommand, WritesTheSheetOfEveryLine)
{
    // The heading and the comment line have to be passed over without counting as labels or
    // errors: the 23 lines of numbers give 23 labels below.
    std::string input = "Nombre 1;Nombre 2;Nombre 3;Nom\n# une ligne de commentaire\n";
    std::vector<Numbers> lines;
    for (int i = 0; i < 23; ++i) {
        // The third number runs from 0 down to -22198, so negative values take part as well.
        lines.push_back({i, 255 - i, -i * 1009});
        input += std::to_string(i) + ";" + std::to_string(255 - i) + ";" +
                 std::to_string(-i * 1009) + ";nom" + std::to_string(i) + "\n";
    }
    folder_.Write("liste.csv", input);
    // Starting at label 3 of 21, the first sheet takes 19 labels and the other 4 go to a second,
    // hence the 2 sheets in the message.
    const ProcessResult result = Run("sheet", {"liste.csv", "--start", "3", "--offset", "0.5,-1.25",
                                               "--dpi", "300", "--text", "--border", "-o", "a.pdf"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    // The summary goes to standard error, so that with "-o -" the standard output holds the
    // document alone.
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "velmora-cli: 23 étiquettes sur 2 feuilles Velmora A4-3x7 dans a.pdf\n");
    // A comparison inside EXPECT_TRUE, since EXPECT_EQ would print both documents on a mismatch.
    // The options repeat the command line above and must change with it.
    EXPECT_TRUE(Read("a.pdf") ==
                Expected("Velmora A4-3x7",
                         {.dpi = 300, .start = 3, .offset_x_mm = 0.5, .offset_y_mm = -1.25, .text = true},
                         lines, true));

    // Standard input to standard output, defaults: 600 dpi, the first label, no text.
    const ProcessResult piped = Run("sheet", {"--template", "velmora  letter-3X10", "-o", "-"}, input);
    EXPECT_EQ(piped.exit_code, 0) << piped.err;
    // Typed with two spaces, a small v and l and a capital X, the name still finds its template.
    // All 23 labels fit on one sheet of 30.
    EXPECT_TRUE(piped.out == Expected("Velmora Letter-3x10", {}, lines));
    EXPECT_EQ(piped.err, "velmora-cli: 23 étiquettes sur 1 feuille Velmora Letter-3x10 dans la sortie "
                         "standard\n");

    // Without -o: the default file in the current folder.
    EXPECT_EQ(Run("sheet", {"liste.csv"}).exit_code, 0);
    EXPECT_TRUE(Read("etiquettes.pdf") == Expected("Velmora A4-3x7", {}, lines));
}

TEST_F(SheetCommand, ABadLineWritesNoSheetUnlessSkipped)
{
    // An earlier file under the output name shows whether a failed run replaces or empties it.
    folder_.Write("a.pdf", std::string("ancien"));
    const std::string input = "1,2,3\nx,2,3\n4,5\n6,7,8\n";
    const std::string errors = "velmora-cli: ligne 2 : 'x' n'est pas une valeur entière correcte.\n"
                               "velmora-cli: ligne 3 : 3 ou 4 champs attendus (GAUCHE, MILIEU, "
                               "DROITE et NOM facultatif), 2 trouvés.\n";
    // The same holds for standard output: no part of the document may appear there once a line is
    // bad, so the lines have to be checked before anything is written.
    for (const std::string output : {"a.pdf", "-"}) {
        const ProcessResult result = Run("sheet", {"-o", output}, input);
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, errors + "velmora-cli: aucune planche écrite : 2 lignes en erreur "
                                       "(--skip-errors imprime les autres)\n");
    }
    EXPECT_EQ(Read("a.pdf"), "ancien");
    // One entry in the folder, a.pdf itself: no temporary or half-written file may stay behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_.Path()), fs::directory_iterator()), 1);

    const ProcessResult skipped = Run("sheet", {"-o", "a.pdf", "--skip-errors"}, input);
    // The sheet is written, yet the status is 1, so a script can tell that lines were left out.
    EXPECT_EQ(skipped.exit_code, 1);
    EXPECT_EQ(skipped.err, errors + "velmora-cli: 2 étiquettes sur 1 feuille Velmora A4-3x7 dans "
                                    "a.pdf, 2 lignes en erreur passées\n");
    EXPECT_TRUE(Read("a.pdf") == Expected("Velmora A4-3x7", {}, {{1, 2, 3}, {6, 7, 8}}));

    // Nothing but errors or nothing at all: nothing to print, the old file stays.
    folder_.Write("a.pdf", std::string("ancien"));
    // The first text has no bad line and still ends with status 1: a sheet without labels counts
    // as a failure by itself.
    for (const std::string& nothing : {std::string("# rien\n"), std::string("x,1,1\n")}) {
        const ProcessResult result = Run("sheet", {"-o", "a.pdf", "--skip-errors"}, nothing);
        EXPECT_EQ(result.exit_code, 1);
        // Searched for instead of matched whole, because the second text has its bad line reported
        // as well.
        EXPECT_NE(result.err.find("velmora-cli: aucune étiquette à imprimer.\n"), std::string::npos)
            << result.err;
        EXPECT_EQ(Read("a.pdf"), "ancien");
    }
}

// Every wrong option, template or output: its exact message and status, and the old file kept.
TEST_F(SheetCommand, RefusesWithExactMessages)
{
    folder_.Write("a.pdf", std::string("ancien"));
    folder_.Write("liste.csv", std::string("1,2,3\n"));
    // Closes the messages about wrong options; failures that come from a template, a file or the
    // layout do without it.
    const std::string try_help = "Essayez « velmora-cli sheet --help ».\n";
    // Stops at the opening quote, so that a case adds the value exactly as it was typed.
    const std::string offset = "velmora-cli: l'option --offset attend deux nombres de millimètres "
                               "X,Y de -20 à 20 (par exemple 0.5,-1) (reçu : « ";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    // Status 2 marks wrong usage and input or templates that cannot be found or read; 1 marks well
    // formed values that do not fit and a sheet that cannot be created. So --start 0 gives 2,
    // while --start 22 lies within 1 to 10000 and gives 1, being refused against the 21 labels of
    // the default template.
    const Case cases[] = {
        {{"--offset", "20.5,0"}, 2, offset + "20.5,0 »)\n" + try_help},
        {{"--offset", "1"}, 2, offset + "1 »)\n" + try_help},
        {{"--offset", "1,2,3"}, 2, offset + "1,2,3 »)\n" + try_help},
        {{"--offset", "1;2"}, 2, offset + "1;2 »)\n" + try_help},
        {{"--offset", "nan,0"}, 2, offset + "nan,0 »)\n" + try_help},
        {{"--start", "0"}, 2,
         "velmora-cli: l'option --start attend un nombre de 1 à 10000 (reçu : « 0 »)\n" + try_help},
        {{"--dpi", "2401"}, 2,
         "velmora-cli: l'option --dpi attend un nombre de 1 à 2400 (reçu : « 2401 »)\n" + try_help},
        {{"liste.csv", "autre.csv"}, 2,
         "velmora-cli: un seul fichier d'entrée à la fois\n" + try_help},
        {{"--start", "22"}, 1, "velmora-cli: première étiquette 22 hors de la feuille (1 à 21)\n"},
        {{"--template", "Velmora Rouleau-62x29", "--dpi", "100"}, 1,
         "velmora-cli: étiquette trop petite pour le code : 62 × 29 mm, il faut au moins 74,1 × "
         "38,6 mm à 100 ppp.\n"},
        {{"--template", "Velmora A4-3x8"}, 2,
         "velmora-cli: modèle d'étiquettes inconnu : « Velmora A4-3x8 ».\n"
         "velmora-cli: modèles proches : « Velmora A4-3x7 »\n"
         "Essayez « velmora-cli templates » pour la liste des modèles.\n"},
        {{"--template", "absent.xml"}, 2,
         "velmora-cli: Impossible de lire le fichier de modèles absent.xml : fichier introuvable.\n"},
        {{"--template", "./liste.csv"}, 2,
         "velmora-cli: ./liste.csv : XML incorrect, ligne 1 : texte avant l'élément racine.\n"},
        {{"-o", "absent/a.pdf"}, 1,
         "velmora-cli: Impossible de créer le fichier absent/a.pdf : dossier introuvable.\n"},
        {{"absent.csv"}, 2,
         "velmora-cli: Impossible de lire le fichier absent.csv : fichier introuvable.\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // Each case writes a.pdf from liste.csv unless it says otherwise.
        if (std::find(args.begin(), args.end(), "-o") == args.end())
            args.insert(args.end(), {"-o", "a.pdf"});
        // Looks at the first argument alone: absent.csv stands as the input itself, while
        // "--template ./liste.csv" starts with an option and still gets liste.csv as its input.
        if (args.front().find(".csv") == std::string::npos)
            args.push_back("liste.csv");
        const ProcessResult result = Run("sheet", args);
        EXPECT_EQ(result.exit_code, c.status) << c.args.front() << " " << c.args.back();
        EXPECT_EQ(result.err, c.err);
        // The old file is written once before the loop, so it has to survive the whole series of
        // failures.
        EXPECT_EQ(Read("a.pdf"), "ancien");
    }
}

// Three entries, two of them usable. Maison B-2x4 is a grid of 2 by 4, so 8 labels, the last
// ending at 10 + 100 + 90 = 200 mm across and 20 + 3 x 65 + 60 = 275 mm down, inside the 210 by
// 297 mm page. Maison C-1 has no layout of its own and takes that of B-2x4 through equiv. Maison
// Rond is round, a shape the program refuses.
constexpr const char* kTwoTemplates =
    "<?xml version=\"1.0\"?>\n<Glabels-templates>\n"
    "<Template brand=\"Maison\" part=\"B-2x4\" size=\"A4\" description=\"Boîtes\">"
    "<Label-rectangle width=\"90mm\" height=\"60mm\"><Layout nx=\"2\" ny=\"4\" x0=\"10mm\" "
    "y0=\"20mm\" dx=\"100mm\" dy=\"65mm\"/></Label-rectangle></Template>\n"
    "<Template brand=\"Maison\" part=\"C-1\" equiv=\"B-2x4\"/>\n"
    "<Template brand=\"Maison\" part=\"Rond\" size=\"A4\"><Label-round radius=\"20mm\">"
    "<Layout nx=\"1\" ny=\"1\" x0=\"0\" y0=\"0\" dx=\"0\" dy=\"0\"/></Label-round></Template>\n"
    "</Glabels-templates>\n";

TEST_F(SheetCommand, TemplatesFromFilesAndFolders)
{
    folder_.Write("liste.csv", std::string("1,2,3\n"));
    folder_.Write("maison.xml", std::string(kTwoTemplates));

    // A file by path: one of its templates by name, equivalents followed.
    ProcessResult result = Run("sheet", {"--template", "maison.xml#maison c-1", "liste.csv"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    // The message gives the name as the template file spells it, not as typed after the #.
    EXPECT_EQ(result.err, "velmora-cli: 1 étiquette sur 1 feuille Maison C-1 dans etiquettes.pdf\n");
    result = Run("sheet", {"--template", "maison.xml", "liste.csv"});
    EXPECT_EQ(result.exit_code, 1);
    // The round template is counted and named here although it cannot be used; the reason for
    // refusing it comes when it is chosen, as in the next run.
    EXPECT_EQ(result.err, "velmora-cli: le fichier maison.xml contient 3 modèles (Maison B-2x4, "
                          "Maison C-1, Maison Rond) : choisissez-en un avec « maison.xml#NOM ».\n");
    result = Run("sheet", {"--template", "maison.xml#Maison Rond", "liste.csv"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "velmora-cli: modèle « Maison Rond » inutilisable : étiquettes rondes : "
                          "seules les étiquettes rectangulaires sont prises en charge.\n");

#ifndef _WIN32
    // The user's folder, then the system's folders: listed and found by name.
    fs::create_directories(folder_ / "config/libglabels/templates");
    // The same templates under the folder that XDG_CONFIG_HOME leads to, now with the extension
    // .template; from here on a name finds them without a path.
    folder_.Write("config/libglabels/templates/maison.template", std::string(kTwoTemplates));
    result = Run("templates", {"maison"});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, "Maison B-2x4 : 8 étiquettes de 90 × 60 mm, page de 210 × 297 mm\n"
                          "Maison C-1 : 8 étiquettes de 90 × 60 mm, page de 210 × 297 mm\n");
    // The refused template is counted but left out of the list, and the status is 0 all the same.
    EXPECT_EQ(result.err, "velmora-cli: 2 modèles utilisables, 1 refusé (--all les montre)\n");
    // The filter takes no account of case, so ROND finds Maison Rond, and --all brings in the
    // refused ones with their reason.
    result = Run("templates", {"--all", "ROND"});
    EXPECT_EQ(result.out, "Maison Rond : refusé, étiquettes rondes : seules les étiquettes "
                          "rectangulaires sont prises en charge\n");
    result = Run("sheet", {"--template", "Maison C-1", "liste.csv", "-o", "m.pdf"});
    EXPECT_EQ(result.exit_code, 0) << result.err;
    result = Run("templates", {"introuvable"});
    // A filter that matches nothing is a failure, not an empty list with status 0.
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err, "velmora-cli: aucun modèle ne contient « introuvable »\n");
#endif

    // The built-ins, always there.
    result = Run("templates", {"velmora"});
    EXPECT_EQ(result.exit_code, 0);
    // Sizes come out in millimetres with a decimal comma, for Letter paper too: 215,9 by 279,4.
    EXPECT_EQ(result.out,
              "Velmora A4-3x7 : 21 étiquettes de 63,5 × 38,1 mm, page de 210 × 297 mm\n"
              "Velmora Letter-3x10 : 30 étiquettes de 66,7 × 25,4 mm, page de 215,9 × 279,4 mm\n"
              "Velmora Rouleau-62x29 : 1 étiquette de 62 × 29 mm, page de 62 × 29 mm\n");
}

#ifndef _WIN32
// Every template of Debian's glabels-data is listed, usable with its sizes or refused with a
// reason, and every usable one takes a code or says why not.
TEST_F(SheetCommand, EveryGlabelsDataTemplateIsListedOrRefused)
{
    const fs::path system = "/usr/share/libglabels-3.0/templates";
    // Without the package there is nothing to count, so the test is skipped and not failed.
    if (!fs::exists(system / "paper-sizes.xml"))
        GTEST_SKIP() << "glabels-data absent";
    // Replaces the value set by the fixture, so it has to come before the first Run; the later
    // runs use it too.
    SetVariable("XDG_DATA_DIRS", "/usr/share");
    const ProcessResult result = Run("templates", {"--all"});
    EXPECT_EQ(result.exit_code, 0);
    // The optional s covers a page with one label, and the number classes take a decimal comma.
    // The two patterns are tried in turn below, so a line is counted once.
    const std::regex usable(R"(^(.+) : \d+ étiquettes? de [\d,]+ × [\d,]+ mm, page de [\d,]+ × [\d,]+ mm$)");
    const std::regex refused(R"(^(.+) : refusé, .+$)");
    std::size_t usable_count = 0, refused_count = 0;
    std::string line;
    // Takes one line a turn. The step goes just past the newline, so the loop relies on the output
    // ending with one.
    for (std::size_t at = 0; at < result.out.size(); at = result.out.find('\n', at) + 1) {
        line = result.out.substr(at, result.out.find('\n', at) - at);
        if (std::regex_match(line, usable))
            ++usable_count;
        else if (std::regex_match(line, refused))
            ++refused_count;
        else
            ADD_FAILURE() << line;
    }
    // The sum does not depend on how many templates the program can use, just on how many are
    // installed: supporting a new shape moves templates from one count to the other.
    EXPECT_EQ(usable_count + refused_count, 1756u + 3u);  // and the three built-ins
    // The program's own totals have to agree with the lines counted here.
    EXPECT_EQ(result.err, "velmora-cli: " + std::to_string(usable_count) + " modèles utilisables, " +
                              std::to_string(refused_count) + " refusés\n");
    // The three built-ins are usable, so they come off this count and not off the refused one.
    RecordProperty("usable", static_cast<int>(usable_count - 3));
    RecordProperty("refused", static_cast<int>(refused_count));

    folder_.Write("liste.csv", std::string("1,2,3\n"));
    EXPECT_EQ(Run("sheet", {"--template", "Avery L7160", "liste.csv"}).exit_code, 0);
    const ProcessResult unknown = Run("sheet", {"--template", "Avery L716", "liste.csv"});
    // A name one character short is refused with a proposal; the nearest template is not taken in
    // its place.
    EXPECT_EQ(unknown.exit_code, 2);
    EXPECT_NE(unknown.err.find("velmora-cli: modèles proches : « Avery L7160 »"), std::string::npos)
        << unknown.err;
}
#endif

}  // namespace
}  // namespace velmora
