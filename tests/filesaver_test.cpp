// SPDX-License-Identifier: MIT
// Saving bytes under a name: new files, safe replacement, links, devices, and every failure leaving
// the previous file and no temporary file behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/barcode/failure.h"
#include "system/filesaver.h"
#include "tests/picture_oracle.h"
#include "tests/tempfolder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Checks SaveBytes and FileSaver on POSIX against real files in a test folder. A typical test
// prepares the folder, saves generated bytes, then reads the result back and lists what else the
// folder holds, so that a leftover temporary file shows up as a failure. The tests that limit the
// file size or give up root's rights go through SaveInChild, which forks, saves in the child and
// brings the outcome back as text over a pipe.
std::vector<std::uint8_t> Bytes(std::size_t size, std::uint8_t value)
{
    return std::vector<std::uint8_t>(size, value);
}

class SaveBytesTest : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

    void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) const
    {
        // The stream is a temporary, closed at the end of this statement, so the bytes are
        // readable by the save that follows.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Everything in the folder apart from the names given: no temporary file may stay behind.
    std::vector<std::string> OtherEntries(const std::vector<std::string>& expected) const
    {
        std::vector<std::string> others;
        // Subfolders are listed but not entered: a test that makes one has to look inside it
        // itself.
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (std::find(expected.begin(), expected.end(), name) == expected.end())
                others.push_back(name);
        }
        return others;
    }

    test::TempFolder folder_;
    // Initialised from folder_, so it must stay declared after it.
    fs::path dir_{folder_.Path()};
};

TEST_F(SaveBytesTest, CreatesANewFileWithTheUsualPermissions)
{
    // The mask belongs to the whole process, so the old one is put back after the save. With 022,
    // a file asked for as 0666 ends up as 0644.
    const mode_t mask = ::umask(022);
    const auto bytes = Bytes(117654, 0xAB);
    SaveBytes(PathOf("new.bmp"), bytes);
    ::umask(mask);
    EXPECT_EQ(test::ReadFileBytes(PathOf("new.bmp")), bytes);
    struct stat info {};
    ASSERT_EQ(::stat(PathOf("new.bmp").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_TRUE(OtherEntries({"new.bmp"}).empty());
}

TEST_F(SaveBytesTest, ReplacesALongerFileKeepingItsPermissions)
{
    // The old file is the longer one on purpose: overwriting without truncating would leave 500000
    // - 117654 = 382346 old bytes at the end.
    WriteFile(PathOf("old.bmp"), Bytes(500000, 1));
    // 0640 differs from the 0644 a new file gets under mask 022, so a mode taken from the replaced
    // file can be told from a default one.
    ASSERT_EQ(::chmod(PathOf("old.bmp").c_str(), 0640), 0);
    SaveBytes(PathOf("old.bmp"), Bytes(117654, 2));
    EXPECT_EQ(test::ReadFileBytes(PathOf("old.bmp")), Bytes(117654, 2));
    struct stat info {};
    ASSERT_EQ(::stat(PathOf("old.bmp").c_str(), &info), 0);
    // Masking with 07777 also covers the set-user-ID, set-group-ID and sticky bits, which must
    // stay clear.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_TRUE(OtherEntries({"old.bmp"}).empty());
}

TEST_F(SaveBytesTest, FollowsSymbolicLinksAndKeepsThem)
{
    fs::create_directory(dir_ / "real");
    WriteFile(PathOf("real/target.bmp"), Bytes(10, 1));
    // A relative link target is resolved from the folder holding the link, not from the current
    // directory.
    fs::create_symlink("real/target.bmp", dir_ / "link.bmp");
    // The folder of this target exists but the file does not, so saving through the link has to
    // create it.
    fs::create_symlink("real/absent.bmp", dir_ / "dangling.bmp");

    SaveBytes(PathOf("link.bmp"), Bytes(20, 2));
    SaveBytes(PathOf("dangling.bmp"), Bytes(30, 3));

    // Renaming a new file onto the link's own path would turn the link into a regular file;
    // is_symlink looks at the link itself and would notice.
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.bmp"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.bmp"));
    EXPECT_EQ(test::ReadFileBytes(PathOf("real/target.bmp")), Bytes(20, 2));
    EXPECT_EQ(test::ReadFileBytes(PathOf("real/absent.bmp")), Bytes(30, 3));
}

TEST_F(SaveBytesTest, WritesADeviceWhereItStands)
{
    // Replacing by rename would put a regular file where the device node stands, hence the check
    // on the file type afterwards.
    SaveBytes("/dev/null", Bytes(117654, 0));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// One name that cannot be saved to. The name field becomes the suffix of the test's name, so it
// may hold only letters, digits and underscores.
struct Unopenable {
    const char* name;
    const char* relative;  // under the test folder
    const char* cause;     // as the message says it
};

class SaveBytesCreateError : public SaveBytesTest, public ::testing::WithParamInterface<Unopenable> {};

TEST_P(SaveBytesCreateError, ReportsTheNameUnchangedAndCreatesNothing)
{
    // Both entries are made for every case, though a case uses one at most, so the checks at the
    // end can be the same for all.
    fs::create_directory(dir_ / "folder.bmp");
    WriteFile(PathOf("file.bmp"), Bytes(3, 7));
    const std::string name = PathOf(GetParam().relative);
    // Caught by hand because the message is compared too; an exception of another type leaves the
    // test body and is reported by GoogleTest as a failure.
    try {
        SaveBytes(name, Bytes(100, 1));
        FAIL() << "saved " << name;
    } catch (const FileCreateError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Impossible de créer le fichier " + name + " : " + GetParam().cause);
    }
    EXPECT_TRUE(OtherEntries({"folder.bmp", "file.bmp"}).empty());
    EXPECT_TRUE(fs::is_empty(dir_ / "folder.bmp"));
    EXPECT_EQ(test::ReadFileBytes(PathOf("file.bmp")), Bytes(3, 7));
}

// Unopenable keeps only the pointer from c_str(), so the string has to live as long as the
// parameters do. Its 304 characters exceed the usual limit of 255.
const std::string kLongName = std::string(300, 'a') + ".bmp";  // longer than a file name may be

// A file used as a folder and a name ending in a slash are expected to give the same cause as a
// missing folder.
INSTANTIATE_TEST_SUITE_P(
    Names, SaveBytesCreateError,
    ::testing::Values(Unopenable{"MissingFolder", "missing/x.bmp", "dossier introuvable"},
                      Unopenable{"FolderAsTarget", "folder.bmp", "c'est un dossier"},
                      Unopenable{"FileAsFolder", "file.bmp/x.bmp", "dossier introuvable"},
                      Unopenable{"TrailingSlash", "new/", "dossier introuvable"},
                      Unopenable{"NameTooLong", kLongName.c_str(), "nom trop long"}),
    [](const auto& test_info) { return std::string(test_info.param.name); });

TEST_F(SaveBytesTest, AnEmptyNameIsACreateError)
{
    EXPECT_THROW(SaveBytes("", Bytes(1, 1)), FileCreateError);
}

TEST_F(SaveBytesTest, WithoutReplacingAnExistingFileIsLeftAlone)
{
    WriteFile(PathOf("kept.bmp"), Bytes(5, 5));
    const SaveOptions keep{.replace_existing = false, .flush = false};
    try {
        SaveBytes(PathOf("kept.bmp"), Bytes(9, 9), keep);
        FAIL();
    } catch (const FileExistsError& error) {
        EXPECT_EQ(std::string(error.what()), "Le fichier " + PathOf("kept.bmp") + " existe déjà");
    }
    // The same options must still let a name not yet in use be created.
    SaveBytes(PathOf("fresh.bmp"), Bytes(9, 9), keep);
    EXPECT_EQ(test::ReadFileBytes(PathOf("kept.bmp")), Bytes(5, 5));
    EXPECT_EQ(test::ReadFileBytes(PathOf("fresh.bmp")), Bytes(9, 9));
    EXPECT_TRUE(OtherEntries({"kept.bmp", "fresh.bmp"}).empty());
}

// Runs a save in a child process set up by `prepare`, and returns what it raised: "create: <msg>",
// "write: <msg>", "ok" or "other".
std::string SaveInChild(const std::string& name, std::size_t size, void (*prepare)())
{
    // A child is used because a lowered hard limit or a dropped root identity could not be undone
    // in the test process. The function pointer accepts lambdas without captures only.
    int fds[2];
    if (::pipe(fds) != 0)
        return "pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        prepare();
        std::string outcome = "ok";
        try {
            SaveBytes(name, Bytes(size, 0x42));
        } catch (const FileCreateError& e) {
            outcome = std::string("create: ") + e.what();
        } catch (const WriteError& e) {
            outcome = std::string("write: ") + e.what();
        } catch (...) {
            outcome = "other";
        }
        // The child leaves by _exit, so it runs neither the remaining tests nor the exit handlers
        // copied from the parent.
        [[maybe_unused]] auto n = ::write(fds[1], outcome.data(), outcome.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    // Stays empty if the child ends before reporting, for instance from within prepare, and then
    // matches no expected outcome.
    std::string outcome;
    char buffer[512];
    ssize_t n;
    // read returns 0 only once every write end is closed, which is why the parent closes its own
    // copy first; otherwise this loop would wait forever.
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        outcome.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return outcome;
}

// A document saved in chunks appears only at Commit; a saver given up before it (a failure, an
// interruption) leaves the old file whole and nothing else behind.
TEST_F(SaveBytesTest, InChunksTheFileAppearsOnlyWhenCommitted)
{
    WriteFile(PathOf("sheet.pdf"), Bytes(10, 7));
    {
        // The inner block destroys this saver without a Commit, which is how a save is given up.
        FileSaver saver(PathOf("sheet.pdf"));
        saver.Write(std::string_view("%PDF-"));
        saver.Write(Bytes(3, 1));
        // Even after two writes, a reader of the name still sees the old ten bytes.
        EXPECT_EQ(test::ReadFileBytes(PathOf("sheet.pdf")), Bytes(10, 7));
    }
    EXPECT_EQ(test::ReadFileBytes(PathOf("sheet.pdf")), Bytes(10, 7));
    EXPECT_TRUE(OtherEntries({"sheet.pdf"}).empty());

    FileSaver saver(PathOf("sheet.pdf"));
    saver.Write(std::string_view("ab"));
    saver.Write(std::string_view("cd"));
    EXPECT_FALSE(saver.WritesInPlace());
    saver.Commit();
    EXPECT_EQ(test::ReadFileBytes(PathOf("sheet.pdf")), (std::vector<std::uint8_t>{'a', 'b', 'c', 'd'}));
    EXPECT_TRUE(OtherEntries({"sheet.pdf"}).empty());
    // A committed saver is finished: writing to it again is a programming error, not a failure of
    // the disk.
    EXPECT_THROW(saver.Write(std::string_view("e")), std::logic_error);
}

TEST_F(SaveBytesTest, AFullDiskLeavesThePreviousFileWhole)
{
    WriteFile(PathOf("full.bmp"), Bytes(1000, 1));
    // The failed write is provoked by a file size limit. By default SIGXFSZ would kill the child
    // at that limit; ignored, it lets the write fail with EFBIG instead.
    const std::string outcome = SaveInChild(PathOf("full.bmp"), 117654, [] {
        ::signal(SIGXFSZ, SIG_IGN);
        // 50000 lies below the 117654 bytes to save, so part of the data fits before writing
        // fails. The limit does not apply to pipes, so the outcome still gets through.
        const rlimit limit{50000, 50000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    // The wording is that of a create error; only the "write: " prefix shows that a WriteError was
    // raised.
    EXPECT_EQ(outcome, "write: Impossible de créer le fichier " + PathOf("full.bmp") + " : " +
                           "fichier trop grand");
    EXPECT_EQ(test::ReadFileBytes(PathOf("full.bmp")), Bytes(1000, 1));
    EXPECT_TRUE(OtherEntries({"full.bmp"}).empty());
}

TEST_F(SaveBytesTest, AFileTheUserMayNotWriteIsACreateErrorAndUnchanged)
{
    // Anyone may create and rename files in the folder, so a refusal can come only from the mode
    // of the file itself. A rename alone would not be stopped by that mode.
    fs::permissions(dir_, fs::perms::all);
    WriteFile(PathOf("readonly.bmp"), Bytes(4, 4));
    fs::permissions(dir_ / "readonly.bmp", fs::perms::owner_read | fs::perms::group_read |
                                               fs::perms::others_read);
    const std::string outcome = SaveInChild(PathOf("readonly.bmp"), 10, [] {
        if (::geteuid() == 0) {  // root may write anything: act as an ordinary user
            // The group goes first: once the user is no longer root, setgid would be refused.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(1);
        }
    });
    EXPECT_EQ(outcome,
              "create: Impossible de créer le fichier " + PathOf("readonly.bmp") + " : permission refusée");
    EXPECT_EQ(test::ReadFileBytes(PathOf("readonly.bmp")), Bytes(4, 4));
    EXPECT_TRUE(OtherEntries({"readonly.bmp"}).empty());
}

}  // namespace
}  // namespace velmora
