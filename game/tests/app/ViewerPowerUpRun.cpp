// The maze viewer's power-up run: a station for each power-up kind, made by the game's factory and
// laid on a tile as a maze lays it, taken by a jump and used with the use button, and the logged
// effects of each.
#include "game/files/WallKinds.h"
#include "game/maze/GameSession.h"
#include "game/object3d/GameClock.h"
#include "game/powerups/Grenade.h"
#include "game/powerups/PowerUpFactory.h"
#include "game/powerups/Spool.h"
#include "game/tests/app/ViewerHero.h"
#include "game/world/CellGrid.h"
#include "game/world/Tile.h"

#include <cstdio>

namespace game {

namespace {

// Where each station puts the hero (and the second character), and who takes the power-up.
struct PowerUpStation {
    const char* name;
    std::uint16_t classId;
    std::uint32_t heroRow;
    std::uint32_t heroColumn;
    // The second character's start and whether it runs towards the hero's row (-x).
    std::uint32_t otherRow;
    std::uint32_t otherColumn;
    bool otherRuns;
    // The camera curse acts on the others: the second character takes it.
    bool otherTakes;
};

constexpr PowerUpStation kPowerUpStations[] = {
    { "speed", 0x2831, 0, 1, 7, 7, false, false },
    { "strength", 0x2832, 0, 1, 7, 7, false, false },
    // The second character claims its way in the hero's colour while the curse lasts.
    { "colour", 0x2833, 0, 1, 7, 5, true, false },
    { "camera", 0x2834, 0, 1, 3, 5, false, true },
    // The second character comes for the hero and stands frozen on its way.
    { "freeze", 0x2836, 0, 1, 7, 5, true, false },
    { "zap", 0x2846, 0, 2, 7, 7, false, false },
    { "spool", 0x2847, 1, 2, 7, 7, false, false },
    { "bomb", 0x2848, 3, 3, 7, 7, false, false },
    { "grenade", 0x2845, 0, 3, 7, 7, false, false },
    { "build", 0x2842, 3, 5, 7, 7, false, false },
    { "break", 0x2841, 3, 5, 7, 7, false, false },
    { "oil", 0x2843, 2, 2, 7, 7, false, false },
    { "glue", 0x2844, 2, 4, 7, 7, false, false },
};

std::string Hex(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "0x%X", value);
    return text;
}

std::string CellOf(float x, float y)
{
    return std::to_string(CellGrid::RowFromX(x)) + "," + std::to_string(CellGrid::ColumnFromY(y));
}

const PUSpool* SpoolOf(const Character& character)
{
    return dynamic_cast<const PUSpool*>(character.FindPowerUpById(0x2847));
}

const PUGrenade* GrenadeOf(const Character& character)
{
    return dynamic_cast<const PUGrenade*>(character.FindPowerUpById(0x2845));
}

} // namespace

void ViewerHero::StartPowerUpRun()
{
    PowerUp::CreateTemplate();
    Maze& session = GameSession();
    session.players.localSlot = 0;
    // The second character claims the tiles it crosses on this machine, so that a colour curse
    // shows on its claims.
    other_->controller = Character::kNoController;
    // The camera curse spins the view only where the camera keys are allowed.
    session.rules.playFlags |= Maze::kCameraKeys;
}

void ViewerHero::EndPowerUpRun()
{
    // The power-ups share the template's model: they go before it.
    for (Character* character : { hero_.get(), other_.get() }) {
        character->powerUps.carried = nullptr;
        character->powerUps.held.clear();
    }
    for (std::size_t i = 0; i < TheCellGrid.CellCount(); ++i)
        if (Tile* tile = TheCellGrid.TileAt(i); tile && dynamic_cast<PowerUp*>(tile->GetItem()))
            if (std::unique_ptr<GameObject3D> item = tile->TakeItem())
                item->RemoveFromWorld();
    GameSession().look.effects.clear();
    PowerUp::DeleteTemplate();
}

void ViewerHero::EndPowerUps()
{
    // The timed power-ups of the station before run out at the characters' next frame, which ends
    // their effects as the game does; the carried ones go at once.
    for (Character* character : { hero_.get(), other_.get() }) {
        for (const auto& item : character->powerUps.held)
            if (auto* timed = dynamic_cast<PowerUp*>(item.get()); timed && !timed->UsesCharges())
                timed->valueB = 0;
        if (character->powerUps.carried) {
            character->RemovePowerUp(character->powerUps.carried);
            character->HideAllEffects();
        }
    }
}

void ViewerHero::LayPowerUp(Character& taker, std::uint16_t classId)
{
    Tile* tile = TheCellGrid.TileAt(taker.cellIndex);
    std::unique_ptr<PowerUp> item = CreatePowerUp(classId, GameSession().rules.goalFlags);
    if (!tile || !item) {
        log_("power-up " + Hex(classId) + " not laid");
        return;
    }
    item->Activate();
    item->ResetPowerUp();
    item->state = PowerUp::kLying;
    if (std::unique_ptr<GameObject3D> previous = tile->SetItem(std::move(item)))
        previous->RemoveFromWorld();
}

void ViewerHero::LayPowerUpStation()
{
    if (station_ + 1 >= static_cast<int>(std::size(kPowerUpStations)))
        return;
    ++station_;
    const PowerUpStation& station = kPowerUpStations[station_];
    ClearWalls();
    EndPowerUps();
    // Each station starts on unclaimed tiles, so that its claims stand out.
    for (std::size_t i = 0; i < TheCellGrid.CellCount(); ++i)
        if (Tile* tile = TheCellGrid.TileAt(i))
            tile->SetOwnerColor(kNeutralColour);
    Place(*hero_, station.heroRow, station.heroColumn, 0);
    hero_->motion.direction = 0;
    Place(*other_, station.otherRow, station.otherColumn, 128);
    other_->netDirection = 4;
    other_->netDirectionValid = station.otherRuns ? 1 : 0;
    if (station.classId == 0x2841)
        PlaceWall(true, station.heroRow, station.heroColumn, kPlainWall);
    if (station.otherTakes) {
        LayPowerUp(*other_, station.classId);
        other_->GrabPowerUp(nullptr, -1);
    } else {
        LayPowerUp(*hero_, station.classId);
    }
    log_("station " + std::to_string(station_) + " " + station.name + " cell=" + std::to_string(hero_->cellX) + ","
        + std::to_string(hero_->cellY));
}

void ViewerHero::LogPowerUpEffects()
{
    const Maze& session = GameSession();
    std::string line = "effects speed=" + std::to_string(hero_->motion.speedFactor).substr(0, 4);
    line += " forced="
        + (session.rules.playFlags & Maze::kForcedColour ? std::to_string(session.players.forcedColour) : "none");
    line += " heroflags=" + Hex(hero_->kindFlags & (Character::kCameraCursed | Character::kFrozen));
    line += " otherflags=" + Hex(other_->kindFlags & (Character::kCameraCursed | Character::kFrozen));
    std::string held;
    for (const auto& item : hero_->powerUps.held)
        held += (held.empty() ? "" : "+") + Hex(item->GetClassId());
    line += " held=" + (held.empty() ? "none" : held);
    if (const auto* carried = dynamic_cast<const PowerUp*>(hero_->powerUps.carried))
        line += " charges=" + std::to_string(carried->valueB);
    if (const PUSpool* spool = SpoolOf(*hero_); spool && spool->DecoyActive())
        line += " decoy=" + CellOf(spool->Decoy()->position[0], spool->Decoy()->position[1]);
    if (const PUGrenade* grenade = GrenadeOf(*hero_); grenade && grenade->InFlight()) {
        const Grenade& flying = grenade->GetGrenade();
        line += " grenade=" + CellOf(flying.position[0], flying.position[1]) + ":"
            + std::to_string(static_cast<int>(flying.position[2]));
    }
    std::uint32_t mine = 0;
    std::uint32_t theirs = 0;
    std::uint32_t slippery = 0;
    std::uint32_t sticky = 0;
    std::uint32_t walls = 0;
    for (std::size_t i = 0; i < TheCellGrid.CellCount(); ++i) {
        if (const Tile* tile = TheCellGrid.TileAt(i)) {
            mine += tile->GetOwnerColor() == hero_->colour;
            theirs += tile->GetOwnerColor() == other_->colour;
            slippery += tile->kind == Tile::kSlippery;
            sticky += tile->kind == Tile::kSticky;
        }
        walls += (TheCellGrid.WallAAt(i) != nullptr) + (TheCellGrid.WallBAt(i) != nullptr);
    }
    line += " tiles=" + std::to_string(mine) + "/" + std::to_string(theirs) + " slippery=" + std::to_string(slippery)
        + " sticky=" + std::to_string(sticky) + " walls=" + std::to_string(walls)
        + " flashes=" + std::to_string(session.look.effects.size()) + " other=" + std::to_string(other_->cellX) + ","
        + std::to_string(other_->cellY);
    if (line != loggedEffects_) {
        loggedEffects_ = line;
        log_(line + " t=" + std::to_string(GameClockNow()));
    }
}

} // namespace game
