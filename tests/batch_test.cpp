// velmora-cli batch as a whole program: files, messages, exit statuses, and a run killed midway.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "barcode/drawing.h"
#include "barcode/numberentry.h"
#include "export/bmpencoder.h"
#include "tests/picture_oracle.h"
#include "tests/process.h"
#include "tests/tempfolder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using test::ProcessResult;
using Bytes = std::vector<std::uint8_t>;

Bytes Expected(int left, int middle, int right)
{
    return EncodeBmp(DrawPicture(CodeNumbers(left, middle, right)));
}

std::set<std::string> Entries(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.insert(fs::relative(entry.path(), folder).string());
    return names;
}

class Batch : public ::testing::Test {
protected:
    ProcessResult Run(std::vector<std::string> args, const std::string& input = {},
                      const std::string& cwd = {})
    {
        args.insert(args.begin(), {VELMORA_CLI_PATH, "batch"});
        return test::RunProcess(args, input, cwd.empty() ? folder_.Path() : cwd);
    }
    Bytes Read(const std::string& name) const { return test::ReadFileBytes(folder_ / name); }

    test::TempFolder folder_;
};

TEST_F(Batch, WritesEachLineAsTheDrawCommandDoes)
{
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
    EXPECT_EQ(result.err, "3 images écrites, 0 ligne en erreur\n");
    EXPECT_EQ(Read("out/1_2_3.bmp"), Expected(1, 2, 3));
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
              "ligne 2 : '9x' n'est pas une valeur entière correcte.\n"
              "ligne 3 : '' n'est pas une valeur entière correcte.\n"
              "ligne 4 : 3 ou 4 champs attendus (GAUCHE, MILIEU, DROITE et NOM facultatif), 2 "
              "trouvés.\n"
              "ligne 5 : 3 ou 4 champs attendus (GAUCHE, MILIEU, DROITE et NOM facultatif), 5 "
              "trouvés.\n"
              "ligne 6 : Le fichier out/1_2_3.bmp est déjà celui de la ligne 1.\n"
              "ligne 7 : Le nom « ../x.bmp » contient « .. » ; il doit rester dans le dossier "
              "out.\n"
              "ligne 8 : Le nom « /tmp/x.bmp » est un chemin absolu ; il doit rester dans le "
              "dossier out.\n"
              "ligne 9 : guillemet non fermé.\n"
              "ligne 10 : Le nom « dossier/ » ne désigne pas un fichier.\n"
              "ligne 11 : '7 ' n'est pas une valeur entière correcte.\n"
              "ligne 13 : '2147483648' n'est pas une valeur entière correcte.\n"
              "2 images écrites, 11 lignes en erreur\n");
    EXPECT_EQ(Entries(folder_ / "out"), (std::set<std::string>{"1_2_3.bmp", "4_5_6.bmp"}));
    EXPECT_EQ(Read("out/4_5_6.bmp"), Expected(4, 5, 6));
}

TEST_F(Batch, NeverReplacesAFileWithoutForce)
{
    fs::create_directory(folder_ / "out");
    folder_.Write("out/1_2_3.bmp", "ancien");
    ProcessResult result = Run({"-d", "out"}, "1,2,3\n");
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err,
              "ligne 1 : Le fichier out/1_2_3.bmp existe déjà.\n0 image écrite, 1 ligne en "
              "erreur\n");
    EXPECT_EQ(Read("out/1_2_3.bmp"), Bytes({'a', 'n', 'c', 'i', 'e', 'n'}));

    result = Run({"--force", "-dout"}, "1,2,3\n");
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.err, "1 image écrite, 0 ligne en erreur\n");
    EXPECT_EQ(Read("out/1_2_3.bmp"), Expected(1, 2, 3));
}

TEST_F(Batch, NamesCannotLeaveTheFolderThroughLinks)
{
    fs::create_directories(folder_ / "out/sub");
    fs::create_directory(folder_ / "outside");
    fs::create_directory_symlink("../outside", folder_ / "out/esc");
    fs::create_symlink("../outside/new.bmp", folder_ / "out/dangling.bmp");
    fs::create_directory_symlink("sub", folder_ / "out/inner");
    fs::create_symlink("loop2.bmp", folder_ / "out/loop1.bmp");
    fs::create_symlink("loop1.bmp", folder_ / "out/loop2.bmp");
    const ProcessResult result = Run(
        {"--dir=out", "--force"}, "1,2,3,esc/a\n1,2,3,dangling.bmp\n1,2,3,inner/b\n1,2,3,loop1.bmp\n");
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.err,
              "ligne 1 : Le nom « esc/a.bmp » mène hors du dossier out par un lien symbolique.\n"
              "ligne 2 : Le nom « dangling.bmp » mène hors du dossier out par un lien "
              "symbolique.\n"
              "ligne 4 : Impossible de créer le fichier out/loop1.bmp.\n"
              "1 image écrite, 3 lignes en erreur\n");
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
    EXPECT_NE(one.err.find("ligne 17 : Le fichier out/double.bmp est déjà celui de la ligne 6.\n"),
              std::string::npos);
}

TEST_F(Batch, DryRunListsTheFilesAndWritesNothing)
{
    const ProcessResult result = Run({"--dry-run", "-d", "new"}, "1,2,3\n4,5,6,nom\n7,8\n");
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out, "new/1_2_3.bmp\nnew/nom.bmp\n");
    EXPECT_EQ(result.err,
              "ligne 3 : 3 ou 4 champs attendus (GAUCHE, MILIEU, DROITE et NOM facultatif), 2 "
              "trouvés.\n2 images à écrire, 1 ligne en erreur\n");
    EXPECT_FALSE(fs::exists(folder_ / "new"));

    folder_.Write("1_2_3.bmp", "ancien");
    const ProcessResult existing = Run({"--dry-run"}, "1,2,3\n");
    EXPECT_EQ(existing.exit_code, 1);
    EXPECT_EQ(existing.err,
              "ligne 1 : Le fichier 1_2_3.bmp existe déjà.\n0 image à écrire, 1 ligne en erreur\n");
    EXPECT_EQ(Run({"--dry-run", "--force"}, "1,2,3\n").out, "1_2_3.bmp\n");
}

TEST_F(Batch, JsonGivesOneObjectPerLine)
{
    const ProcessResult result = Run({"--json"}, "$10;\" 2\";3\n\"a\"\"b\";2;3\n1;2;3;../n\n");
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.out,
              "{\"line\":1,\"texts\":[\"$10\",\" 2\",\"3\"],\"numbers\":[16,2,3],"
              "\"file\":\"16_2_3.bmp\"}\n"
              "{\"line\":2,\"texts\":[\"a\\\"b\",\"2\",\"3\"],"
              "\"error\":\"'a\\\"b' n'est pas une valeur entière correcte.\"}\n"
              "{\"line\":3,\"texts\":[\"1\",\"2\",\"3\"],\"numbers\":[1,2,3],"
              "\"error\":\"Le nom « ../n.bmp » contient « .. » ; il doit rester dans le dossier "
              "courant.\"}\n");
    EXPECT_EQ(Read("16_2_3.bmp"), Expected(16, 2, 3));
}

struct Misuse {
    const char* name;
    std::vector<std::string> args;
    std::string first_line;
};

class BatchMisuse : public ::testing::TestWithParam<Misuse> {};

TEST_P(BatchMisuse, IsAUsageErrorAndWritesNothing)
{
    const test::TempFolder folder;
    std::vector<std::string> args = {VELMORA_CLI_PATH, "batch"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const ProcessResult result = test::RunProcess(args, "1,2,3\n", folder.Path());
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.err.substr(0, result.err.find('\n') + 1), GetParam().first_line);
    EXPECT_TRUE(fs::is_empty(folder.Path()));
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, BatchMisuse,
    ::testing::Values(
        Misuse{"zeroJobs", {"-j", "0"}, "velmora-cli batch : l'option -j attend un nombre de 1 à 1024 (reçu : « 0 »)\n"},
        Misuse{"wordJobs", {"-jx"}, "velmora-cli batch : l'option -j attend un nombre de 1 à 1024 (reçu : « x »)\n"},
        Misuse{"tooManyJobs", {"--jobs=2000"}, "velmora-cli batch : l'option -j attend un nombre de 1 à 1024 (reçu : « 2000 »)\n"},
        Misuse{"missingJobs", {"-j"}, "velmora-cli batch : l'option -j attend un nombre de 1 à 1024\n"},
        Misuse{"missingDir", {"-d"}, "velmora-cli batch : l'option -d attend un nom de dossier\n"},
        Misuse{"unknown", {"--vite"}, "velmora-cli batch : option inconnue : --vite\n"},
        Misuse{"twoInputs", {"a.csv", "b.csv"}, "velmora-cli batch : un seul fichier d'entrée à la fois\n"},
        Misuse{"absentInput", {"absent.csv"}, "Impossible de lire le fichier absent.csv : fichier introuvable.\n"},
        Misuse{"folderAsInput", {"."}, "Impossible de lire le fichier . : c'est un dossier, pas un fichier.\n"}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// Starts a batch writing into `folder`/out with its output thrown away; returns its process id.
pid_t StartBatch(const std::string& folder, const std::string& input)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        if (::chdir(folder.c_str()) == 0)
            ::execl(VELMORA_CLI_PATH, VELMORA_CLI_PATH, "batch", "-j", "2", "-d", "out",
                    input.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

std::size_t CountEntries(const std::string& folder)
{
    std::error_code error;
    std::size_t count = 0;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        ++count;
    return count;
}

TEST_F(Batch, KilledMidRunLeavesOnlyCompleteFilesUnderFinalNames)
{
    std::string input;
    for (int i = 0; i < 10000; ++i)
        input += std::to_string(i % 256) + "," + std::to_string(i / 256) + ",7\n";
    folder_.Write("in.csv", input);

    const pid_t pid = StartBatch(folder_.Path(), "in.csv");
    ASSERT_GT(pid, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (CountEntries(folder_ / "out") < 40 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the batch ended before it could be killed";

    std::size_t complete = 0;
    for (const auto& entry : fs::directory_iterator(folder_ / "out")) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".velmora-") && name.ends_with(".tmp"))
            continue;  // a temporary file of the safe save: never a final name
        int left = -1, middle = -1, right = -1;
        ASSERT_EQ(std::sscanf(name.c_str(), "%d_%d_%d.bmp", &left, &middle, &right), 3) << name;
        EXPECT_EQ(test::ReadFileBytes(entry.path().string()), Expected(left, middle, right))
            << name;
        ++complete;
    }
    EXPECT_GE(complete, 30u);
    EXPECT_LT(complete, 10000u);
}

}  // namespace
}  // namespace velmora
