// SPDX-License-Identifier: MIT
// Lines of an input stream, one at a time, with a bound on what one line may hold.
//
// Next() gives each line without its "\n" (the last one may lack it). A line longer than the
// bound is not kept: Next() reports it as too long, after reading and dropping the rest of it, so
// that memory stays within the bound plus one read buffer whatever the input. A read error ends
// the lines with its cause kept; so does a stop requested while a read waits (a signal
// interrupting it and `stop` returning true), without a cause.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/barcode/failure.h"
#include "system/input.h"

namespace velmora::cli {

// Whether `input`, opened from `name` ("-": standard input), can give lines: false after saying
// why it cannot; a note first when the lines are to be typed at a terminal.
bool ReadyForLines(const InputFile& input, const std::string& name);

class LineReader {
public:
    enum class Result { kLine, kTooLong, kEnd };

    LineReader(InputFile& input, std::size_t max_line, std::function<bool()> stop = {});

    Result Next(std::string& line);
    // Why a read failed; kNone when the input simply ended (or a stop ended it).
    Reason Failure() const noexcept { return failure_; }
    // How many bytes have been read so far.
    unsigned long long BytesRead() const noexcept { return bytes_read_; }
    // How many lines those bytes hold: each "\n", and a last line without one once the input ended.
    unsigned long long LinesSeen() const noexcept;
    // Whether the input has ended (or failed, or was stopped): no line is left to read.
    bool Ended() const noexcept { return eof_; }

private:
    bool Fill();

    InputFile& input_;
    std::size_t max_line_;
    std::function<bool()> stop_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    Reason failure_ = Reason::kNone;
    unsigned long long bytes_read_ = 0;
    unsigned long long newlines_ = 0;
    char last_byte_ = '\n';
};

}  // namespace velmora::cli
