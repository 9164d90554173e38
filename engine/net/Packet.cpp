/*
 * Sends and receives length-prefixed messages through the global DirectPlayInterface, using the
 * buffer given to SetBuffer. Outgoing bytes go straight from buffer_, with their length read from
 * the header word. Incoming bytes land first in area_, where TakeFromService checks them, and
 * Deliver then copies them to buffer_ along with the sender and receiver ids. WaitFor sets
 * messages of other types aside in kept_, and the three receiving calls look there before they ask
 * the service.
 */
#include "engine/net/Packet.h"

#include "engine/core/DebugTrace.h"
#include "engine/core/Engine.h"
#include "engine/core/ErrorBox.h"
#include "engine/net/DirectPlay.h"
#include "platform/bytes/LittleEndian.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace engine {

namespace net = platform::net;

namespace {

// Diagnostics: a message that was not taken, for being larger than the area or malformed.
void TraceDropped(const net::ReceivedMessage& received)
{
    DebugTrace("packet dropped: " + std::to_string(received.size) + " bytes from " + std::to_string(received.from));
}

} // namespace

bool Packet::IsKindOf(std::uint32_t id) const
{
    const ClassId classId = static_cast<ClassId>(id);
    return classId == kClassId || classId == Object::kClassId;
}

ClassId Packet::GetClassId() const
{
    return kClassId;
}

void Packet::Load(BinaryFile&) { }
void Packet::Save(BinaryFile&) { }

void Packet::SetBuffer(std::uint8_t* buffer, std::size_t size)
{
    buffer_ = buffer;
    // A null buffer gets size 0, so the size tests in GetType, GetHeader and Deliver also serve as
    // null checks.
    bufferSize_ = buffer ? size : 0;
}

void Packet::SetPlayerId(std::uint32_t id)
{
    playerId_ = id;
    LocalPlayerId = id;
}

std::uint8_t Packet::GetType() const
{
    return bufferSize_ ? buffer_[0] : 0;
}

std::uint32_t Packet::GetHeader() const
{
    return bufferSize_ >= kHeaderSize ? platform::LoadLE32(buffer_) : 0;
}

bool Packet::IsWellFormed(std::span<const std::uint8_t> message)
{
    // The bytes 05 00 08 00 load as 0x00080005, type 5 and length 8, so they pass only as the
    // start of a message of exactly 8 bytes. The size test comes first because the load reads four
    // bytes.
    return message.size() >= kHeaderSize && (platform::LoadLE32(message.data()) >> 16) == message.size();
}

void Packet::SendToAll(bool guaranteed)
{
    Send(net::kAllPlayers, guaranteed);
}

void Packet::SendTo(std::uint32_t playerId, bool guaranteed)
{
    Send(playerId, guaranteed);
}

void Packet::Send(std::uint32_t to, bool guaranteed)
{
    ClearError();
    if (!DirectPlayInterface) {
        SetError(net::kFailed);
        return;
    }
    const std::size_t length = GetHeader() >> 16;
    // A header that claims more than the buffer holds would send whatever lies beyond it.
    if (length > bufferSize_) {
        SetError(net::kInvalidParams);
        return;
    }
    const NetResult result = DirectPlayInterface->Send(
        playerId_, to, guaranteed ? net::kSendGuaranteed : 0, std::span<const std::uint8_t>(buffer_, length));
    if (result != net::kOk)
        SetError(result);
}

bool Packet::Deliver(std::uint32_t from, std::uint32_t to, std::span<const std::uint8_t> bytes)
{
    // A message of exactly the buffer's size still fits. A larger one leaves the buffer and both
    // ids as the previous message set them.
    if (bytes.size() > bufferSize_) {
        ++dropped_;
        return false;
    }
    std::copy(bytes.begin(), bytes.end(), buffer_);
    // The rest is cleared so that a short message never shows an earlier message's bytes.
    std::fill(buffer_ + bytes.size(), buffer_ + bufferSize_, std::uint8_t { 0 });
    senderId_ = from;
    receiverId_ = to;
    return true;
}

Packet::Take Packet::TakeFromService(
    std::uint32_t from, std::uint32_t flags, std::size_t areaSize, std::uint32_t& result)
{
    // Goes round again after each dropped message, so callers see None only when the service has
    // nothing left for them. The caller must have checked DirectPlayInterface, and areaSize must
    // not exceed area_.
    for (;;) {
        net::ReceivedMessage received;
        result = DirectPlayInterface->Receive(from, playerId_, flags, std::span(area_.data(), areaSize), received);
        if (result == net::kNoMessages)
            return Take::None;
        if (result == net::kBufferTooSmall) {
            ++dropped_;
            TraceDropped(received);
            continue;
        }
        if (result != net::kOk)
            return Take::Failed;
        const std::span<const std::uint8_t> bytes(area_.data(), received.size);
        // System messages skip the header check, because the length word is a rule for player
        // messages only.
        if (received.from != net::kSystemSender && !IsWellFormed(bytes)) {
            ++dropped_;
            TraceDropped(received);
            continue;
        }
        areaFrom_ = received.from;
        areaTo_ = received.to;
        areaSize_ = received.size;
        return Take::Message;
    }
}

bool Packet::TakeKept(std::uint32_t sender, bool anySender, std::uint8_t type, bool anyType)
{
    const auto it = std::find_if(kept_.begin(), kept_.end(),
        [&](const Kept& k) { return (anySender || k.from == sender) && (anyType || k.bytes[0] == type); });
    if (it == kept_.end())
        return false;
    Kept kept = std::move(*it);
    // The oldest match leaves the queue before delivery, so one that is too large for the buffer
    // is counted as dropped once and not met again.
    kept_.erase(it);
    return Deliver(kept.from, kept.to, kept.bytes);
}

int Packet::Receive()
{
    // Kept messages left the service earlier than anything still waiting there, so handing them
    // out first preserves the order. One that does not fit is skipped for the next.
    while (!kept_.empty()) {
        Kept kept = std::move(kept_.front());
        kept_.pop_front();
        if (Deliver(kept.from, kept.to, kept.bytes))
            return kept.from == net::kSystemSender ? 1 : 2;
    }
    if (!DirectPlayInterface)
        return 0;
    for (;;) {
        std::uint32_t result = 0;
        switch (TakeFromService(0, net::kReceiveToPlayer, kReceiveArea, result)) {
        case Take::None:
            return 0;
        case Take::Failed:
            // The service itself failed: there is no way on from here.
            SetError(result);
            ShowError(ErrorBox::kStop, ErrorBox::kOk);
            return 0;
        case Take::Message:
            if (Deliver(areaFrom_, areaTo_, std::span(area_.data(), areaSize_)))
                return areaFrom_ == net::kSystemSender ? 1 : 2;
            // Leaves only the switch: the message was too large for the buffer, and the loop asks
            // for another.
            break;
        }
    }
}

bool Packet::ReceiveFrom(std::uint32_t sender)
{
    if (TakeKept(sender, false, 0, true))
        return true;
    if (!DirectPlayInterface)
        return false;
    for (;;) {
        std::uint32_t result = 0;
        // Offers the service just the first 1024 bytes of area_, where Receive offers all 3000.
        switch (TakeFromService(sender, net::kReceiveToPlayer | net::kReceiveFromPlayer, kReceiveFromArea, result)) {
        case Take::None:
            return false;
        case Take::Failed:
            SetError(result);
            return false;
        case Take::Message:
            if (Deliver(areaFrom_, areaTo_, std::span(area_.data(), areaSize_)))
                return true;
            break;
        }
    }
}

bool Packet::WaitFor(std::uint32_t sender, std::uint32_t seconds, std::uint8_t type)
{
    if (TakeKept(sender, false, type, type == 0))
        return true;
    platform::Clock& clock = *Engine::Platform().clock;
    const std::uint32_t start = clock.Milliseconds();
    for (;;) {
        std::uint32_t result = 0;
        // Without a service each look counts as finding nothing, so the wait runs on to its
        // time-out.
        const Take take = DirectPlayInterface
            ? TakeFromService(sender, net::kReceiveToPlayer | net::kReceiveFromPlayer, kReceiveFromArea, result)
            : Take::None;
        if (take == Take::Failed)
            SetError(result);
        if (take == Take::Message) {
            const std::span<const std::uint8_t> bytes(area_.data(), areaSize_);
            if (type == 0 || bytes[0] == type) {
                if (Deliver(areaFrom_, areaTo_, bytes))
                    return true;
            } else if (kept_.size() < kMaxKept) {
                // The bytes are copied because the next look overwrites area_.
                kept_.push_back({ areaFrom_, areaTo_, { bytes.begin(), bytes.end() } });
            } else {
                ++dropped_;
            }
        }
        // Tested after every unsuccessful look, even one that brought a message, so a stream of
        // other types cannot prolong the wait. With seconds at 2 it gives up once 2000 ms have
        // passed; 0 skips the test.
        if (seconds && clock.Milliseconds() - start >= seconds * 1000u)
            return false;
        // Pauses only when no message came, so a backlog is worked through without delay.
        if (take != Take::Message)
            clock.Sleep(kWaitPollMs);
    }
}

} // namespace engine
