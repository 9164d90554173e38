#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace platform::net {

// A non-blocking IPv4 datagram socket for the session query; addresses in host byte order.
class UdpSocket {
public:
    UdpSocket() = default;
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Binds every interface at the port (0: any free port). `shared` lets several sockets of this
    // machine bind the same port: each of them hears the broadcasts sent to it.
    bool Open(std::uint16_t port, bool shared);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    bool SendTo(std::uint32_t ip, std::uint16_t port, std::span<const std::uint8_t> bytes);
    // The size of the next waiting datagram (cut to the area), or nothing when none waits.
    std::optional<std::size_t> ReceiveFrom(std::span<std::uint8_t> area, std::uint32_t& ip, std::uint16_t& port);

private:
    int fd_ = -1;
};

// The IPv4 address of a host name or dotted address, or nothing.
std::optional<std::uint32_t> ResolveIpv4(const std::string& host);

} // namespace platform::net
