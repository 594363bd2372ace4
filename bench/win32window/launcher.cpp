// SPDX-License-Identifier: MIT
// Start-up time of window programs: starts each program, waits until it first sits idle waiting
// for input (WaitForInputIdle) - by then its window is shown and every first WM_PAINT handled -
// and ends it. The programs run in turn, so both meet the same conditions.
//
// Usage: win32window-launcher RUNS PROGRAM...
// Prints, for each program, the median and the smallest time in milliseconds over RUNS starts.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

double Now()
{
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Milliseconds from CreateProcess to the program's first idle wait; negative on failure.
double StartToIdle(const std::wstring& program)
{
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const double start = Now();
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return -1;
    const DWORD waited = WaitForInputIdle(process.hProcess, 30000);
    const double elapsed = Now() - start;
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return waited == 0 ? elapsed : -1;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        std::fputs("Usage : win32window-launcher LANCEMENTS PROGRAMME...\n", stderr);
        return 2;
    }
    const int runs = std::max(1, _wtoi(argv[1]));
    const int programs = argc - 2;
    std::vector<std::vector<double>> times(static_cast<std::size_t>(programs));
    for (int i = 0; i < programs; ++i) StartToIdle(argv[2 + i]);  // warm the file cache
    for (int run = 0; run < runs; ++run) {
        for (int i = 0; i < programs; ++i) {
            const double time = StartToIdle(argv[2 + i]);
            if (time < 0) {
                std::fwprintf(stderr, L"%ls n'a pas démarré\n", argv[2 + i]);
                return 1;
            }
            times[static_cast<std::size_t>(i)].push_back(time);
        }
    }
    for (int i = 0; i < programs; ++i) {
        auto& list = times[static_cast<std::size_t>(i)];
        std::sort(list.begin(), list.end());
        std::wprintf(L"%ls %.1f %.1f\n", argv[2 + i], list[list.size() / 2], list.front());
    }
    return 0;
}
