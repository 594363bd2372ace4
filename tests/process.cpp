// SPDX-License-Identifier: MIT
#include "tests/process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace velmora::test {
namespace {

// Starts a program with redirected standard streams, serves them from one poll loop until both
// outputs have ended, and then reaps the child. Descriptors are plain ints where -1 means closed:
// CloseFd sets it, and the loop uses it both to skip a stream and to know when to stop. The
// calling process keeps SIGPIPE ignored afterwards.
struct Pipe {
    int read = -1;
    int write = -1;
    Pipe()
    {
        int fds[2];
        // Close-on-exec drops these descriptors in the program, while the dup2 copies on 0 to 2
        // stay open. Otherwise the program would hold a writing end of its own input and never see
        // it end.
        if (::pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe2");
        read = fds[0];
        write = fds[1];
    }
};

void CloseFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessSetup& setup)
{
    const std::string& input = setup.input;
    const std::string& cwd = setup.cwd;
    // The argument list is made before the fork: the child only calls what is safe after one.
    std::vector<char*> args;
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    Pipe in, out, err;
    int terminal = -1;
    int terminal_child = -1;
    if (setup.stderr_terminal) {
        char name[256];
        if (::openpty(&terminal, &terminal_child, name, nullptr, nullptr) != 0)
            throw std::runtime_error("openpty");
        termios mode{};
        ::tcgetattr(terminal_child, &mode);
        ::cfmakeraw(&mode);  // the bytes as written, no newline translation
        ::tcsetattr(terminal_child, TCSANOW, &mode);
    }
    int stdout_file = -1;
    if (!setup.stdout_path.empty()) {
        stdout_file = ::open(setup.stdout_path.c_str(), O_WRONLY | O_CLOEXEC);
        if (stdout_file < 0)
            throw std::runtime_error("open " + setup.stdout_path);
    }
    // Closed before the fork, so no process holds a reading end and writes to this pipe raise
    // SIGPIPE or fail with EPIPE.
    if (setup.stdout_closed_pipe)
        CloseFd(out.read);
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork");
    if (pid == 0) {
        ::signal(SIGPIPE, setup.ignore_sigpipe ? SIG_IGN : SIG_DFL);
        ::dup2(in.read, STDIN_FILENO);
        ::dup2(stdout_file >= 0 ? stdout_file : out.write, STDOUT_FILENO);
        ::dup2(terminal_child >= 0 ? terminal_child : err.write, STDERR_FILENO);
        // A failed chdir or execv reaches the caller as exit code 126 or 127, not as an exception.
        if (!cwd.empty() && ::chdir(cwd.c_str()) != 0)
            ::_exit(126);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    // End of file comes only when every writing end is closed, so keeping out.write or err.write
    // open here would leave the loop waiting for ever.
    CloseFd(in.read);
    CloseFd(out.write);
    CloseFd(err.write);
    CloseFd(stdout_file);
    CloseFd(terminal_child);
    if (terminal >= 0) {  // the terminal's output is read instead of the error pipe
        CloseFd(err.read);
        err.read = terminal;
    }
    ::signal(SIGPIPE, SIG_IGN);

    ProcessResult result;
    std::size_t fed = 0;
    if (input.empty())
        CloseFd(in.write);
    while (out.read >= 0 || err.read >= 0) {
        // poll skips negative descriptors and zeroes their revents, so closed streams keep their
        // slots and fds[i] still matches readers[i].
        pollfd fds[3] = {{out.read, POLLIN, 0}, {err.read, POLLIN, 0}, {in.write, POLLOUT, 0}};
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error("poll");
        }
        if (in.write >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n = ::write(in.write, input.data() + fed, input.size() - fed);
            if (n > 0)
                fed += static_cast<std::size_t>(n);
            if ((n < 0 && errno != EINTR && errno != EAGAIN) || n == 0 || fed == input.size())
                CloseFd(in.write);
        }
        std::pair<int*, std::string*> readers[2] = {{&out.read, &result.out},
                                                   {&err.read, &result.err}};
        for (int i = 0; i < 2; ++i) {
            // A hang-up can arrive with bytes still buffered, so POLLHUP leads to a read, not
            // straight to a close.
            if (*readers[i].first < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buffer[65536];
            const ssize_t n = ::read(*readers[i].first, buffer, sizeof buffer);
            if (n > 0)
                readers[i].second->append(buffer, static_cast<std::size_t>(n));
            else if (n == 0 || errno != EINTR)  // a terminal gives EIO once its child is gone
                CloseFd(*readers[i].first);
        }
    }
    // Still open if the program closed both outputs before taking all its input; it may need to
    // see the end of input before it exits.
    CloseFd(in.write);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // For example, exit(3) gives 3, and death by SIGSEGV (11) gives 139.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

}  // namespace velmora::test
