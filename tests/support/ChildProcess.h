#pragma once

#include <functional>
#include <sys/types.h>

namespace testsupport {

// A forked child for tests of what processes share. The child runs `body` and ends with its
// result as exit status, without running the parent's destructors or exit handlers. Parent and
// child pass single bytes through two pipes; a read answers 0 once the other side is gone, so a
// parent never waits for a child that died. The child is killed and reaped with the object.
class ChildProcess {
public:
    explicit ChildProcess(const std::function<int(ChildProcess&)>& body);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    // From the child: a byte to the parent, and the parent's next byte (0: the parent is gone).
    bool Tell(char byte) const;
    char Hear() const;
    // From the parent: the child's next byte (0: the child ended without sending one), and a
    // byte to the child.
    char Heard() const;
    // The child's next byte if one comes within the time, else 0.
    char HeardWithin(int milliseconds) const;
    bool Send(char byte) const;
    // Kills the child with SIGKILL and reaps it.
    void Kill();
    // Reaps the child: its exit status, or -1 when it did not exit normally.
    int Wait();

private:
    pid_t pid_ = -1;
    int toParent_[2] = { -1, -1 };
    int toChild_[2] = { -1, -1 };
};

} // namespace testsupport
