// SPDX-License-Identifier: MIT
// Saving on Windows: replacement through ReplaceFileW, the no-replace mode, read-only and locked
// targets, names outside the ANSI code page, and every failure leaving the previous file and no
// temporary file behind.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/barcode/failure.h"
#include "system/filesaver.h"
#include "tests/tempfolder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Checks SaveBytes on Windows against real files in a test folder. File names travel through the
// tests as UTF-8 strings, and the fixture's helpers turn them into paths by way of char8_t,
// because a path built from a plain std::string would be read in the ANSI code page. A typical
// test writes or saves a file, reads it back and compares the sorted folder listing with the exact
// names expected, which exposes any temporary file.
fs::path Utf8Path(const std::string& name)
{
    return fs::path(std::u8string(name.begin(), name.end()));
}

class SaveOnWindows : public ::testing::Test {
protected:
    // The UTF-8 name of a file in the test folder.
    std::string NameOf(const std::string& file) const { return folder_ / file; }

    void Write(const std::string& file, const Bytes& bytes) const
    {
        // The temporary stream closes at the end of the statement; a handle still open here could
        // block the replacement under test.
        std::ofstream(Utf8Path(NameOf(file)), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    Bytes Read(const std::string& file) const
    {
        // A file that cannot be opened reads as empty, so the comparisons with non-empty contents
        // also prove that the file exists.
        std::ifstream in(Utf8Path(NameOf(file)), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The UTF-8 names of everything in the folder, sorted: no temporary file may stay behind.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Utf8Path(folder_.Path()))) {
            const std::u8string name = entry.path().filename().u8string();
            names.emplace_back(name.begin(), name.end());
        }
        // The order of directory_iterator is unspecified. Sorting compares bytes, so expected
        // lists must be written in byte order.
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TempFolder folder_;
};

TEST_F(SaveOnWindows, CreatesThenReplacesAFileWithNothingLeftBeside)
{
    SaveBytes(NameOf("picture.bmp"), Bytes(117654, 0xAB));
    EXPECT_EQ(Read("picture.bmp"), Bytes(117654, 0xAB));
    // Shorter than the first save, so bytes left over from the 117654 would show.
    SaveBytes(NameOf("picture.bmp"), Bytes(1000, 0x01));
    EXPECT_EQ(Read("picture.bmp"), Bytes(1000, 0x01));
    EXPECT_EQ(Entries(), std::vector<std::string>{"picture.bmp"});
}

TEST_F(SaveOnWindows, ReplacingKeepsTheFileAttributes)
{
    Write("hidden.bmp", Bytes(10, 1));
    const std::wstring wide = Utf8Path(NameOf("hidden.bmp")).wstring();
    // Set after the file is written, since opening an existing hidden file for overwriting can be
    // refused.
    ASSERT_TRUE(::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_HIDDEN));
    SaveBytes(NameOf("hidden.bmp"), Bytes(20, 2));
    EXPECT_EQ(Read("hidden.bmp"), Bytes(20, 2));
    // Only the one bit is tested, as the system may set others, such as the archive attribute.
    EXPECT_TRUE(::GetFileAttributesW(wide.c_str()) & FILE_ATTRIBUTE_HIDDEN);
}

TEST_F(SaveOnWindows, NamesOutsideTheAnsiCodePageAreSaved)
{
    // The emoji lies outside the basic plane and takes two UTF-16 units, which tests the
    // conversion beyond one unit per character.
    for (const std::string file : {"αβγ.bmp", "日本語の名前.bmp", "😀 é.bmp"}) {
        SaveBytes(NameOf(file), Bytes(50, 7));
        EXPECT_EQ(Read(file), Bytes(50, 7)) << file;
    }
    // Already in byte order: the names begin with CE, E6 and F0 in UTF-8.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"αβγ.bmp", "日本語の名前.bmp", "😀 é.bmp"}));
}

// One target that must be refused; title becomes the suffix of the test's name.
struct CreateErrorCase {
    const char* title;
    const char* file;   // in the test folder
    const char* cause;  // as the message says it
};

class SaveOnWindowsCreateError : public SaveOnWindows,
                                 public ::testing::WithParamInterface<CreateErrorCase> {};

TEST_P(SaveOnWindowsCreateError, ReportsTheNameAsGivenAndChangesNothing)
{
    Write("readonly.bmp", Bytes(3, 3));
    const std::wstring readonly = Utf8Path(NameOf("readonly.bmp")).wstring();
    // Windows refuses to delete a read-only file, so the attribute is cleared again at the end of
    // the test.
    ASSERT_TRUE(::SetFileAttributesW(readonly.c_str(), FILE_ATTRIBUTE_READONLY));
    fs::create_directory(Utf8Path(NameOf("folder.bmp")));
    const std::string name = NameOf(GetParam().file);
    try {
        SaveBytes(name, Bytes(100, 1));
        FAIL() << "saved " << name;
    } catch (const FileCreateError& error) {
        // The name is expected byte for byte as it was passed, even when it is not valid UTF-8.
        EXPECT_EQ(error.Message(), "Impossible de créer le fichier " + name + " : " + GetParam().cause);
    }
    EXPECT_EQ(Read("readonly.bmp"), Bytes(3, 3));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"folder.bmp", "readonly.bmp"}));
    EXPECT_TRUE(fs::is_empty(Utf8Path(NameOf("folder.bmp"))));
    ::SetFileAttributesW(readonly.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Windows forbids < and > in file names. In NotUtf8, E9 announces a three-byte sequence but is
// followed by the letter t, so the name cannot be decoded.
INSTANTIATE_TEST_SUITE_P(
    Names, SaveOnWindowsCreateError,
    ::testing::Values(CreateErrorCase{"ReadOnlyTarget", "readonly.bmp", "permission refusée"},
                      CreateErrorCase{"FolderAsTarget", "folder.bmp", "c'est un dossier"},
                      CreateErrorCase{"MissingFolder", "missing\\x.bmp", "dossier introuvable"},
                      CreateErrorCase{"ForbiddenCharacter", "a<b>.bmp",
                                      "nom refusé par le système de fichiers"},
                      CreateErrorCase{"NotUtf8", "\xE9t\xE9.bmp",
                                      "nom refusé par le système de fichiers"}),
    [](const auto& test_info) { return std::string(test_info.param.title); });

TEST_F(SaveOnWindows, AnEmptyNameIsACreateError)
{
    // Passed without NameOf, which would turn the empty name into the path of the folder.
    EXPECT_THROW(SaveBytes("", Bytes(1, 1)), FileCreateError);
}

TEST_F(SaveOnWindows, WithoutReplacingAnExistingNameFailsAndKeepsTheFile)
{
    Write("kept.bmp", Bytes(5, 5));
    const SaveOptions keep{.replace_existing = false, .flush = false};
    try {
        SaveBytes(NameOf("kept.bmp"), Bytes(9, 9), keep);
        FAIL();
    } catch (const FileExistsError& error) {
        EXPECT_EQ(error.Message(), "Le fichier " + NameOf("kept.bmp") + " existe déjà");
    }
    // With the same options, a free name is saved normally.
    SaveBytes(NameOf("fresh.bmp"), Bytes(9, 9), keep);
    EXPECT_EQ(Read("kept.bmp"), Bytes(5, 5));
    EXPECT_EQ(Read("fresh.bmp"), Bytes(9, 9));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"fresh.bmp", "kept.bmp"}));
}

TEST_F(SaveOnWindows, ATargetHeldOpenByAnotherProgramStaysWholeAndNoTemporaryFileIsLeft)
{
    Write("busy.bmp", Bytes(1000, 4));
    const std::wstring wide = Utf8Path(NameOf("busy.bmp")).wstring();
    // A share mode of 0 refuses every other open until the handle is closed, even from this same
    // process, so the test needs no second program.
    const HANDLE held = ::CreateFileW(wide.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    // Without the handle nothing would block the save, and the rest of the test would prove
    // nothing.
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_THROW(SaveBytes(NameOf("busy.bmp"), Bytes(117654, 9)), FileCreateError);
    ::CloseHandle(held);
    // Read only after CloseHandle, because the exclusive handle would keep Read out as well.
    EXPECT_EQ(Read("busy.bmp"), Bytes(1000, 4));
    EXPECT_EQ(Entries(), std::vector<std::string>{"busy.bmp"});
}

TEST_F(SaveOnWindows, ADeviceIsWrittenWhereItStands)
{
    // NUL discards what it receives, so there is nothing to read back and only the absence of an
    // exception is checked.
    EXPECT_NO_THROW(SaveBytes("NUL", Bytes(117654, 0)));
}

}  // namespace
}  // namespace velmora
