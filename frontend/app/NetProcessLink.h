#pragma once

#include "frontend/menus/TournamentLink.h"

namespace frontend {

// The tournament process as the menus reach it: each call goes to TheNetProcess, which must be
// running (MenuHost::Tournament hands this out only while it is).
class NetProcessLink final : public TournamentLink {
public:
    void EnablePump() override;
    void SendRoster() override;
    void SendCharacter(std::uint8_t colour) override;
    void DrawRoster() override;
};

} // namespace frontend
