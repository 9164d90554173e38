#include "game/tests/app/ViewerHud.h"

#include "engine/core/ProgramGlobals.h"
#include "engine/input/InputGlobals.h"
#include "engine/render/Font.h"
#include "engine/render/kaListFontSL.h"
#include "game/hud/HudPictures.h"
#include "game/maze/Maze.h"
#include "game/world/CellGrid.h"
#include "game/world/Tile.h"
#include "platform/input/ScanCode.h"

#include <numbers>

namespace game {
namespace {

// The fonts the game file declares for the HUD.
struct HudFont {
    // The key EnsureFonts searches the shared font list for; it has to match the name the display
    // asks for.
    const char* name;
    const char* file;
    std::uint32_t cellWidth;
    std::uint32_t cellHeight;
};
constexpr HudFont kHudFonts[] = { { "HUDFONT", "HUDFONT.BMP", 12, 16 }, { "LOWHUDFONT", "FONTWHIT.BMP", 5, 7 } };
// Used only when the maze's rules bring no time limit of their own.
constexpr std::uint32_t kDefaultTimeLimit = 600;
// A quarter turn, as 256 steps make a full circle; it faces along the row, the way Walk moves.
constexpr std::uint8_t kNextColumn = 64;

} // namespace

ViewerHud::ViewerHud(Maze& maze, Logger log)
    : maze_(maze)
    , log_(std::move(log))
    , hud_(maze, TheCellGrid)
{
}

ViewerHud::~ViewerHud() = default;

void ViewerHud::Activate()
{
    // The local player in the first colour at the first cell, a second player in the second.
    maze_.players.playerCount = 2;
    maze_.players.localSlot = 0;
    maze_.players.slots[0].colour = 0;
    maze_.players.slots[0].character = &local_;
    maze_.players.slots[1].colour = 1;
    // The second player has a colour and a score but no body on the maze.
    maze_.players.slots[1].character = nullptr;
    maze_.players.slots[0].score = maze_.players.slots[1].score = 0;
    // Clears all owners first, so that no colour other than these two still belongs to a slot from
    // an earlier setup.
    maze_.players.colourOwner.fill(Maze::kNoSlot);
    maze_.players.colourOwner[0] = 0;
    maze_.players.colourOwner[1] = 1;
    // Replaces just the goal bits with time and share; the other flags in the same word are kept.
    maze_.rules.goalFlags = (maze_.rules.goalFlags & ~Maze::kGoalBits) | Maze::kGoalTime | Maze::kGoalShare;
    if (maze_.rules.timeLimit == 0)
        maze_.SetTimeLimit(kDefaultTimeLimit);
    maze_.clock.SetSecondsLeft(maze_.rules.timeLimit);
    maze_.StartClock();
    local_.PlaceAtCell(0, 0);
    local_.heading = kNextColumn;
    // The starting tile is claimed like any other, so a carryable power-up lying there is picked
    // up at once.
    ClaimUnder(local_);
    EnsureFonts();
    joystick_.MapButton(Hud::kHudButton, 2, engine::TheKeyboard, platform::dik::kH);
    hud_.SetJoystick(&joystick_);
    hud_.SetFeed(this);
    hud_.Activate();
    hud_.displayMode = Hud::kPanelAndMap;
    log_("hud " + State() + " scale=" + std::to_string(hud_.mapScale) + " font=" + hud_.Layout().fontName
        + " texture=" + (hud_.GetMapTexture() ? "yes" : "no"));
}

void ViewerHud::Deactivate()
{
    hud_.Deactivate();
    // The slot points at a member of this object, so it must not outlive it.
    maze_.players.slots[0].character = nullptr;
}

void ViewerHud::EnsureFonts()
{
    for (const HudFont& f : kHudFonts) {
        // Fonts already in the list are reused, which keeps a second activation from adding
        // duplicates.
        if (engine::FontList().Find(f.name))
            continue;
        auto* font = new engine::Font(f.cellWidth, f.cellHeight, engine::Raster::kTransparent);
        font->SetName(f.name);
        font->SetFileName(f.file);
        font->Activate();
        engine::FontList().Append(font);
    }
}

void ViewerHud::Update(std::uint8_t cameraHeading)
{
    cameraHeading_ = cameraHeading;
    // The time goes first, so the display drawn in this frame shows the current value. The mode is
    // compared around hud_.Update to catch a change made there.
    maze_.UpdateTimeLeft();
    const std::uint32_t mode = hud_.displayMode;
    hud_.Update();
    if (hud_.displayMode != mode)
        log_("hud mode=" + std::to_string(hud_.displayMode));
    hud_.Render();
}

void ViewerHud::Walk()
{
    // Empty-handed, the player goes to the first carryable power-up of the maze; then it walks on
    // along its row.
    if (local_.carried == 0) {
        for (std::uint32_t i = 0; i < TheCellGrid.CellCount(); ++i) {
            const Tile* tile = TheCellGrid.TileAt(i);
            if (tile && tile->GetItem() && CarriedIconOf(static_cast<std::uint16_t>(tile->GetItem()->kind))) {
                // Cells are numbered row by row: with a width of 8, index 19 is column 3, row 2.
                // If nothing carryable is found, the player stays put and claims its own tile
                // again.
                local_.PlaceAtCell(i % maze_.rules.width, i / maze_.rules.width);
                break;
            }
        }
    } else if (local_.column + 1 < maze_.rules.width) {
        local_.PlaceAtCell(local_.column + 1, local_.row);
    }
    local_.heading = kNextColumn;
    ClaimUnder(local_);
    log_("walk " + State());
}

void ViewerHud::ClaimUnder(StandIn& player)
{
    Tile* tile = TheCellGrid.GetTile(player.column, player.row);
    if (!tile)
        return;
    maze_.ColourTile(player.row * maze_.rules.width + player.column, player.colour);
    // A carryable power-up is taken off the tile, as a pick-up does.
    if (const GameObject3D* item = tile->GetItem())
        if (const std::optional<std::uint32_t> icon = CarriedIconOf(static_cast<std::uint16_t>(item->kind))) {
            player.carried = static_cast<std::uint16_t>(item->kind);
            hud_.carriedIcon = *icon;
            // Taking the item off the tile moves its ownership into taken_, which keeps the object
            // alive after it leaves the world. A later pick-up replaces the carried kind, while
            // earlier items stay in the list.
            taken_.push_back(tile->TakeItem());
            taken_.back()->RemoveFromWorld();
        }
}

std::string ViewerHud::State() const
{
    return "cell=" + std::to_string(local_.column) + "," + std::to_string(local_.row)
        + " score=" + std::to_string(maze_.players.slots[0].score) + " cells=" + std::to_string(maze_.rules.cellCount)
        + " seconds=" + std::to_string(maze_.clock.SecondsLeft()) + " carried=" + std::to_string(local_.carried)
        + " icon=" + std::to_string(hud_.carriedIcon) + " mode=" + std::to_string(hud_.displayMode);
}

double ViewerHud::CameraHeading() const
{
    // Turns 256 steps into radians: 64 becomes half of pi.
    return cameraHeading_ * 2.0 * std::numbers::pi / 256.0;
}

std::uint8_t ViewerHud::HeadingOf(const SlotCharacter& character) const
{
    return &character == &local_ ? local_.heading : 0;
}

std::uint16_t ViewerHud::CarriedClass(const SlotCharacter& character) const
{
    return &character == &local_ ? local_.carried : 0;
}

bool ViewerHud::HoldsPowerUp(const SlotCharacter& character, std::uint16_t classId) const
{
    return &character == &local_ && local_.carried == classId;
}

} // namespace game
