// SPDX-License-Identifier: MIT
// Running a program on Windows: arguments are UTF-8, given to the child on a command line quoted
// the way CommandLineToArgvW reads it back; its output comes through pipes, read by threads.
#include <windows.h>

#include <stdexcept>
#include <thread>

#include "system/windows/widetext.h"
#include "tests/process.h"

namespace velmora::test {
namespace {

// Builds a command line that splits back into the same arguments, starts the program with three
// pipes as its standard streams, and collects what it writes. Two helper threads feed the input
// and read the errors while the calling thread reads standard output, so a full pipe on one stream
// does not hold up the others. Handle owns the pipe ends and the process.
std::wstring Wide(const std::string& text)
{
    std::wstring wide;
    if (!win32::WideFromUtf8(text, wide))
        throw std::runtime_error("not UTF-8: " + text);
    return wide;
}

// One argument as CommandLineToArgvW reads it back (backslashes are literal unless they come
// before a quote).
std::wstring Quoted(const std::wstring& arg)
{
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return arg;
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are held back until the next character settles their meaning. Before a
        // quote, n of them become 2n + 1, so one becomes three and the quote stays literal; before
        // anything else they go out unchanged.
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    // Trailing backslashes now stand before the closing quote, so they are doubled to keep it from
    // being escaped: one becomes two.
    out.append(backslashes * 2, L'\\');
    return out + L'"';
}

std::wstring ProgramPath(const std::string& path)
{
    std::wstring wide = Wide(path);
    for (wchar_t& c : wide)
        if (c == L'/')
            c = L'\\';
    return wide;
}

std::wstring CommandLine(const std::vector<std::string>& argv)
{
    // The program name is parsed by a simpler rule, where a backslash never escapes a quote, so it
    // is wrapped without Quoted. An empty argv makes at(0) throw.
    std::wstring line = L"\"" + ProgramPath(argv.at(0)) + L"\"";
    for (std::size_t i = 1; i < argv.size(); ++i)
        line += L" " + Quoted(Wide(argv[i]));
    return line;
}

struct Handle {
    HANDLE value = INVALID_HANDLE_VALUE;
    Handle() = default;
    explicit Handle(HANDLE handle) : value(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { Close(); }
    // Resets the value, so a pipe end closed early is not closed again by the destructor.
    void Close()
    {
        if (value != INVALID_HANDLE_VALUE && value != nullptr)
            ::CloseHandle(value);
        value = INVALID_HANDLE_VALUE;
    }
};

// A pipe whose `child` end is inherited by the child and whose other end stays with the parent.
void MakePipe(Handle& read, Handle& write, bool child_reads)
{
    // Both ends start out inheritable and the parent's is then withdrawn; a child that inherited
    // the writing end of its own input would never see it end.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    if (!::CreatePipe(&read.value, &write.value, &inherit, 0))
        throw std::runtime_error("CreatePipe");
    ::SetHandleInformation(child_reads ? write.value : read.value, HANDLE_FLAG_INHERIT, 0);
}

HANDLE Start(const std::vector<std::string>& argv, const std::string& cwd, HANDLE in, HANDLE out,
             HANDLE err)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION info{};
    // Not const, because CreateProcessW may write into this buffer.
    std::wstring line = CommandLine(argv);
    const std::wstring program = ProgramPath(argv.at(0));
    const std::wstring folder = cwd.empty() ? std::wstring() : Wide(cwd);
    if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                          folder.empty() ? nullptr : folder.c_str(), &startup, &info))
        throw std::runtime_error("CreateProcessW");
    ::CloseHandle(info.hThread);
    return info.hProcess;
}

void ReadAllFrom(HANDLE pipe, std::string& out)
{
    char buffer[65536];
    DWORD n = 0;
    // ReadFile fails once the last writing end is closed and the pipe is drained; that is the
    // normal end, so the failure is not reported.
    while (::ReadFile(pipe, buffer, sizeof buffer, &n, nullptr) && n > 0)
        out.append(buffer, n);
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessSetup& setup)
{
    // Standard streams other than pipes, and signals, are POSIX matters.
    if (!setup.stdout_path.empty() || setup.stdout_closed_pipe || setup.stderr_terminal ||
        setup.ignore_sigpipe)
        throw std::runtime_error("stream set-up not available on Windows");
    const std::string& input = setup.input;
    const std::string& cwd = setup.cwd;
    Handle in_read, in_write, out_read, out_write, err_read, err_write;
    MakePipe(in_read, in_write, true);
    MakePipe(out_read, out_write, false);
    MakePipe(err_read, err_write, false);
    Handle process(Start(argv, cwd, in_read.value, out_write.value, err_write.value));
    // The parent's copies must go before reading starts: while it holds a writing end itself,
    // ReadAllFrom would never return.
    in_read.Close();
    out_write.Close();
    err_write.Close();

    ProcessResult result;
    std::thread feeder([&] {
        std::size_t fed = 0;
        while (fed < input.size()) {
            DWORD n = 0;
            const auto chunk = static_cast<DWORD>(std::min<std::size_t>(input.size() - fed, 65536));
            // A write fails once the program has closed its input; the rest is dropped, and its
            // output and exit code are still collected.
            if (!::WriteFile(in_write.value, input.data() + fed, chunk, &n, nullptr) || n == 0)
                break;
            fed += n;
        }
        // Tells the program that its input has ended; with empty input this happens at once.
        in_write.Close();
    });
    std::thread errors([&] { ReadAllFrom(err_read.value, result.err); });
    ReadAllFrom(out_read.value, result.out);
    errors.join();
    feeder.join();
    ::WaitForSingleObject(process.value, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(process.value, &code);
    // Codes above INT_MAX come out negative: 0xC0000005 becomes -1073741819.
    result.exit_code = static_cast<int>(code);
    return result;
}

}  // namespace velmora::test
