/*
 * Wraps one IPv4 datagram socket and resolves host names to IPv4 addresses. Open makes and binds
 * the descriptor, and sending and receiving fail quietly until it has succeeded. Addresses and
 * ports are swapped to network order only at the system calls, so callers see host order
 * throughout.
 */
#include "platform/net/UdpSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::net {

UdpSocket::~UdpSocket()
{
    Close();
}

bool UdpSocket::Open(std::uint16_t port, bool shared)
{
    // Reopening must release the old descriptor first, or it would leak when fd_ is overwritten.
    Close();
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0)
        return false;
    // Without SO_BROADCAST the system refuses sends to a broadcast address.
    const int on = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    // Address sharing has to be set before bind, which is where the port conflict is judged.
    if (shared)
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(port);
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        Close();
        return false;
    }
    return true;
}

void UdpSocket::Close()
{
    if (fd_ >= 0)
        ::close(fd_);
    // Back to -1, so a second Close, or the destructor after it, closes nothing.
    fd_ = -1;
}

bool UdpSocket::SendTo(std::uint32_t ip, std::uint16_t port, std::span<const std::uint8_t> bytes)
{
    if (fd_ < 0)
        return false;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(ip);
    address.sin_port = htons(port);
    return ::sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&address), sizeof address)
        == static_cast<ssize_t>(bytes.size());
}

std::optional<std::size_t> UdpSocket::ReceiveFrom(std::span<std::uint8_t> area, std::uint32_t& ip, std::uint16_t& port)
{
    if (fd_ < 0)
        return std::nullopt;
    sockaddr_in address {};
    socklen_t length = sizeof address;
    const ssize_t n = ::recvfrom(fd_, area.data(), area.size(), 0, reinterpret_cast<sockaddr*>(&address), &length);
    // Only a negative count means nothing was read; an empty datagram gives 0 and is returned as a
    // size.
    if (n < 0)
        return std::nullopt;
    ip = ntohl(address.sin_addr.s_addr);
    port = ntohs(address.sin_port);
    return static_cast<std::size_t>(n);
}

std::optional<std::uint32_t> ResolveIpv4(const std::string& host)
{
    in_addr parsed {};
    // A dotted address is answered here without a name lookup.
    if (::inet_aton(host.c_str(), &parsed) != 0)
        return ntohl(parsed.s_addr);
    addrinfo hints {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return std::nullopt;
    // Takes the first address found; the hints limit the list to IPv4, which makes the cast valid.
    const std::uint32_t ip = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    ::freeaddrinfo(found);
    return ip;
}

} // namespace platform::net
