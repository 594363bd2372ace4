// SPDX-License-Identifier: MIT
// Saving on Windows, with the system's wide-character calls: the UTF-8 name is converted to UTF-16
// here, so any name the file system accepts can be saved, whatever the ANSI code page.
//
// The bytes go to a new temporary file in the target's folder, which is flushed (FlushFileBuffers)
// and then put in place: ReplaceFileW over an existing file (it keeps the file's attributes and
// security), MoveFileExW with MOVEFILE_WRITE_THROUGH for a new name, without
// MOVEFILE_REPLACE_EXISTING when replacing is not allowed, so that an existing name fails
// atomically. A read-only target is a create error. Whatever fails, the temporary file is deleted.
//
// Windows has no whole-volume flush that an ordinary user may call, so each file is flushed before
// it is put in place even when SaveOptions::flush is false; FlushFileSystemOf has nothing left to do.
#include "system/filesaver.h"

#include <windows.h>

#include <io.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>

#include "engine/codec/bmpencoder.h"
#include "system/saveerrors.h"
#include "system/win32text.h"

namespace velmora {
namespace {

using detail::ThrowExists;

// Why a call failed, from the system's error code, in the words of engine/barcode/failure.h.
Reason ProblemOf(DWORD error) noexcept
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
        return Reason::kFolderNotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return Reason::kPermission;
    case ERROR_WRITE_PROTECT:
        return Reason::kReadOnly;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return Reason::kDiskFull;
    case 1295:  // ERROR_DISK_QUOTA_EXCEEDED, which not every SDK names
        return Reason::kQuota;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
        return Reason::kNameTooLong;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
        return Reason::kBadName;
    case ERROR_CANT_RESOLVE_FILENAME:
        return Reason::kLinkLoop;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
        return Reason::kClosedPipe;
    default:
        return Reason::kSystemError;
    }
}

// The error code says why; by default the one the failed call left.
[[noreturn]] void ThrowCreateError(const std::string& name, DWORD error = ::GetLastError())
{
    detail::ThrowCreateError(name, ProblemOf(error));
}

[[noreturn]] void ThrowCreateError(const std::string& name, Reason problem)
{
    detail::ThrowCreateError(name, problem);
}

[[noreturn]] void ThrowWriteError(DWORD error = ::GetLastError())
{
    detail::ThrowWriteError(ProblemOf(error));
}

class FileHandle {
public:
    explicit FileHandle(HANDLE handle) noexcept : handle_(handle) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() { Close(); }
    HANDLE Get() const noexcept { return handle_; }
    bool IsOpen() const noexcept { return handle_ != INVALID_HANDLE_VALUE; }
    bool Close() noexcept
    {
        if (!IsOpen())
            return true;
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return ::CloseHandle(handle) != 0;
    }

private:
    HANDLE handle_;
};

// Deletes the temporary file unless it was put in place.
class TemporaryFile {
public:
    explicit TemporaryFile(std::wstring path) : path_(std::move(path)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile()
    {
        if (!path_.empty())
            ::DeleteFileW(path_.c_str());
    }
    const std::wstring& Path() const noexcept { return path_; }
    void Keep() noexcept { path_.clear(); }

private:
    std::wstring path_;
};

bool WriteAllTo(HANDLE file, std::span<const std::uint8_t> bytes) noexcept
{
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0)
            return false;
        bytes = bytes.subspan(written);
    }
    return true;
}

// The start of the path up to its folder: everything up to the last separator or drive colon.
std::wstring FolderPrefix(const std::wstring& path)
{
    const auto end = path.find_last_of(L"\\/:");
    return end == std::wstring::npos ? std::wstring() : path.substr(0, end + 1);
}

std::wstring TemporaryName(const std::wstring& folder)
{
    static std::atomic<std::uint64_t> counter{0};
    LARGE_INTEGER now{};
    ::QueryPerformanceCounter(&now);
    const std::uint64_t mix = (static_cast<std::uint64_t>(now.QuadPart) * 0x9E3779B97F4A7C15ULL) ^
                              (static_cast<std::uint64_t>(::GetCurrentProcessId()) << 32) ^
                              counter.fetch_add(1, std::memory_order_relaxed);
    wchar_t suffix[32];
    std::swprintf(suffix, 32, L"%016llx", static_cast<unsigned long long>(mix));
    return folder + L".velmora-" + suffix + L".tmp";
}

FileHandle CreateTemporary(const std::string& name, const std::wstring& folder,
                           std::wstring& path_out)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_out = TemporaryName(folder);
        const HANDLE file = ::CreateFileW(path_out.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            return FileHandle(file);
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            break;
    }
    const DWORD error = ::GetLastError();
    path_out.clear();
    ThrowCreateError(name, error);
}

// A device or pipe (NUL, CON, \\.\pipe\...): written where it stands. False when the name is not
// one, or cannot be opened as one.
bool WriteToDevice(const std::wstring& target, std::span<const std::uint8_t> bytes)
{
    FileHandle device(::CreateFileW(target.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!device.IsOpen() || ::GetFileType(device.Get()) == FILE_TYPE_DISK)
        return false;
    if (!WriteAllTo(device.Get(), bytes) || !device.Close())
        ThrowWriteError();
    return true;
}

void PutInPlace(const std::string& name, TemporaryFile& temporary, const std::wstring& target,
                bool exists, bool replace_existing)
{
    const wchar_t* from = temporary.Path().c_str();
    if (exists && replace_existing &&
        ::ReplaceFileW(target.c_str(), from, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                       nullptr)) {
        temporary.Keep();
        return;
    }
    // A new name, or a file ReplaceFileW could not handle (another volume's link, a file system
    // without its support): a plain rename, replacing only when allowed.
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace_existing ? MOVEFILE_REPLACE_EXISTING : 0);
    if (::MoveFileExW(from, target.c_str(), flags)) {
        temporary.Keep();
        return;
    }
    const DWORD error = ::GetLastError();
    if (!replace_existing && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS))
        ThrowExists(name);
    ThrowCreateError(name, error);
}

}  // namespace

void SaveBytes(const std::string& name, std::span<const std::uint8_t> bytes,
               const SaveOptions& options)
{
    std::wstring target;
    if (name.empty())
        ThrowCreateError(name, Reason::kFolderNotFound);
    if (!win32::WideFromUtf8(name, target))
        ThrowCreateError(name, Reason::kBadName);

    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND &&
            WriteToDevice(target, bytes))
            return;
        if (error != ERROR_FILE_NOT_FOUND)
            ThrowCreateError(name, error);
    } else {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            ThrowCreateError(name, Reason::kIsFolder);
        if (!options.replace_existing)
            ThrowExists(name);
        if (WriteToDevice(target, bytes))
            return;
        if (attributes & FILE_ATTRIBUTE_READONLY)
            ThrowCreateError(name, Reason::kPermission);
    }

    std::wstring temporary_path;
    FileHandle file = CreateTemporary(name, FolderPrefix(target), temporary_path);
    TemporaryFile temporary(temporary_path);
    if (!WriteAllTo(file.Get(), bytes) || !::FlushFileBuffers(file.Get()) || !file.Close())
        ThrowWriteError();
    if (exists) {
        // ReplaceFileW keeps them on Windows, not every implementation of it does: best effort.
        constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
        if (attributes & kKept)
            ::SetFileAttributesW(temporary.Path().c_str(), attributes & kKept);
    }
    PutInPlace(name, temporary, target, exists, options.replace_existing);
}

void SavePicture(const std::string& name, const Bitmap& picture, const SaveOptions& options)
{
    SaveBytes(name, EncodeBmp(picture), options);
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) noexcept
{
    while (!bytes.empty()) {
        const auto chunk = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), INT_MAX));
        const int written = ::_write(fd, bytes.data(), chunk);
        if (written <= 0)
            return false;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

bool FlushFileSystemOf(const std::string& path) noexcept
{
    // Every file was flushed and put in place with write-through as it was saved.
    std::wstring wide;
    return win32::WideFromUtf8(path, wide) &&
           ::GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace velmora
