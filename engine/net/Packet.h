#pragma once

#include "engine/core/Base.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace engine {

// The engine's network message: one buffer, owned by the derived class, that is sent to every
// player or to one and that receives messages. A message starts with a 32-bit little-endian word
// holding the total length in its high 16 bits and the type in its low byte.
//
// What the service hands over is checked first: a player message must hold its header and as many
// bytes as the header says, and must fit the receive area and the buffer; any other is dropped and
// counted, so no earlier message's bytes are left where the game reads. Messages of other types
// that WaitFor takes out while waiting are kept, in order, for the next receive.
class Packet : public Base {
public:
    static constexpr ClassId kClassId = 0x2603;
    static constexpr std::size_t kReceiveArea = 3000;
    static constexpr std::size_t kReceiveFromArea = 1024;
    static constexpr std::size_t kHeaderSize = 4;
    // The most messages kept aside by WaitFor; more are dropped and counted.
    static constexpr std::size_t kMaxKept = 256;
    // The pause between two looks for a message while WaitFor waits.
    static constexpr std::uint32_t kWaitPollMs = 1;

    Packet() = default;

    // True for its own id and the root's only.
    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // A packet keeps nothing in files.
    void Load(BinaryFile& file) override;
    void Save(BinaryFile& file) override;

    // Sends the header's length of bytes from this machine's player to every other player; the
    // error word is cleared first and takes a failure.
    virtual void SendToAll(bool guaranteed);
    // Waits for a message of the type (0: any) from the sender, at most `seconds` (0: no limit);
    // true when it is in the buffer.
    virtual bool WaitFor(std::uint32_t sender, std::uint32_t seconds, std::uint8_t type);

    // Where messages are built and received; the derived class owns it.
    void SetBuffer(std::uint8_t* buffer, std::size_t size);
    // Keeps the id as the sender and receiver of this packet and as LocalPlayerId.
    void SetPlayerId(std::uint32_t id);
    void SendTo(std::uint32_t playerId, bool guaranteed);
    // 0 when none waits (or on a failure of the service, which is shown and ends the program),
    // 1 for a system message, 2 for a player message.
    int Receive();
    // The next message from that player; false when there is none or on failure (kept in the
    // error word).
    bool ReceiveFrom(std::uint32_t sender);

    std::uint8_t GetType() const;
    std::uint32_t GetHeader() const;
    std::uint32_t GetSenderId() const { return senderId_; }
    std::uint32_t GetReceiverId() const { return receiverId_; }
    std::uint32_t GetPlayerId() const { return playerId_; }
    // Messages dropped as malformed or oversized, or because too many were kept aside.
    std::size_t GetDroppedCount() const { return dropped_; }

    // True when the bytes hold a header whose length is their own size.
    static bool IsWellFormed(std::span<const std::uint8_t> message);

private:
    struct Kept {
        std::uint32_t from = 0;
        std::uint32_t to = 0;
        std::vector<std::uint8_t> bytes;
    };
    enum class Take { Message, None, Failed };

    void Send(std::uint32_t to, bool guaranteed);
    // The next acceptable message from the service into area_; drops the others.
    Take TakeFromService(std::uint32_t from, std::uint32_t flags, std::size_t areaSize, std::uint32_t& result);
    bool TakeKept(std::uint32_t sender, bool anySender, std::uint8_t type, bool anyType);
    bool Deliver(std::uint32_t from, std::uint32_t to, std::span<const std::uint8_t> bytes);

    std::uint32_t senderId_ = 0;
    std::uint32_t receiverId_ = 0;
    std::uint32_t playerId_ = 0;
    std::uint8_t* buffer_ = nullptr;
    std::size_t bufferSize_ = 0;
    std::array<std::uint8_t, kReceiveArea> area_ {};
    std::uint32_t areaFrom_ = 0;
    std::uint32_t areaTo_ = 0;
    std::size_t areaSize_ = 0;
    std::deque<Kept> kept_;
    std::size_t dropped_ = 0;
};

} // namespace engine
