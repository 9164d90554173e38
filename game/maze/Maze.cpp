#include "game/maze/Maze.h"

#include "game/actors/Heroes.h"
#include "game/files/Theme.h"
#include "game/maze/SlotCharacter.h"

#include <cstdio>

namespace game {

Maze::Maze()
    : pieces_(std::make_unique<GridPieces>(&goalFlags))
{
    SetDefaults();
}

Maze::~Maze() = default;

bool Maze::IsKindOf(std::uint32_t id) const
{
    return id == kClassId || Resource::IsKindOf(id);
}

engine::ClassId Maze::GetClassId() const
{
    return kClassId;
}

void Maze::SetDefaults()
{
    playFlags = kShot0 | kShot1 | kShot2;
    slots = {};
    localSlot = 0;
    winnerSlot = -1;
    playerCount = 1;
    startCellCount = 0;
    CopyField(description, kDefaultDescription);
    CopyField(themeFile, kDefaultTheme);
    movieFile.fill('\0');
    width = height = cellCount = 0;
    goalFlags = 0;
    timeLimit = secondsLeft = 0;
    share = 50;
    tilesNeeded = nearThreshold = 0;
    cheeseRow = cheeseColumn = 0;
    railGlow = {};
    railPulseFrame = 0;
    railPulseStep = 0.025f;
    leaderSlot = previousLeader = kNoSlot;
    colourOwner.fill(kNoSlot);
    forcedColour = kNoForcedColour;
    spinActive = 0;
    spinStep = 0.0;
    spinCount = 0;
    startTime = 0;
    pieces_->Clear();
}

void Maze::SetWidth(std::uint32_t w)
{
    width = w;
    cellCount = width * height;
}

void Maze::SetHeight(std::uint32_t h)
{
    height = h;
    cellCount = width * height;
}

void Maze::ClearScores()
{
    for (PlayerSlot& slot : slots) {
        slot.score = 0;
        slot.cheeseTime = 0;
    }
}

void Maze::RemovePlayerSlot(std::size_t index)
{
    if (index >= playerCount || index >= kMaxSlots)
        return;
    for (std::size_t i = index; i + 1 < playerCount && i + 1 < kMaxSlots; ++i)
        slots[i] = slots[i + 1];
    --playerCount;
}

void Maze::AssignColoursAndNames()
{
    colourOwner.fill(kNoSlot);
    for (std::uint32_t i = 0; i < playerCount && i < kMaxSlots; ++i) {
        PlayerSlot& slot = slots[i];
        SlotCharacter* character = slot.character;
        if (!character)
            continue;
        character->PlaceAtCell(slot.column, slot.row);
        character->SetController(slot.controller);
        character->SetHeroFlags(slot.hero == kKluft);
        // A colour that is out of range or taken gives way to the lowest free one.
        if (slot.colour >= kNeutralColour || colourOwner[slot.colour] != kNoSlot) {
            for (std::uint8_t c = 0; c < kNeutralColour; ++c) {
                if (colourOwner[c] == kNoSlot) {
                    slot.colour = c;
                    break;
                }
            }
        }
        character->SetColour(slot.colour);
        colourOwner[slot.colour] = static_cast<std::uint8_t>(i);
        if (slot.GetName().empty()) {
            char name[PlayerSlot::kNameField] {};
            std::snprintf(name, sizeof name, "%s%s", kColourNames[slot.colour], HeroOf(slot.hero).word);
            slot.SetName(name);
        }
        character->SetName(slot.GetName());
        character->SetNetworkOwner(slot.networkId);
        character->SetSlotIndex(i);
        character->ClearRecentVoiceLines();
        slot.score = 0;
    }
}

void Maze::SetDescriptionText(std::string_view text)
{
    CopyField(description, text);
}

void Maze::SetThemeFile(std::string_view name)
{
    CopyField(themeFile, name);
}

void Maze::SetMovieFile(std::string_view name)
{
    CopyField(movieFile, name);
}

} // namespace game
