// SPDX-License-Identifier: MIT
#include "ChildProcess.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

// Gives back the default result, Ok false and Output empty, when Argv is empty or the pipe or fork
// fails. Argv[0] has to be a path, since execv does not search PATH.
TChildResult RunChild(const std::vector<std::string>& Argv)
{
    TChildResult result;
    std::vector<char*> args;
    for (const std::string& a : Argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int out[2];
    if (Argv.empty() || ::pipe(out) != 0)
        return result;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(out[0]);
        ::close(out[1]);
        return result;
    }
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // a benchmark stopped midway leaves no loader behind
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(out[1]);
    // Output is drained to its end before waitpid: a child that prints more than the pipe holds
    // would otherwise block while we wait for it.
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n > 0)
            result.Output.append(buffer, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(out[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A failed execv exits with 127, so it counts as not Ok, as does death by a signal.
    result.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}
