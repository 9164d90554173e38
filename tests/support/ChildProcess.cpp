/*
 * Forks a child and links it to the parent with one pipe in each direction. Each side closes the
 * ends it does not use, then passes single bytes; closed ends are held as -1, which makes reads
 * answer 0 and writes false.
 */
#include "tests/support/ChildProcess.h"

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

void CloseEnd(int& fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

char ReadByte(int fd)
{
    char byte = 0;
    return fd >= 0 && read(fd, &byte, 1) == 1 ? byte : 0;
}

bool WriteByte(int fd, char byte)
{
    return fd >= 0 && write(fd, &byte, 1) == 1;
}

} // namespace

ChildProcess::ChildProcess(const std::function<int(ChildProcess&)>& body)
{
    if (pipe(toParent_) != 0 || pipe(toChild_) != 0)
        return;
    pid_ = fork();
    if (pid_ == 0) {
        // If the child kept its own copy of the parent's write end open, its read would not end
        // when the parent goes away.
        CloseEnd(toParent_[0]);
        CloseEnd(toChild_[1]);
        _exit(body(*this));
    }
    CloseEnd(toParent_[1]);
    CloseEnd(toChild_[0]);
}

ChildProcess::~ChildProcess()
{
    Kill();
    for (int* fd : { &toParent_[0], &toParent_[1], &toChild_[0], &toChild_[1] })
        CloseEnd(*fd);
}

bool ChildProcess::Tell(char byte) const
{
    return WriteByte(toParent_[1], byte);
}

char ChildProcess::Hear() const
{
    return ReadByte(toChild_[0]);
}

char ChildProcess::Heard() const
{
    return ReadByte(toParent_[0]);
}

char ChildProcess::HeardWithin(int milliseconds) const
{
    pollfd ready { toParent_[0], POLLIN, 0 };
    // A closed pipe also counts as ready, so a dead child gives 0 at once instead of after the
    // full time.
    return poll(&ready, 1, milliseconds) == 1 ? Heard() : 0;
}

bool ChildProcess::Send(char byte) const
{
    return WriteByte(toChild_[1], byte);
}

void ChildProcess::Kill()
{
    // In the child pid_ is 0, and a signal sent to process 0 would reach the whole group.
    if (pid_ <= 0)
        return;
    kill(pid_, SIGKILL);
    Wait();
}

int ChildProcess::Wait()
{
    if (pid_ <= 0)
        return -1;
    int status = 0;
    const pid_t reaped = waitpid(pid_, &status, 0);
    // Cleared so that a second call cannot wait for or signal a reused process number.
    pid_ = -1;
    return reaped > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace testsupport
