#include "platform/process/SingleInstance.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <functional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr char kRaise = 'R';

// An address in the abstract namespace: nothing on disk to clean up after a crash.
socklen_t MakeAddress(const std::string& name, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::size_t length = std::min(name.size(), sizeof address.sun_path - 1);
    std::memcpy(address.sun_path + 1, name.data(), length);
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

} // namespace

SingleInstance::~SingleInstance()
{
    if (listener_ >= 0)
        ::close(listener_);
}

std::string SingleInstance::SocketName(const std::string& program) const
{
    return "zorby-instance-" + std::to_string(::getuid()) + "-"
        + std::to_string(std::hash<std::string> {}(scope_ + '\n' + program));
}

bool SingleInstance::Acquire(const std::string& program)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return true; // no socket: run without the single-instance rule rather than not at all
    sockaddr_un address {};
    const socklen_t length = MakeAddress(SocketName(program), address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, 4) != 0) {
        const bool taken = errno == EADDRINUSE;
        ::close(fd);
        return !taken;
    }
    listener_ = fd;
    return true;
}

bool SingleInstance::RequestRaise(const std::string& program)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address {};
    const socklen_t length = MakeAddress(SocketName(program), address);
    const bool sent = ::connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0
        && ::send(fd, &kRaise, 1, MSG_NOSIGNAL) == 1;
    ::close(fd);
    return sent;
}

bool SingleInstance::RaiseRequested()
{
    if (listener_ < 0)
        return false;
    bool requested = false;
    for (int fd; (fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        // The request byte may still be on its way; a connection alone counts as the request.
        char byte = 0;
        ::recv(fd, &byte, 1, MSG_DONTWAIT);
        ::close(fd);
        requested = true;
    }
    return requested;
}

} // namespace platform
