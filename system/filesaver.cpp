// SPDX-License-Identifier: MIT
// The safe save's steps, once for every system; what each system does for a step is in
// unix/filesaver.inc and windows/filesaver.inc:
//
//   struct Target          the file a name leads to: its kind (TargetKind), and for a device
//                          whether the system lists it as a file (a device such as NUL is not)
//   Examine(name)          the target, or FileCreateError when the system cannot tell
//   CheckReplaceable       FileCreateError when the existing file may not be replaced
//   class InPlace          a device written where it stands: opened by its constructor, filled by
//                          Write(bytes), closed by Finish()
//   class Replacement      the new file beside the target: made by its constructor, filled by
//                          Write(bytes) chunk by chunk, completed by Finish(flush) (permissions,
//                          flush, close), given the target's name by PutInPlace(replace); its
//                          destructor closes and removes it unless it was put in place
//   FlushFolder            makes the new name itself durable
//   FlushFileSystemOf, CurrentProcessId
#include "system/filesaver.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "system/oserror.h"

namespace velmora::saving {

enum class TargetKind { kMissing, kFolder, kFile, kDevice };

// Tries at finding a temporary name that no file has yet.
inline constexpr int kTemporaryAttempts = 100;

[[noreturn]] void ThrowCreateError(const std::string& name, Reason cause)
{
    throw FileCreateError(Describe(Reason::kCannotCreateFile, {name}), name, cause);
}

// The file was not created either: the target keeps what it had.
[[noreturn]] void ThrowWriteError(const std::string& name, Reason cause)
{
    throw WriteError(Describe(Reason::kCannotCreateFile, {name}), name, cause);
}

[[noreturn]] void ThrowExists(const std::string& name)
{
    throw FileExistsError(Describe(Reason::kFileExists, {name}), name);
}

unsigned long CurrentProcessId() noexcept;

// ".velmora-<16 hex digits>.tmp": a new name at every call, unlike any other process's.
std::string TemporaryFileName()
{
    static std::atomic<std::uint64_t> counter{0};
    const auto now =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const std::uint64_t mix = (now * 0x9E3779B97F4A7C15ULL) ^
                              (static_cast<std::uint64_t>(CurrentProcessId()) << 32) ^
                              counter.fetch_add(1, std::memory_order_relaxed);
    char name[40];
    std::snprintf(name, sizeof name, ".velmora-%016llx.tmp", static_cast<unsigned long long>(mix));
    return name;
}

}  // namespace velmora::saving

#ifdef _WIN32
#include "windows/filesaver.inc"
#else
#include "unix/filesaver.inc"
#endif

namespace velmora {

struct FileSaver::State {
    std::string name;
    SaveOptions options;
    saving::Target target;
    std::optional<saving::InPlace> in_place;
    std::optional<saving::Replacement> replacement;
    bool committed = false;
};

FileSaver::FileSaver(const std::string& name, const SaveOptions& options)
    : state_(std::make_unique<State>())
{
    using namespace saving;
    State& state = *state_;
    state.name = name;
    state.options = options;
    if (name.empty())
        ThrowCreateError(name, Reason::kFolderNotFound);
    state.target = Examine(name);
    switch (state.target.kind) {
    case TargetKind::kMissing:
        break;
    case TargetKind::kFolder:
        ThrowCreateError(name, Reason::kIsFolder);
    case TargetKind::kDevice:
        if (state.target.listed && !options.replace_existing)
            ThrowExists(name);
        state.in_place.emplace(state.name, state.target);
        return;
    case TargetKind::kFile:
        if (!options.replace_existing)
            ThrowExists(name);
        CheckReplaceable(name, state.target);
        break;
    }
    state.replacement.emplace(state.name, state.target);
}

FileSaver::~FileSaver() = default;

void FileSaver::Write(std::span<const std::uint8_t> bytes)
{
    if (state_->committed)
        throw std::logic_error("FileSaver::Write after Commit");
    if (state_->in_place)
        state_->in_place->Write(bytes);
    else
        state_->replacement->Write(bytes);
}

void FileSaver::Write(std::string_view bytes)
{
    Write({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

void FileSaver::Commit()
{
    State& state = *state_;
    if (state.committed)
        throw std::logic_error("FileSaver::Commit twice");
    state.committed = true;
    if (state.in_place) {
        state.in_place->Finish();
        return;
    }
    state.replacement->Finish(state.options.flush);
    state.replacement->PutInPlace(state.options.replace_existing);
    if (state.options.flush)
        saving::FlushFolder(state.target);
}

bool FileSaver::WritesInPlace() const noexcept
{
    return state_->in_place.has_value();
}

void SaveBytes(const std::string& name, std::span<const std::uint8_t> bytes,
               const SaveOptions& options)
{
    FileSaver file(name, options);
    file.Write(bytes);
    file.Commit();
}

}  // namespace velmora
