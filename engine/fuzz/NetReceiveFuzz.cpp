// Feeds bytes from the wire to the receive path: the session messages a linked machine may send
// (split into several by a one-byte length before each), the session query datagrams, the system
// messages' name reader, and then the packet's header checks over whatever reached the queue.

#include "engine/net/DirectPlay.h"
#include "engine/net/Packet.h"
#include "platform/clock/Clock.h"
#include "platform/net/EnetNetService.h"
#include "platform/net/SystemMessage.h"
#include "platform/net/WireFormat.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace {

class FuzzPacket final : public engine::Packet {
public:
    FuzzPacket() { SetBuffer(bytes_.data(), bytes_.size()); }

private:
    std::array<std::uint8_t, kReceiveArea> bytes_ {};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace net = platform::net;
    const std::span<const std::uint8_t> bytes(data, size);
    (void)net::wire::DecodeQuery(bytes);
    (void)net::wire::DecodeReply(bytes);
    (void)net::ReadShortName(bytes);

    static platform::ManualClock clock;
    auto service = std::make_unique<net::EnetNetService>(clock, 0);
    // Machine 2 is a known peer with one player, so that its data messages reach the queue.
    service->InjectForTest(2, net::wire::Encode(net::wire::Kind::PlayerCreated, { 0x20001, 0, "peer" }));
    net::PlayerId local = 0;
    service->CreatePlayer("local", 0, local);
    for (std::size_t pos = 0; pos + 2 <= size;) {
        const std::uint32_t node = data[pos] % 4;
        const std::size_t length = std::min<std::size_t>(data[pos + 1], size - pos - 2);
        service->InjectForTest(node, bytes.subspan(pos + 2, length));
        pos += 2 + length;
    }

    engine::DirectPlayInterface = std::move(service);
    FuzzPacket packet;
    packet.SetPlayerId(local);
    while (packet.Receive() != 0) { }
    engine::DirectPlayInterface.reset();
    return 0;
}
