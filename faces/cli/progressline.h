// SPDX-License-Identifier: MIT
// The progress line of a long run on a terminal: "1234 images  12 %  850 images/s  reste 0:10"
// (the share and the time left only when the size of the whole run is known).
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
