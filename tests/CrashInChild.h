// Runs work in a child process that a stand-in may end for real (a crash), so that the test goes
// on in the parent with what the child left on the disk.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace test {

// True when the child was ended by SIGKILL; it leaves at once after work otherwise.
inline bool KilledInChild(const std::function<void()>& work) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        work();
        ::_exit(0);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace test
