/*
 * Keeps one table row per message kind and looks rows up by the type byte of a header. Writers can
 * take a message's length from here, as the launch messages do, instead of repeating it.
 */
#include "game/net/MessageKinds.h"

#include <algorithm>

namespace game {
namespace {

// Lengths include the 4-byte header: Launch is 4, a header alone, and RequestToLaunch is 16, the
// header and a 12-byte name. Some lengths are also constants beside their writers, such as 19 for
// the object state, and both places must agree.
constexpr MessageKindInfo kMessageKinds[] = {
    { MessageKind::CharInfo, "CharInfoPacket", 23, true },
    { MessageKind::Roster, "RosterPacket", 156, true },
    { MessageKind::MazeListRequest, "MazeListRequestPacket", 4, true },
    { MessageKind::MazeList, "MazeListPacket", 599, true },
    { MessageKind::RequestToLaunch, "RequestToLaunchPacket", 16, true },
    { MessageKind::Launch, "LaunchPacket", 4, true },
    { MessageKind::Chat, "ChatPacket", 35, true },
    { MessageKind::ObjectState, "ObjectStatePacket", 19, false },
    { MessageKind::TileClaim, "tile claim", 8, true },
    { MessageKind::CellItemRequest, "cell item request", 8, true },
    { MessageKind::CellItemGranted, "cell item granted", 8, true },
    { MessageKind::CellItemRefused, "cell item refused", 8, true },
    { MessageKind::PlayerState, "PlayerStatePacket", 29, true },
    { MessageKind::PlayerMotion, "PlayerMotionPacket", 29, false },
    { MessageKind::Push, "push request and answer", 10, true },
    { MessageKind::BuildWall, "build-wall request and answer", 10, true },
    { MessageKind::BreakWall, "break-wall request and answer", 10, true },
    { MessageKind::CheeseClaim, "cheese claim", 8, true },
    { MessageKind::CheeseGranted, "cheese granted", 8, true },
    { MessageKind::Pause, "PausePacket", 4, true },
    { MessageKind::PowerUpStopped, "power-up stopped", 4, true },
    { MessageKind::TimeSync, "TimeSyncPacket", 8, false },
};

} // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const MessageKindInfo> MessageKindTable()
{
    return kMessageKinds;
}

std::optional<MessageKindInfo> FindMessageKind(std::uint8_t type)
{
    // Compares raw bytes, so any received value may be passed; 0 and 3 have no row and give an
    // empty result.
    const auto* found = std::ranges::find_if(
        kMessageKinds, [type](const MessageKindInfo& info) { return static_cast<std::uint8_t>(info.kind) == type; });
    if (found == std::end(kMessageKinds))
        return std::nullopt;
    return *found;
}

} // namespace game
