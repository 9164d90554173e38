#pragma once

#include "engine/input/VJoystick.h"
#include "game/hud/Hud.h"
#include "game/hud/HudFeed.h"
#include "game/maze/SlotCharacter.h"
#include "game/object3d/GameObject3D.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

class Maze;

// The maze viewer's head-up display over its maze, with a scripted local player: a stand-in that
// goes to the maze's first carryable power-up and picks it up, then walks along that row, claiming
// the tiles it steps on in its colour; a second player beside it, the camera heading of the
// viewer's orbit, and the HUD button on the keyboard's H. The session's own rules count the time
// down and score the claims.
class ViewerHud : private HudFeed {
public:
    using Logger = std::function<void(const std::string&)>;

    ViewerHud(Maze& maze, Logger log);
    ~ViewerHud() override;

    // After the level is built: the players, the goal shown (time and share), the fonts, the HUD.
    void Activate();
    void Deactivate();
    // One frame, after the scene is drawn: the time left, the HUD button, the HUD over the picture.
    void Update(std::uint8_t cameraHeading);
    // The local player steps (see above) and claims the tile it stands on.
    void Walk();
    std::string State() const;

private:
    // The local player's body: where it stands and which way it faces.
    class StandIn : public SlotCharacter {
    public:
        bool IsComputerPlayer() const override { return false; }
        std::uint8_t GetCharacterCode() const override { return 80; }
        void SetCharacterCode(std::uint8_t, const char*) override { }
        std::uint32_t GetColour() const override { return colour; }
        void SetColour(std::uint32_t c) override { colour = c; }
        std::uint32_t GetColumn() const override { return column; }
        std::uint32_t GetRow() const override { return row; }
        bool PlaceAtCell(std::uint32_t c, std::uint32_t r) override
        {
            column = c;
            row = r;
            return true;
        }
        void SetName(std::string_view) override { }
        void SetController(std::uint8_t) override { }
        void SetHeroFlags(bool) override { }
        void SetNetworkOwner(std::uint32_t) override { }
        void SetSlotIndex(std::uint32_t) override { }
        void ClearRecentVoiceLines() override { }
        std::uint32_t colour = 0;
        std::uint32_t column = 0;
        std::uint32_t row = 0;
        std::uint8_t heading = 0;
        std::uint16_t carried = 0;
    };

    double CameraHeading() const override;
    std::uint8_t HeadingOf(const SlotCharacter& character) const override;
    std::uint16_t CarriedClass(const SlotCharacter& character) const override;
    bool HoldsPowerUp(const SlotCharacter& character, std::uint16_t classId) const override;
    void EnsureFonts();
    void ClaimUnder(StandIn& player);

    Maze& maze_;
    Logger log_;
    Hud hud_;
    StandIn local_;
    engine::VJoystick joystick_;
    std::uint8_t cameraHeading_ = 0;
    std::vector<std::unique_ptr<GameObject3D>> taken_;
};

} // namespace game
