#pragma once

#include <string>

namespace platform {

// One running copy of a program per user and registry: the first start claims a local socket
// named after the program and the scope; a later start finds it taken, asks the first to raise
// its window, and leaves.
class SingleInstance {
public:
    // The scope tells apart users and installations that must not see each other (the user id and
    // the registry file).
    explicit SingleInstance(std::string scope)
        : scope_(std::move(scope))
    {
    }
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this is the first instance of the program; it then listens for raise requests.
    bool Acquire(const std::string& program);
    // Asks the running instance to raise its window; false when none answered.
    bool RequestRaise(const std::string& program);
    // Whether another start asked this one to raise its window since the last call.
    bool RaiseRequested();

private:
    std::string SocketName(const std::string& program) const;

    std::string scope_;
    int listener_ = -1;
};

} // namespace platform
