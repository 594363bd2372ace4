// SPDX-License-Identifier: MIT
#include "faces/cli/progressline.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "faces/cli/output.h"
#include "system/console.h"

namespace velmora::cli {
namespace {

// Estimates how much of a run is done and draws it on one terminal line with the rate and the time
// left. RunShare gives the fraction that Update takes, negative meaning unknown to both. What is
// drawn goes to standard error, and shown_ records whether there is a line to erase.
std::string Duration(double seconds)
{
    // Rounds to the nearest second: 75.4 prints as 1:15. Hours are not split off, so 3700 prints
    // as 61:40.
    const auto whole = static_cast<long long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return text;
}

}  // namespace

double RunShare(const InputProgress& input, unsigned long long finished) noexcept
{
    double lines = static_cast<double>(input.lines_seen);
    if (!input.ended) {
        if (input.size == 0 || input.bytes_read == 0)
            return -1.0;
        // With 200 lines seen in 1000 of 5000 bytes, 1000 lines are expected, and 250 finished
        // ones give 0.25.
        lines *= static_cast<double>(input.size) / static_cast<double>(input.bytes_read);
    }
    if (lines < 1.0)
        return -1.0;
    // The estimate may fall below the lines finished, hence the cap.
    return std::min(1.0, static_cast<double>(finished) / lines);
}

ProgressLine::ProgressLine(bool wanted)
    : enabled_(wanted && ErrorsToTerminal()), start_(Clock::now())
{
}

void ProgressLine::Update(std::size_t done, double fraction)
{
    if (!enabled_)
        return;
    const auto now = Clock::now();
    // After Clear() shown_ is false, so the next call draws without waiting.
    if (shown_ && now - last_draw_ < std::chrono::milliseconds(100))
        return;
    last_draw_ = now;
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    const double rate = elapsed > 0 ? static_cast<double>(done) / elapsed : 0.0;
    char text[160];
    if (fraction < 0) {
        std::snprintf(text, sizeof text, "\r%zu image%s  %.0f images/s\x1b[K", done,
                      done > 1 ? "s" : "", rate);
    } else {
        // 30 s spent at 0.25 leave 30 * 0.75 / 0.25 = 90 s, shown as 1:30; at 0 the time is shown
        // as "?".
        const double left = fraction > 0 ? elapsed * (1 - fraction) / fraction : -1;
        std::snprintf(text, sizeof text, "\r%zu image%s  %3.0f %%  %.0f images/s  reste %s\x1b[K",
                      done, done > 1 ? "s" : "", 100.0 * fraction, rate,
                      left >= 0 ? Duration(left).c_str() : "?");
    }
    WriteTextTo(kStandardError, text);
    shown_ = true;
}

void ProgressLine::Show(std::string_view text)
{
    if (!enabled_)
        return;
    WriteTextTo(kStandardError, "\r" + std::string(text) + "\x1b[K");
    shown_ = true;
}

void ProgressLine::Clear()
{
    if (!shown_)
        return;
    WriteTextTo(kStandardError, "\r\x1b[K");
    shown_ = false;
}

}  // namespace velmora::cli
