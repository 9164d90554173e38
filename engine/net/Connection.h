#pragma once

#include "engine/core/Device.h"

namespace engine {

// This machine's player in the session: its name is the player's name. Activate creates the
// player, Deactivate destroys it; neither enters the engine's lists. One global instance,
// TheConnection.
class Connection : public Device {
public:
    static constexpr ClassId kClassId = 0x2602;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // Creates the player (the server player on the machine that hosts); a failure goes to the
    // error word.
    void Activate() override;
    // Destroys the player when there is one; the id stays when that fails.
    void Deactivate() override;

    // The player's id, 0 when there is none.
    std::uint32_t GetPlayerId() const { return playerId_; }

private:
    std::uint32_t playerId_ = 0;
};

extern Connection TheConnection;

} // namespace engine
