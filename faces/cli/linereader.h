// SPDX-License-Identifier: MIT
// Lines of an input stream, one at a time, with a bound on what one line may hold.
//
// Next() gives each line without its "\n" (the last one may lack it). A line longer than the
// bound is not kept: Next() reports it as too long, after reading and dropping the rest of it, so
// that memory stays within the bound plus one read buffer whatever the input. A read error ends
// the lines with the error code kept; so does a stop requested while a read waits (a signal
// interrupting it and `stop` returning true).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace velmora::cli {

class LineReader {
public:
    enum class Result { kLine, kTooLong, kEnd };

    LineReader(int fd, std::size_t max_line, std::function<bool()> stop = {});

    Result Next(std::string& line);
    // The error code of a failed read, 0 when the input simply ended (or a stop ended it).
    int Error() const noexcept { return error_; }
    // How many bytes have been read so far.
    unsigned long long BytesRead() const noexcept { return bytes_read_; }

private:
    bool Fill();

    int fd_;
    std::size_t max_line_;
    std::function<bool()> stop_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    int error_ = 0;
    unsigned long long bytes_read_ = 0;
};

}  // namespace velmora::cli
