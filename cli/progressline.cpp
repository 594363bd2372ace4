/*
 * Redraws a one-line progress report in place on standard error, and writes nothing when that is
 * not a terminal. Update and Show overwrite the line and set shown_; Clear erases it only when
 * that flag is set. Update is throttled against last_draw_, Show is not.
 */
#include "cli/progressline.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "cli/output.h"
#include "cli/platform.h"

namespace velmora::cli {
namespace {

std::string Duration(double seconds)
{
    // Adding 0.5 rounds to the nearest second before the split: 59.6 becomes 60, shown as 1:00.
    const auto whole = static_cast<long long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return text;
}

}  // namespace

ProgressLine::ProgressLine(std::size_t total)
    : enabled_(IsTerminal(STDERR_FILENO)), total_(total), start_(Clock::now())
{
}

void ProgressLine::Update(std::size_t done)
{
    if (!enabled_)
        return;
    const auto now = Clock::now();
    // Redraws come at least 100 ms apart, but a line not on screen is drawn at once.
    if (shown_ && now - last_draw_ < std::chrono::milliseconds(100))
        return;
    last_draw_ = now;
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    const double rate = elapsed > 0 ? static_cast<double>(done) / elapsed : 0.0;
    const double percent = total_ == 0 ? 100.0 : 100.0 * static_cast<double>(done) /
                                                     static_cast<double>(total_);
    char text[160];
    // The closing escape erases to the line's end, so a shorter text leaves nothing of a longer
    // one.
    std::snprintf(text, sizeof text, "\r%zu/%zu  %3.0f %%  %.0f images/s  reste %s\x1b[K", done,
                  total_, percent, rate,
                  rate > 0 ? Duration(static_cast<double>(total_ - done) / rate).c_str() : "?");
    WriteTextTo(STDERR_FILENO, text);
    shown_ = true;
}

void ProgressLine::Show(const char* text)
{
    if (!enabled_)
        return;
    WriteTextTo(STDERR_FILENO, std::string("\r") + text + "\x1b[K");
    shown_ = true;
}

void ProgressLine::Clear()
{
    if (!shown_)
        return;
    WriteTextTo(STDERR_FILENO, "\r\x1b[K");
    shown_ = false;
}

}  // namespace velmora::cli
