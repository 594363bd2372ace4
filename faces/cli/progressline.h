// SPDX-License-Identifier: MIT
// The progress line of a long run on a terminal: "1234 images  12 %  850 images/s  reste 0:10"
// (the share and the time left only when the size of the whole run is known).
//
// The share is that of the input's lines finished (written, skipped or refused, in order) against
// the lines known: every line once the input has ended; while a file is still being read, the lines
// read so far scaled up to the file's size by the bytes read; while a pipe is still being read,
// none, as its end is unknown.
//
// The line is redrawn in place (carriage return, then erase to the end of the line) at most ten
// times a second. It is shown only when wanted and standard error is a terminal; otherwise every
// call does nothing. Clear() erases it so that a message can be written; the next Update() draws
// it again.
#pragma once

#include <chrono>
#include <cstddef>
#include <string_view>

namespace velmora::cli {

// How far the reading of the input has gone.
struct InputProgress {
    unsigned long long lines_seen = 0;
    unsigned long long bytes_read = 0;
    unsigned long long size = 0;  // a regular file's size; 0 for a pipe or a terminal
    bool ended = false;
};

// The share of the run done with `finished` lines finished, from 0 to 1; negative when unknown.
double RunShare(const InputProgress& input, unsigned long long finished) noexcept;

class ProgressLine {
public:
    explicit ProgressLine(bool wanted);

    // Redraws with `done` items finished and `fraction` of the run done (negative when unknown),
    // unless it was drawn less than 100 ms ago.
    void Update(std::size_t done, double fraction);
    // Shows a fixed text instead, for a last step that has no count.
    void Show(std::string_view text);
    // Erases the line if it is shown.
    void Clear();

private:
    using Clock = std::chrono::steady_clock;

    bool enabled_;
    bool shown_ = false;
    Clock::time_point start_;
    Clock::time_point last_draw_{};
};

}  // namespace velmora::cli
