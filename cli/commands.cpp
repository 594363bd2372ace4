/*
 * Turns a command line into one command call and an exit status. Run picks the command from the
 * first argument and hands it the rest; pattern and draw share one argument parser, then build the
 * bars from the three texts, which one prints as numbers and the other encodes as a BMP. Usage
 * mistakes are answered on the spot with status 2, while an Exception or a lack of memory travels
 * up to Run, which prints a message and returns status 1.
 */
#include "cli/commands.h"

#include <unistd.h>

#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "barcode/drawing.h"
#include "barcode/errors.h"
#include "barcode/numberentry.h"
#include "cli/batch.h"
#include "cli/decode.h"
#include "cli/output.h"
#include "export/bmpencoder.h"
#include "export/filesaver.h"

namespace velmora::cli {
namespace {

// PrintUsage writes this as it stands, so the options and defaults named here must be kept in step
// with the parsers and with RunDraw's velmora.bmp.
constexpr std::string_view kUsage =
    "Usage :\n"
    "  velmora-cli pattern [--] GAUCHE MILIEU DROITE\n"
    "  velmora-cli draw [-o FICHIER] [--] GAUCHE MILIEU DROITE\n"
    "  velmora-cli batch [-d DOSSIER] [-j N] [--force] [--dry-run] [--json] [FICHIER | -]\n"
    "  velmora-cli decode [--bars] [--json] FICHIER...\n"
    "  velmora-cli -h | --help\n"
    "\n"
    "GAUCHE, MILIEU et DROITE sont les textes des cases « nombre 1 », « nombre 2 » et\n"
    "« nombre 3 » de la fenêtre, lus exactement comme elle les lit (espaces compris) :\n"
    "entier décimal signé sur 32 bits, ou hexadécimal précédé de $, x, X, 0x ou 0X.\n"
    "\n"
    "  pattern   écrit les 25 valeurs des barres, séparées par des espaces.\n"
    "  draw      enregistre l'image du code-barres en fichier BMP (par défaut velmora.bmp ;\n"
    "            « -o - » l'écrit sur la sortie standard). Un fichier existant est remplacé\n"
    "            sans jamais être perdu : il garde son contenu si l'écriture échoue.\n"
    "  batch     une image par ligne d'un fichier CSV (l'entrée standard pour « - » ou sans\n"
    "            fichier) : GAUCHE, MILIEU, DROITE et un NOM facultatif, séparés par des\n"
    "            tabulations, des « ; » ou des « , ». Sans NOM, l'image s'appelle\n"
    "            G_M_D.bmp d'après les trois nombres. Un fichier existant n'est jamais\n"
    "            remplacé sans --force. Les erreurs citent leur ligne ; les autres lignes\n"
    "            sont quand même écrites.\n"
    "  decode    lit des fichiers BMP de code-barres (« - » : l'entrée standard) et écrit\n"
    "            les trois nombres qu'ils montrent.\n"
    "\n"
    "Options :\n"
    "  -o, --output FICHIER   fichier à écrire (draw)\n"
    "  -d, --dir DOSSIER      dossier des images (batch ; créé s'il manque, par défaut .)\n"
    "  -j, --jobs N           nombre de fils d'exécution (batch ; par défaut un par processeur)\n"
    "  --force                remplace les fichiers existants (batch)\n"
    "  --dry-run              vérifie et liste les fichiers sans rien écrire (batch)\n"
    "  --json                 un objet JSON par ligne ou par fichier sur la sortie standard\n"
    "  --bars                 ajoute les 25 barres, N étroite et W large (decode)\n"
    "  -h, --help             affiche cette aide\n"
    "  --                     tout ce qui suit est un texte, même s'il commence par -\n"
    "\n"
    "Code de sortie : 0 réussi, 1 texte refusé ou enregistrement impossible (batch : une\n"
    "ligne au moins en erreur ; decode : un fichier au moins illisible), 2 mauvais usage ou\n"
    "entrée illisible.\n";

// Writes to standard error only, so a script reading standard output gets no usage text mixed in.
// The status is for the caller to return; ParseArgs drops it, as its own callers return
// kExitUsage.
int UsageError(std::string_view problem)
{
    WriteTextTo(STDERR_FILENO, "velmora-cli : " + std::string(problem) + "\n\n");
    PrintUsage(STDERR_FILENO);
    return kExitUsage;
}

// The arguments of pattern or draw: the texts and the value of -o/--output (when allowed).
struct ParsedArgs {
    // The views point into the argument strings, which must outlive this struct.
    std::vector<std::string_view> texts;
    std::string_view output;
    // Tells an empty name given with --output= from no name at all, which selects the default
    // file.
    bool has_output = false;
    bool help = false;
};

// Returns false, after printing usage to standard error, on a malformed call.
bool ParseArgs(Args args, bool accepts_output, ParsedArgs& parsed)
{
    bool only_texts = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Tested first, so that after -- even a second --, -h or -o is taken as a text.
        if (only_texts) {
            parsed.texts.push_back(arg);
        } else if (arg == "--") {
            only_texts = true;
        } else if (arg == "-h" || arg == "--help") {
            parsed.help = true;
        } else if (accepts_output && (arg == "-o" || arg == "--output")) {
            if (i + 1 == args.size()) {
                UsageError("l'option " + std::string(arg) + " attend un nom de fichier");
                return false;
            }
            // The next argument is taken whatever it looks like, so "-o --" names a file; if the
            // option is repeated, the last value wins.
            parsed.output = args[++i];
            parsed.has_output = true;
        } else if (accepts_output && arg.starts_with("--output=")) {
            // "--output=" has 9 characters, so --output=a.bmp leaves a.bmp.
            parsed.output = arg.substr(9);
            parsed.has_output = true;
        } else {
            // Unknown options land here and count as texts: -5 must pass without --, and pattern
            // takes -o as a text.
            parsed.texts.push_back(arg);
        }
    }
    // A call for help needs no texts; otherwise RunPattern and RunDraw rely on exactly three when
    // they index them.
    if (!parsed.help && parsed.texts.size() != 3) {
        UsageError("il faut exactement trois textes : GAUCHE MILIEU DROITE (" +
                   std::to_string(parsed.texts.size()) + " donnés)");
        return false;
    }
    return true;
}

}  // namespace

void PrintUsage(int fd)
{
    WriteTextTo(fd, kUsage);
}

int RunPattern(Args args)
{
    ParsedArgs parsed;
    if (!ParseArgs(args, false, parsed))
        return kExitUsage;
    if (parsed.help) {
        PrintUsage(STDOUT_FILENO);
        return kExitOk;
    }
    const BarPattern pattern = BuildBarPattern(parsed.texts[0], parsed.texts[1], parsed.texts[2]);
    std::string line;
    for (std::int32_t value : pattern) {
        // The line is empty only before the first value, so the values 1, 2, 3 give "1 2 3" with
        // no space at either end.
        if (!line.empty())
            line += ' ';
        line += std::to_string(value);
    }
    line += '\n';
    return WriteTextTo(STDOUT_FILENO, line) ? kExitOk : kExitFailed;
}

int RunDraw(Args args)
{
    ParsedArgs parsed;
    if (!ParseArgs(args, true, parsed))
        return kExitUsage;
    if (parsed.help) {
        PrintUsage(STDOUT_FILENO);
        return kExitOk;
    }
    const BarPattern pattern = BuildBarPattern(parsed.texts[0], parsed.texts[1], parsed.texts[2]);
    // The image is complete in memory before anything is written, so a failure up to here leaves
    // an existing file untouched.
    const std::vector<std::uint8_t> file = EncodeBmp(DrawPicture(pattern));
    const std::string output = parsed.has_output ? std::string(parsed.output) : "velmora.bmp";
    if (output == "-") {
        // Thrown rather than returned, so that Run prints the message and gives status 1.
        if (!WriteAll(STDOUT_FILENO, file))
            throw EWriteError("Erreur d'écriture dans le flux");
        return kExitOk;
    }
    SaveBytes(output, file);
    return kExitOk;
}

int Run(int argc, char** argv)
{
    const Args all(argv, static_cast<std::size_t>(argc));
    // The first entry is not a command; this test also keeps all[1] and subspan(2) within range.
    if (all.size() < 2)
        return UsageError("commande manquante");
    const std::string_view command = all[1];
    // For "velmora-cli pattern 1 2 3", argc is 5 and rest holds the three texts.
    const Args rest = all.subspan(2);
    try {
        if (command == "-h" || command == "--help") {
            PrintUsage(STDOUT_FILENO);
            return kExitOk;
        }
        if (command == "pattern")
            return RunPattern(rest);
        if (command == "draw")
            return RunDraw(rest);
        if (command == "batch")
            return RunBatch(rest);
        if (command == "decode")
            return RunDecode(rest);
        return UsageError("commande inconnue : " + std::string(command));
    } catch (const Exception& error) {
        PrintError(error.Message());
    } catch (const std::bad_alloc&) {
        PrintError("Mémoire insuffisante");
    }
    // Reached only from the two handlers, after their message.
    return kExitFailed;
}

}  // namespace velmora::cli
