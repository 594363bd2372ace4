// SPDX-License-Identifier: MIT
#include "system/filesaver.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>

#include "engine/codec/bmpencoder.h"
#include "system/saveerrors.h"
#include "system/systemerror.h"

namespace velmora {
namespace {

using detail::ThrowExists;

// The error code says why; by default the one the failed call left.
[[noreturn]] void ThrowCreateError(const std::string& name, int error = errno)
{
    detail::ThrowCreateError(name, ProblemOfErrno(error));
}

[[noreturn]] void ThrowWriteError(int error = errno)
{
    detail::ThrowWriteError(ProblemOfErrno(error));
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Close(); }
    int Get() const noexcept { return fd_; }
    bool Close() noexcept
    {
        if (fd_ < 0)
            return true;
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 || errno == EINTR;
    }

private:
    int fd_;
};

// Removes the temporary file unless it was put in place.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile()
    {
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    const std::string& Path() const noexcept { return path_; }
    void Keep() noexcept { path_.clear(); }

private:
    std::string path_;
};

std::string DirectoryOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Follows symbolic links from the name to the file they end at, which need not exist yet.
std::string ResolveLinks(const std::string& name)
{
    std::string path = name;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        std::string target(4096, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size())
            ThrowCreateError(name);
        target.resize(static_cast<std::size_t>(length));
        path = target.front() == '/' ? target : DirectoryOf(path) + "/" + target;
    }
    ThrowCreateError(name, ELOOP);  // a loop of links
}

// A device, pipe or socket: written where it stands.
void WriteInPlace(const std::string& name, const std::string& path,
                  std::span<const std::uint8_t> bytes)
{
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0)
        ThrowCreateError(name);
    if (!WriteAll(file.Get(), bytes) || !file.Close())
        ThrowWriteError();
}

std::string TemporaryName(const std::string& directory)
{
    static std::atomic<std::uint64_t> counter{0};
    const auto now = static_cast<std::uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    const std::uint64_t mix = (now * 0x9E3779B97F4A7C15ULL) ^
                              (static_cast<std::uint64_t>(::getpid()) << 32) ^
                              counter.fetch_add(1, std::memory_order_relaxed);
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(mix));
    return directory + "/.velmora-" + suffix + ".tmp";
}

FileDescriptor CreateTemporary(const std::string& name, const std::string& directory,
                               std::string& path_out)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_out = TemporaryName(directory);
        const int fd = ::open(path_out.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return FileDescriptor(fd);
        if (errno != EEXIST)
            break;
    }
    path_out.clear();
    ThrowCreateError(name);
}

// Gives the temporary file the target's name; afterwards only a hard link's original name is left
// for the temporary file's destructor to remove.
void PutInPlace(const std::string& name, TemporaryFile& temporary, const std::string& target,
                bool replace_existing)
{
    if (replace_existing) {
        if (::rename(temporary.Path().c_str(), target.c_str()) != 0)
            ThrowCreateError(name);
        temporary.Keep();
        return;
    }
    if (::renameat2(AT_FDCWD, temporary.Path().c_str(), AT_FDCWD, target.c_str(),
                    RENAME_NOREPLACE) == 0) {
        temporary.Keep();
        return;
    }
    if (errno == EEXIST)
        ThrowExists(name);
    if (errno != EINVAL && errno != ENOSYS)
        ThrowCreateError(name);
    // A file system without no-replace renames: a hard link fails the same way on an existing name.
    if (::link(temporary.Path().c_str(), target.c_str()) != 0) {
        if (errno == EEXIST)
            ThrowExists(name);
        ThrowCreateError(name);
    }
}

// An unnamed file in the folder (O_TMPFILE): it vanishes by itself if the program dies before it
// is linked under a name. -1 with errno set when the file system or the system cannot make one
// (then `unsupported` is set, and a named temporary file serves instead).
int OpenUnnamed(const std::string& directory, bool& unsupported) noexcept
{
    unsupported = true;
#ifdef O_TMPFILE
    // The file is linked through /proc/self/fd, which must be there.
    static const bool proc = ::access("/proc/self/fd", X_OK) == 0;
    if (!proc)
        return -1;
    const int fd = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    unsupported = fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL);
    return fd;
#else
    (void)directory;
    return -1;
#endif
}

// Gives the unnamed file the target's name: directly when no file may be replaced (the link fails
// on an existing name), else through a named link renamed over the target in one step.
void LinkInPlace(const std::string& name, const FileDescriptor& file, const std::string& directory,
                 const std::string& target, bool replace_existing)
{
    const std::string self = "/proc/self/fd/" + std::to_string(file.Get());
    if (!replace_existing) {
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return;
        if (errno == EEXIST)
            ThrowExists(name);
        ThrowCreateError(name);
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        TemporaryFile temporary(TemporaryName(directory));
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.Path().c_str(),
                     AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST)
                continue;
            temporary.Keep();
            ThrowCreateError(name);
        }
        if (::rename(temporary.Path().c_str(), target.c_str()) != 0)
            ThrowCreateError(name);
        temporary.Keep();
        return;
    }
    ThrowCreateError(name, EEXIST);
}

// Gives the new file the replaced one's owner and permissions, then the bytes.
void Fill(const FileDescriptor& file, const struct stat* existing,
          std::span<const std::uint8_t> bytes, bool flush)
{
    if (existing) {
        // Best effort: an ordinary user cannot give a file away, and that is fine.
        [[maybe_unused]] const int owner = ::fchown(file.Get(), existing->st_uid, existing->st_gid);
        ::fchmod(file.Get(), existing->st_mode & 07777);
    }
    if (!WriteAll(file.Get(), bytes))
        ThrowWriteError();
    if (flush && ::fsync(file.Get()) != 0)
        ThrowWriteError();
}

void FlushDirectory(const std::string& directory) noexcept
{
    FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0)
        ::fsync(dir.Get());
}

}  // namespace

void SaveBytes(const std::string& name, std::span<const std::uint8_t> bytes,
               const SaveOptions& options)
{
    if (name.empty())
        ThrowCreateError(name, ENOENT);
    const std::string target = ResolveLinks(name);

    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT)
        ThrowCreateError(name);
    if (exists) {
        if (S_ISDIR(existing.st_mode))
            ThrowCreateError(name, EISDIR);
        if (!options.replace_existing)
            ThrowExists(name);
        if (!S_ISREG(existing.st_mode)) {
            WriteInPlace(name, target, bytes);
            return;
        }
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            ThrowCreateError(name);
    }

    const std::string directory = DirectoryOf(target);
    bool unsupported = false;
    if (FileDescriptor unnamed(OpenUnnamed(directory, unsupported)); unnamed.Get() >= 0) {
        Fill(unnamed, exists ? &existing : nullptr, bytes, options.flush);
        LinkInPlace(name, unnamed, directory, target, options.replace_existing);
        if (!unnamed.Close())
            ThrowWriteError();
        if (options.flush)
            FlushDirectory(directory);
        return;
    }
    if (!unsupported)
        ThrowCreateError(name);

    std::string temporary_path;
    FileDescriptor file = CreateTemporary(name, directory, temporary_path);
    TemporaryFile temporary(temporary_path);
    Fill(file, exists ? &existing : nullptr, bytes, options.flush);
    if (!file.Close())
        ThrowWriteError();

    PutInPlace(name, temporary, target, options.replace_existing);
    if (options.flush)
        FlushDirectory(directory);
}

void SavePicture(const std::string& name, const Bitmap& picture, const SaveOptions& options)
{
    SaveBytes(name, EncodeBmp(picture), options);
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) noexcept
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written == 0)
            errno = ENOSPC;  // nothing stored: as good as no room
        if (written <= 0)
            return false;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

bool FlushFileSystemOf(const std::string& path) noexcept
{
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    return file.Get() >= 0 && ::syncfs(file.Get()) == 0;
}

}  // namespace velmora
