#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace game {

class GamePacket;
class Maze;
class MazeMessageActions;
class SlotCharacter;

// The maze's handling of the messages of a network run: each game message that arrives is checked
// and applied to the session and its actors, and the host decides the requests (tile claims, cell
// items, pushes, wall builds and breaks, the cheese) and tells the others. System messages tell of
// a player who left, a lost session and this machine becoming the host.
//
// Nothing of a message is trusted: its length must be its kind's, its sender (the connection's
// player, never a byte of the message) must be the player of a slot still in the session, every
// cell, slot and colour must lie in the maze, and the messages that only the host sends (grants,
// answers, clock shifts, relayed claims) are taken only from the host.
class MazeDispatcher {
public:
    // What the modes above the session do with the messages meant for them.
    struct Hooks {
        // The pause toggle of the player `sender`.
        std::function<void(std::uint32_t sender)> pauseToggle;
        // On the host: the system message of a player who left, for the tournament's own handling.
        std::function<void(std::span<const std::uint8_t> message)> playerLost;
        // This machine became the session's host.
        std::function<void()> becameHost;
    };

    // The destroyed-player message's length and fields.
    static constexpr std::size_t kDestroyMessageSize = 52;

    MazeDispatcher(Maze& maze, MazeMessageActions& actions, Hooks hooks = {});

    // A new run: every player of the session's table is in it (the lobby took those who left out
    // of the table), and no claim is held.
    void BeginRun();

    // The game message in the packet.
    void ProcessGamePacket(GamePacket& packet);
    // The system message in the packet: true when it was a player leaving or the session being lost,
    // which this handled (the caller looks no further at it); false for anything else.
    bool ProcessSystemMessage(GamePacket& packet);

    // The slot whose player left the session during this run (its character is out of play).
    bool HasLeft(std::size_t slot) const { return slot < left_.size() && left_[slot]; }
    // The slot's player is out of the run: its character stops; the host's ready count and the
    // decisions no longer wait for it. A player of the session is looked up by its id.
    void MarkLeft(std::size_t slot);
    // The slot of a player still in the run; -1 when the id is in no such slot.
    int FindSlot(std::uint32_t playerId) const;

private:
    void Handle(GamePacket& packet, std::uint8_t type, std::size_t slot, SlotCharacter& sender);
    void HandleTileClaim(GamePacket& packet);
    void HandleItemRequest(GamePacket& packet, std::size_t slot, SlotCharacter& sender);
    void HandleItemGranted(const GamePacket& packet);
    void HandleWallChange(GamePacket& packet, std::uint8_t type, std::size_t slot, SlotCharacter& sender);
    void HandleCheeseClaim(GamePacket& packet, std::size_t slot, SlotCharacter& sender);
    void HandleCheeseGranted(const GamePacket& packet);
    void HandleTimeSync(const GamePacket& packet);
    // The character of a slot byte of a message; null outside the used slots.
    SlotCharacter* SlotFromMessage(std::uint8_t slot) const;
    bool ValidCell(std::uint32_t cell) const;
    bool FromHost(const GamePacket& packet) const;
    // The host's player left: every machine takes the same new host, the lowest id still in the run.
    void FollowNewHost(GamePacket& packet);
    // The cell and colour of a claim lie in the maze and belong to a player in it.
    bool ValidClaim(std::uint32_t cell, std::uint32_t colour) const;
    // To the new host: a claim for every tile in this machine's colour.
    void ClaimOwnTilesAgain(GamePacket& packet);
    // A tile claim to the host, or from the host to every other machine.
    void SendClaim(GamePacket& packet, std::uint32_t cell, std::uint32_t colour);

    Maze& maze_;
    MazeMessageActions& actions_;
    Hooks hooks_;
    std::array<bool, 8> left_ {};
    // Claims relayed by a player who is not (yet) this machine's host, in the order they came:
    // the new host's first relays can come before this machine has seen the old host leave.
    struct HeldClaim {
        std::uint32_t sender;
        std::uint8_t cell;
        std::uint8_t colour;
    };
    std::vector<HeldClaim> heldClaims_;
};

} // namespace game
