// SPDX-License-Identifier: MIT
// velmora-cli batch as a whole program: files, messages, exit statuses, and a run killed midway.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/barcode/drawing.h"
#include "engine/barcode/numberentry.h"
#include "engine/codec/bmpencoder.h"
#include "tests/picture_oracle.h"
#include "tests/process.h"
#include "tests/tempfolder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using test::ProcessResult;
using Bytes = std::vector<std::uint8_t>;

// Runs velmora-cli batch as a child process and checks its exit status, its messages word for word
// and the files it leaves. Pictures are compared byte for byte with those Expected makes inside
// the test program. Most tests go through the Batch fixture and wait for the end of the run; the
// interruption tests fork the program themselves, since they must signal it while it works, and
// the full-disk test gives it a small file system of its own.
Bytes Expected(int left, int middle, int right)
{
    return EncodeBmp(DrawPicture(CodeNumbers(left, middle, right)));
}

// Gives the paths of files and folders below `folder`, relative to it, so two output trees can be
// compared wherever they lie. A missing folder throws, which fails the test.
std::set<std::string> Entries(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.insert(fs::relative(entry.path(), folder).string());
    return names;
}

// Each test gets a fresh temporary folder. Run starts the program there unless `cwd` says
// otherwise, while Read looks names up from that folder whatever `cwd` was.
class Batch : public ::testing::Test {
protected:
    ProcessResult Run(std::vector<std::string> args, const std::string& input = {},
                      const std::string& cwd = {})
    {
        // Put in front, so a test passes only what follows "batch".
        args.insert(args.begin(), {VELMORA_CLI_PATH, "batch"});
        return test::RunProcess(args, input, cwd.empty() ? folder_.Path() : cwd);
    }
    Bytes Read(const std::string& name) const { return test::ReadFileBytes(folder_ / name); }

    test::TempFolder folder_;
};

TEST_F(Batch, WritesEachLineAsTheDrawCommandDoes)
{
    // One input with the leniencies together: a byte-order mark, a header line, a comment, a blank
    // line, CRLF ends, quoted fields and a last line without an end. None of the skipped lines
    // counts as a picture or an error, hence 3 and 0 in the summary.
    const std::string input = "\xEF\xBB\xBF"
                              "Nombre 1;Nombre 2;Nombre 3;Nom\r\n"
                              "# trois images\r\n"
                              "1;2;3\r\n"
                              "\r\n"
                              "$FF; 0;x10;sub/nom\r\n"
                              "\"7\";\"8\";\"9\";\"avec espace.bin\"";
    const ProcessResult result = Run({"-d", "out", "-"}, input);
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "velmora-cli: 3 images écrites, 0 ligne en erreur\n");
    EXPECT_EQ(Read("out/1_2_3.bmp"), Expected(1, 2, 3));
    // $FF is 255, " 0" is 0 and x10 is 16. A name without an extension gets .bmp and its folder is
    // created; "avec espace.bin" keeps its own extension but still holds a BMP.
    EXPECT_EQ(Read("out/sub/nom.bmp"), Expected(255, 0, 16));
    EXPECT_EQ(Read("out/avec espace.bin"), Expected(7, 8, 9));
    EXPECT_EQ(Entries(folder_ / "out"),
              (std::set<std::string>{"1_2_3.bmp", "sub", "sub/nom.bmp", "avec espace.bin"}));
}

TEST_F(Batch, ReportsEveryFailedLineInOrderAndWritesTheOthers)
{
    folder_.Write("in.csv",
                  "1,2,3\n"
                  "abc,5,9x\n"
                  "5,5,\n"
                  "1,2\n"
                  "1,2,3,4,5\n"
                  "01,2,3\n"
                  "4,5,6,../x\n"
                  "4,5,6,/tmp/x\n"
                  "\"4,5,6\n"
                  "4,5,6,dossier/\n"
                  "7 ,8,9\n"
                  " 4,5,6\n"
                  "2147483648,0,0\n");
    const ProcessResult result = Run({"in.csv", "-d", "out"});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              "velmora-cli: ligne 2 : '9x' n'est pas une valeur entière correcte.\n"
              "velmora-cli: ligne 3 : '' n'est pas une valeur entière correcte.\n"
              "velmora-cli: ligne 4 : 3 ou 4 champs attendus (GAUCHE, MILIEU, DROITE et NOM facultatif), 2 "
              "trouvés.\n"
              "velmora-cli: ligne 5 : 3 ou 4 champs attendus (GAUCHE, MILIEU, DROITE et NOM facultatif), 5 "
              "trouvés.\n"
              "velmora-cli: ligne 6 : Le fichier out/1_2_3.bmp est déjà celui de la ligne 1.\n"
              "velmora-cli: ligne 7 : Le nom « ../x.bmp » contient « .. » ; il doit rester dans le dossier "
              "out.\n"
              "velmora-cli: ligne 8 : Le nom « /tmp/x.bmp » est un chemin absolu ; il doit rester dans le "
              "dossier out.\n"
              "velmora-cli: ligne 9 : guillemet non fermé.\n"
              "velmora-cli: ligne 10 : Le nom « dossier/ » ne désigne pas un fichier.\n"
              "velmora-cli: ligne 11 : '7 ' n'est pas une valeur entière correcte.\n"
              "velmora-cli: ligne 13 : '2147483648' n'est pas une valeur entière correcte.\n"
              "velmora-cli: 2 images écrites, 11 lignes en erreur\n");
    EXPECT_EQ(Entries(folder_ / "out"), (std::set<std::string>{"1_2_3.bmp", "4_5_6.bmp"}));
    EXPECT_EQ(Read("out/4_5_6.bmp"), Expected(4, 5, 6));
}

TEST_F(Batch, NeverReplacesAFileWithoutForce)
{
    fs::create_directory(folder_ / "out");
    // Text that is no picture, so that both an untouched file and a replaced one can be told by
    // their bytes.
    folder_.Write("out/1_2_3.bmp", "ancien");
    ProcessResult result = Run({"-d", "out"}, "1,2,3\n");
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err,
              "velmora-cli: ligne 1 : Le fichier out/1_2_3.bmp existe déjà.\nvelmora-cli: 0 image écrite, 1 ligne en "
              "erreur\n");
    EXPECT_EQ(Read("out/1_2_3.bmp"), Bytes({'a', 'n', 'c', 'i', 'e', 'n'}));

    // Also covers the option glued to its value, -dout, and input read from standard input without
    // naming "-".
    result = Run({"--force", "-dout"}, "1,2,3\n");
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "velmora-cli: 1 image écrite, 0 ligne en erreur\n");
    EXPECT_EQ(Read("out/1_2_3.bmp"), Expected(1, 2, 3));
}

TEST_F(Batch, NamesCannotLeaveTheFolderThroughLinks)
{
    fs::create_directories(folder_ / "out/sub");
    fs::create_directory(folder_ / "outside");
    // A link's relative target counts from the folder that holds the link, so ../outside, seen
    // from out, is the folder beside it.
    fs::create_directory_symlink("../outside", folder_ / "out/esc");
    // The target does not exist yet: writing through this link would create a file outside.
    fs::create_symlink("../outside/new.bmp", folder_ / "out/dangling.bmp");
    // This link stays inside out, so it must be followed: inner/b ends up as out/sub/b.bmp.
    fs::create_directory_symlink("sub", folder_ / "out/inner");
    fs::create_symlink("loop2.bmp", folder_ / "out/loop1.bmp");
    fs::create_symlink("loop1.bmp", folder_ / "out/loop2.bmp");
    const ProcessResult result = Run(
        {"--dir=out", "--force"}, "1,2,3,esc/a\n1,2,3,dangling.bmp\n1,2,3,inner/b\n1,2,3,loop1.bmp\n");
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err,
              "velmora-cli: ligne 1 : Le nom « esc/a.bmp » mène hors du dossier out par un lien symbolique.\n"
              "velmora-cli: ligne 2 : Le nom « dangling.bmp » mène hors du dossier out par un lien "
              "symbolique.\n"
              "velmora-cli: ligne 4 : Impossible de créer le fichier out/loop1.bmp : trop de liens symboliques.\n"
              "velmora-cli: 1 image écrite, 3 lignes en erreur\n");
    EXPECT_TRUE(fs::is_empty(folder_ / "outside"));
    EXPECT_EQ(Read("out/sub/b.bmp"), Expected(1, 2, 3));
}

TEST_F(Batch, GivesTheSameFilesAndMessagesWhateverTheThreadCount)
{
    std::string input;
    for (int i = 0; i < 300; ++i) {
        if (i % 7 == 3)
            input += std::to_string(i) + "z,1,2\n";
        else if (i % 11 == 5)
            input += "9,9,9,double\n";  // every such line after the first names the same file
        else
            input += std::to_string(i % 256) + "," + std::to_string(i / 256) + ",42\n";
    }
    // Separate working folders with the same relative name "out" keep the paths in the messages
    // identical, so the outputs can be compared whole.
    fs::create_directories(folder_ / "one");
    fs::create_directories(folder_ / "many");
    const ProcessResult one = Run({"-j", "1", "--json", "-d", "out"}, input, folder_ / "one");
    const ProcessResult many = Run({"--jobs=7", "--json", "-d", "out"}, input, folder_ / "many");
    EXPECT_EQ(one.exit_code, 1);
    EXPECT_EQ(many.exit_code, one.exit_code);
    EXPECT_EQ(many.out, one.out);
    EXPECT_EQ(many.err, one.err);
    ASSERT_EQ(Entries(folder_ / "many/out"), Entries(folder_ / "one/out"));
    for (const std::string& name : Entries(folder_ / "one/out"))
        EXPECT_EQ(Read("many/out/" + name), Read("one/out/" + name)) << name;
    EXPECT_NE(one.err.find("velmora-cli: ligne 17 : Le fichier out/double.bmp est déjà celui de la ligne 6.\n"),
              std::string::npos);
}

TEST_F(Batch, DryRunListsTheFilesAndWritesNothing)
{
    const ProcessResult result = Run({"--dry-run", "-d", "new"}, "1,2,3\n4,5,6,nom\n7,8\n");
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "new/1_2_3.bmp\nnew/nom.bmp\n");
    EXPECT_EQ(result.err,
              "velmora-cli: ligne 3 : 3 ou 4 champs attendus (GAUCHE, MILIEU, DROITE et NOM facultatif), 2 "
              "trouvés.\nvelmora-cli: 2 images à écrire, 1 ligne en erreur\n");
    // Even the output folder must not be created by a dry run.
    EXPECT_FALSE(fs::exists(folder_ / "new"));

    folder_.Write("1_2_3.bmp", "ancien");
    const ProcessResult existing = Run({"--dry-run"}, "1,2,3\n");
    EXPECT_EQ(existing.exit_code, 1);
    EXPECT_EQ(existing.err,
              "velmora-cli: ligne 1 : Le fichier 1_2_3.bmp existe déjà.\nvelmora-cli: 0 image à écrire, 1 ligne en erreur\n");
    // With --force the existing file is no obstacle, so the same line is listed instead of
    // refused.
    EXPECT_EQ(Run({"--dry-run", "--force"}, "1,2,3\n").out, "1_2_3.bmp\n");
}

TEST_F(Batch, JsonGivesOneObjectPerLine)
{
    const ProcessResult result = Run({"--json"}, "$10;\" 2\";3\n\"a\"\"b\";2;3\n1;2;3;../n\n");
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out,
              "{\"line\":1,\"texts\":[\"$10\",\" 2\",\"3\"],\"numbers\":[16,2,3],"
              "\"file\":\"16_2_3.bmp\",\"format\":\"bmp\",\"bytes\":117654}\n"
              "{\"line\":2,\"texts\":[\"a\\\"b\",\"2\",\"3\"],"
              "\"error\":\"'a\\\"b' n'est pas une valeur entière correcte.\"}\n"
              "{\"line\":3,\"texts\":[\"1\",\"2\",\"3\"],\"numbers\":[1,2,3],"
              "\"error\":\"Le nom « ../n.bmp » contient « .. » ; il doit rester dans le dossier "
              "courant.\"}\n");
    EXPECT_EQ(Read("16_2_3.bmp"), Expected(16, 2, 3));
}

// `args` follows "batch" on the command line; `first_line` includes its line end, since the test
// cuts standard error just after it.
struct Misuse {
    const char* name;
    std::vector<std::string> args;
    std::string first_line;
};

class BatchMisuse : public ::testing::TestWithParam<Misuse> {};

TEST_P(BatchMisuse, IsAUsageErrorAndWritesNothing)
{
    // The input is one valid line, so a picture would appear in this folder if the program began
    // work before it had checked its arguments.
    const test::TempFolder folder;
    std::vector<std::string> args = {VELMORA_CLI_PATH, "batch"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const ProcessResult result = test::RunProcess(args, "1,2,3\n", folder.Path());
    EXPECT_EQ(result.exit_code, 2);
    // Without a line end, find gives npos, and npos + 1 wraps to 0: the text compared is then
    // empty and the check fails.
    EXPECT_EQ(result.err.substr(0, result.err.find('\n') + 1), GetParam().first_line);
    // An input that cannot be read also exits with 2, but the hint about --help follows only
    // mistakes in the arguments.
    if (GetParam().first_line.find("Impossible") == std::string::npos) {
        EXPECT_EQ(result.err.substr(result.err.find('\n') + 1),
                  "Essayez « velmora-cli batch --help ».\n");
    }
    EXPECT_TRUE(fs::is_empty(folder.Path()));
}

// The messages repeat the option as it was typed, -j or --jobs. A missing value and an empty one
// are distinct cases with distinct texts.
INSTANTIATE_TEST_SUITE_P(
    Arguments, BatchMisuse,
    ::testing::Values(
        Misuse{"zeroJobs", {"-j", "0"}, "velmora-cli: l'option -j attend un nombre de 1 à 1024 (reçu : « 0 »)\n"},
        Misuse{"wordJobs", {"-jx"}, "velmora-cli: l'option -j attend un nombre de 1 à 1024 (reçu : « x »)\n"},
        Misuse{"tooManyJobs", {"--jobs=2000"}, "velmora-cli: l'option --jobs attend un nombre de 1 à 1024 (reçu : « 2000 »)\n"},
        Misuse{"missingJobs", {"-j"}, "velmora-cli: l'option -j attend un nombre de 1 à 1024\n"},
        Misuse{"missingDir", {"-d"}, "velmora-cli: l'option -d attend un nom de dossier\n"},
        Misuse{"emptyDir", {"--dir="}, "velmora-cli: l'option --dir attend un nom de dossier, pas un texte vide\n"},
        Misuse{"unknown", {"--vite"}, "velmora-cli: option inconnue : --vite\n"},
        Misuse{"forceAndNoClobber", {"--force", "-n"}, "velmora-cli: les options --force et --no-clobber s'excluent\n"},
        Misuse{"twoInputs", {"a.csv", "b.csv"}, "velmora-cli: un seul fichier d'entrée à la fois\n"},
        Misuse{"absentInput", {"absent.csv"}, "velmora-cli: Impossible de lire le fichier absent.csv : fichier introuvable.\n"},
        Misuse{"folderAsInput", {"."}, "velmora-cli: Impossible de lire le fichier . : c'est un dossier, pas un fichier.\n"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// Starts a batch writing into `folder`/out, its standard error into `folder`/err.txt and its output
// thrown away; returns its process id.
pid_t StartBatch(const std::string& folder, const std::string& input)
{
    // Built before the fork and opened before the chdir, so the child's change of folder does not
    // affect where the errors go.
    const std::string err = folder + "/err.txt";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGPIPE, SIG_DFL);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
        // The input name is resolved after this change of folder. If it or the exec fails, the
        // child leaves by _exit with 127, so it never returns into the test runner it was forked
        // from.
        if (::chdir(folder.c_str()) == 0)
            ::execl(VELMORA_CLI_PATH, VELMORA_CLI_PATH, "batch", "-j", "2", "-d", "out",
                    input.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The caller must wait for this process; until then its id stays reserved, even if it has
    // ended.
    return pid;
}

// Counts direct entries of any kind, temporary files included. The folder may not exist yet while
// the batch starts: the error code then gives 0 instead of an exception.
std::size_t CountEntries(const std::string& folder)
{
    std::error_code error;
    std::size_t count = 0;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        ++count;
    return count;
}

// Sends `signal_number` to a batch of `lines` lines once it has written 40 files; returns its wait
// status.
int InterruptBatch(const test::TempFolder& folder, int signal_number, int lines)
{
    std::string input;
    // The first two numbers are i in base 256, so no two lines share a file: i = 300 gives 44,1,7.
    for (int i = 0; i < lines; ++i)
        input += std::to_string(i % 256) + "," + std::to_string(i / 256) + ",7\n";
    folder.Write("in.csv", input);

    const pid_t pid = StartBatch(folder.Path(), "in.csv");
    // Bounds the wait if the batch never gets to 40 entries; the signal is then sent all the same
    // and the caller's checks judge the result.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (CountEntries(folder / "out") < 40 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    ::kill(pid, signal_number);
    // If the batch ended before the signal, the signal changes nothing and this status shows a
    // normal exit, which the callers detect with WIFSIGNALED.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

// Checks that `folder` holds only complete pictures under final names; returns how many.
std::size_t CompletePictures(const std::string& folder, bool temporary_allowed)
{
    std::size_t complete = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // A killed run has no chance to remove these; after a signal it can handle, the caller
        // passes false and such a name fails the checks below.
        if (temporary_allowed && name.starts_with(".velmora-") && name.ends_with(".tmp"))
            continue;  // a named temporary file of the safe save: never a final name
        int left = -1, middle = -1, right = -1;
        // The name tells what the file must hold, so the expected picture is rebuilt from it.
        // EXPECT is used because ASSERT cannot return from a function with a result.
        EXPECT_EQ(std::sscanf(name.c_str(), "%d_%d_%d.bmp", &left, &middle, &right), 3) << name;
        EXPECT_EQ(test::ReadFileBytes(entry.path().string()), Expected(left, middle, right))
            << name;
        ++complete;
    }
    return complete;
}

TEST_F(Batch, KilledMidRunLeavesOnlyCompleteFilesUnderFinalNames)
{
    // SIGKILL cannot be caught, so no cleanup runs. 10000 lines leave plenty of work after the
    // 40th entry.
    const int status = InterruptBatch(folder_, SIGKILL, 10000);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the batch ended before it could be killed";
    const std::size_t complete = CompletePictures(folder_ / "out", true);
    // Lower than the 40 entries waited for, because some of those may have been temporary files.
    EXPECT_GE(complete, 30u);
    EXPECT_LT(complete, 10000u);
}

// The parameter is the signal to send; the fixture holds only the folder, as these runs do not go
// through Batch::Run.
class BatchInterrupted : public ::testing::TestWithParam<int> {
protected:
    test::TempFolder folder_;
};

TEST_P(BatchInterrupted, LeavesNoTemporaryFileAndSaysHowFarItGot)
{
    const int status = InterruptBatch(folder_, GetParam(), 500);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the batch did not end by the signal";
    // The program must die of the signal itself and not merely exit with a number, so that its
    // parent sees the interruption.
    EXPECT_EQ(WTERMSIG(status), GetParam());  // the shell's status: 128 + the signal
    const std::size_t complete = CompletePictures(folder_ / "out", false);
    EXPECT_LT(complete, 500u);
    const Bytes err_bytes = test::ReadFileBytes(folder_ / "err.txt");
    const std::string err(err_bytes.begin(), err_bytes.end());
    // The count in the message must equal the pictures really found, so a file finished while the
    // run was stopping has to be included.
    EXPECT_EQ(err, "velmora-cli: interrompu : " + std::to_string(complete) + " images écrites\n");

    // Run again without replacing, the batch finishes the work.
    const ProcessResult rest =
        test::RunProcess({VELMORA_CLI_PATH, "batch", "-n", "-d", "out", "in.csv"}, {}, folder_.Path());
    EXPECT_EQ(rest.exit_code, 0);
    // With -n, files already there are counted apart and are no errors. After an interruption at
    // 43 pictures, this run reports 457 written and 43 present.
    EXPECT_EQ(rest.err, "velmora-cli: " + std::to_string(500 - complete) + " images écrites, " +
                            std::to_string(complete) + " déjà présentes, 0 ligne en erreur\n");
    EXPECT_EQ(CountEntries(folder_ / "out"), 500u);
}

INSTANTIATE_TEST_SUITE_P(Signals, BatchInterrupted, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& test_case) {
                             // Gives the name without its prefix, such as INT or TERM, which suits
                             // a test name.
                             return std::string(sigabbrev_np(test_case.param));
                         });

TEST_F(Batch, ALineOverOneMebibyteIsALineErrorAndTheRunGoesOn)
{
    const std::string input = "1,2,3\n" + std::string((1 << 20) + 1, ';') + "\n4,5,6\n" +
                              std::string(1 << 20, ',') + "\n" + std::string(3 << 20, '\0');
    const ProcessResult result = Run({"-d", "out"}, input);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err,
              "velmora-cli: ligne 2 : ligne trop longue.\n"
              "velmora-cli: ligne 4 : 3 ou 4 champs attendus (GAUCHE, MILIEU, DROITE et NOM "
              "facultatif), 1048577 trouvés.\n"
              "velmora-cli: ligne 5 : ligne trop longue.\n"
              "velmora-cli: 2 images écrites, 3 lignes en erreur\n");
    EXPECT_EQ(Entries(folder_ / "out"), (std::set<std::string>{"1_2_3.bmp", "4_5_6.bmp"}));
}

TEST_F(Batch, DryRunRefusesTheNamesWritingRefuses)
{
    const std::string long_name(300, 'n');
    std::string deep;
    // Stops at 21 folders, 21 × 201 = 4221 bytes. Each component is short enough here; only the
    // whole path is beyond what Linux takes, 4096 bytes.
    while (deep.size() < 4100)
        deep += std::string(200, 'd') + "/";
    const std::string input = "1,2,3," + long_name + "\n4,5,6,sub/" + long_name + "/x\n7,8,9," +
                              deep + "x\n1,1,1,ok\n";
    // The dry run goes first: after the real one, out/ok.bmp would exist and be refused.
    const ProcessResult dry = Run({"--dry-run", "-d", "out"}, input);
    const ProcessResult real = Run({"-d", "out"}, input);
    const std::string expected =
        "velmora-cli: ligne 1 : Impossible de créer le fichier out/" + long_name +
        ".bmp : nom trop long.\n"
        "velmora-cli: ligne 2 : Impossible de créer le fichier out/sub/" + long_name +
        "/x.bmp : nom trop long.\n"
        "velmora-cli: ligne 3 : Impossible de créer le fichier out/" + deep +
        "x.bmp : nom trop long.\n";
    EXPECT_EQ(dry.err, expected + "velmora-cli: 1 image à écrire, 3 lignes en erreur\n");
    EXPECT_EQ(real.err, expected + "velmora-cli: 1 image écrite, 3 lignes en erreur\n");
    EXPECT_EQ(dry.out, "out/ok.bmp\n");
}

// A file system of 2 MiB of its own, for runs on a nearly full disk: needs the right to mount.
class SmallDisk {
public:
    // folder_ is declared before path_, so it is already built when path_ is derived from it.
    SmallDisk() : path_(folder_ / "disk")
    {
        fs::create_directory(path_);
        // Mounting needs a privilege the test may lack; the result is kept so that the test can
        // skip instead of failing.
        mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=2m") == 0;
    }
    ~SmallDisk()
    {
        // This runs before folder_ is destroyed, so the disk is detached before its mount point
        // goes. MNT_DETACH works even if something still uses it.
        if (mounted_)
            ::umount2(path_.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }
    const std::string& Path() const { return path_; }
    // Empties the disk, then fills it but for `room` bytes.
    void LeaveRoom(std::uint64_t room) const
    {
        for (const auto& entry : fs::directory_iterator(path_))
            fs::remove_all(entry.path());
        struct statvfs info {};
        ASSERT_EQ(::statvfs(path_.c_str(), &info), 0);
        // f_bavail counts the blocks an unprivileged user may take, in units of f_frsize.
        const std::uint64_t free = std::uint64_t{info.f_bavail} * info.f_frsize;
        // Both values are unsigned: without this check, a room larger than the free space would
        // make the filler's size wrap to a huge number.
        ASSERT_GT(free, room);
        folder_.Write("disk/filler", std::string(free - room, '\0'));
    }

private:
    test::TempFolder folder_;
    std::string path_;
    bool mounted_ = false;
};

TEST(BatchNearlyFullDisk, WritesWhatOneWorkerWouldWrite)
{
    const SmallDisk disk;
    if (!disk.Mounted())
        GTEST_SKIP() << "no right to mount a file system here";
    const std::string input = "1,1,1\n2,2,2\n3,3,3\n4,4,4\n5,5,5\n6,6,6\n7,7,7\n8,8,8\n";
    // 3 × 117654 + 60000 = 412962 bytes: the fourth picture lacks more than half its space.
    const std::uint64_t room = 3 * 117654 + 60000;  // three pictures and a half
    const auto run = [&](const char* jobs) {
        // Every run starts from an emptied disk with the same room, so neither the pictures nor
        // the filler of the run before affect it.
        disk.LeaveRoom(room);
        return test::RunProcess({VELMORA_CLI_PATH, "batch", "-j", jobs, "-d", "out", "-"}, input,
                                disk.Path());
    };
    const ProcessResult one = run("1");
    ASSERT_EQ(Entries(disk.Path() + "/out"),
              (std::set<std::string>{"1_1_1.bmp", "2_2_2.bmp", "3_3_3.bmp"}));
    EXPECT_NE(one.err.find("velmora-cli: ligne 4 : Impossible de créer le fichier out/4_4_4.bmp : "
                           "disque plein.\n"),
              std::string::npos);
    for (int round = 0; round < 20; ++round) {
        const ProcessResult many = run("8");
        EXPECT_EQ(many.err, one.err) << "round " << round;
        EXPECT_EQ(many.exit_code, one.exit_code);
        EXPECT_EQ(Entries(disk.Path() + "/out"),
                  (std::set<std::string>{"1_1_1.bmp", "2_2_2.bmp", "3_3_3.bmp"}))
            << "round " << round;
    }
}

}  // namespace
}  // namespace velmora
