// SPDX-License-Identifier: MIT
#include "faces/cli/linereader.h"

#include <algorithm>
#include <cstring>

#include "faces/cli/messages.h"
#include "faces/cli/output.h"

namespace velmora::cli {
namespace {

// Cuts an input into lines through one fixed buffer and discards the content of lines that are too
// long. Next consumes the bytes between begin_ and end_ and calls Fill when none are left. Fill
// reads the next chunk, updates the counters, and sets eof_ for good at the end, on a failure or
// on a stop. ReadyForLines is a separate check of the input, which reports one that is not open.
constexpr std::size_t kChunk = 64 * 1024;  // one read

}  // namespace

bool ReadyForLines(const InputFile& input, const std::string& name)
{
    if (!input.IsOpen()) {
        PrintError(Failure{msg::CannotReadInput(name), name, input.Failure()});
        return false;
    }
    if (input.IsStandardInput() && input.IsTerminal())
        PrintNote(msg::kInputFromTerminal);
    return true;
}

LineReader::LineReader(InputFile& input, std::size_t max_line, std::function<bool()> stop)
    : input_(input), max_line_(max_line), stop_(std::move(stop)), buffer_(kChunk)
{
}

bool LineReader::Fill()
{
    if (eof_)
        return false;
    begin_ = end_ = 0;
    while (true) {
        const InputFile::Chunk chunk = input_.Read(buffer_.data(), kChunk);
        if (chunk.count > 0) {
            end_ = chunk.count;
            bytes_read_ += end_;
            newlines_ += static_cast<unsigned long long>(
                std::count(buffer_.data(), buffer_.data() + end_, '\n'));
            last_byte_ = buffer_[end_ - 1];
            return true;
        }
        // An interrupted read is tried again unless a stop function was given and asks to end.
        if (chunk.interrupted && !(stop_ && stop_()))
            continue;
        failure_ = chunk.failure;
        eof_ = true;
        return false;
    }
}

unsigned long long LineReader::LinesSeen() const noexcept
{
    // last_byte_ starts as a line feed, so an empty input counts 0 lines; "a\nb" counts 2 once the
    // end is reached.
    return newlines_ + (eof_ && last_byte_ != '\n' ? 1 : 0);
}

LineReader::Result LineReader::Next(std::string& line)
{
    line.clear();
    bool too_long = false;
    bool any = false;
    while (true) {
        if (begin_ == end_ && !Fill())
            break;
        any = true;
        const char* start = buffer_.data() + begin_;
        const std::size_t available = end_ - begin_;
        const void* found = std::memchr(start, '\n', available);
        const std::size_t length =
            found ? static_cast<std::size_t>(static_cast<const char*>(found) - start) : available;
        // The line feed is not counted, so a line of exactly max_line_ bytes is accepted. Once
        // set, too_long lasts until the line's end, and the rest is read without being stored.
        if (!too_long && line.size() + length > max_line_) {
            too_long = true;
            line.clear();
            line.shrink_to_fit();
        }
        if (!too_long)
            line.append(start, length);
        begin_ += found ? length + 1 : length;
        if (found)
            return too_long ? Result::kTooLong : Result::kLine;
    }
    // With no byte since the last line feed there is no further line: "a\n" gives one line, not an
    // empty second one.
    if (!any || failure_ != Reason::kNone)
        return Result::kEnd;  // a line cut by a read error is not used
    return too_long ? Result::kTooLong : Result::kLine;
}

}  // namespace velmora::cli
