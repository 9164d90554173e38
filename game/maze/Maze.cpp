/*
 * Puts the session into its empty starting state, keeps the cell count in step with the maze's
 * size and prepares the players' characters for play. Used slots lie packed at the front of the
 * array, and playerCount marks where they end. Assigning colours links each slot that has a
 * character with colourOwner in both directions: the slot holds its colour, and the colour's entry
 * holds the slot index.
 */
#include "game/maze/Maze.h"

#include "game/actors/Heroes.h"
#include "game/files/Theme.h"
#include "game/maze/SlotCharacter.h"

#include <cstdio>

namespace game {

Maze::Maze()
    : pieces_(std::make_unique<GridPieces>(&rules.goalFlags))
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

// The slots' character pointers are dropped without deleting the characters. The light level, the
// asciiOnly and noBackdrop settings, the cast and the built objects in look are left as they are.
void Maze::SetDefaults()
{
    rules.playFlags = kShot0 | kShot1 | kShot2;
    players.slots = {};
    players.localSlot = 0;
    players.winnerSlot = -1;
    players.playerCount = 1;
    players.startCellCount = 0;
    CopyField(look.description, kDefaultDescription);
    CopyField(look.themeFile, kDefaultTheme);
    look.movieFile.fill('\0');
    rules.width = rules.height = rules.cellCount = 0;
    rules.goalFlags = 0;
    rules.timeLimit = 0;
    clock.SetSecondsLeft(0);
    rules.share = 50;
    rules.tilesNeeded = rules.nearThreshold = 0;
    rules.cheeseRow = rules.cheeseColumn = 0;
    look.railGlow = {};
    look.railPulseFrame = 0;
    look.railPulseStep = 0.025f;
    players.leaderSlot = players.previousLeader = kNoSlot;
    players.colourOwner.fill(kNoSlot);
    players.forcedColour = kNoForcedColour;
    look.spinActive = 0;
    look.spinStep = 0.0;
    look.spinCount = 0;
    clock.Start(0);
    pieces_->Clear();
}

void Maze::SetWidth(std::uint32_t w)
{
    rules.width = w;
    // Recomputed in both setters, so width and height can come in either order; the count stays 0
    // until both are set.
    rules.cellCount = rules.width * rules.height;
}

void Maze::SetHeight(std::uint32_t h)
{
    rules.height = h;
    rules.cellCount = rules.width * rules.height;
}

void Maze::ClearScores()
{
    for (PlayerSlot& slot : players.slots) {
        slot.score = 0;
        slot.cheeseTime = 0;
    }
}

void Maze::RemovePlayerSlot(std::size_t index)
{
    if (index >= players.playerCount || index >= kMaxSlots)
        return;
    // Later slots move down by one: removing slot 1 of 4 puts slots 2 and 3 into 1 and 2.
    // colourOwner still holds the old indices until AssignColoursAndNames rebuilds it.
    for (std::size_t i = index; i + 1 < players.playerCount && i + 1 < kMaxSlots; ++i)
        players.slots[i] = players.slots[i + 1];
    --players.playerCount;
}

void Maze::AssignColoursAndNames()
{
    players.colourOwner.fill(kNoSlot);
    for (std::uint32_t i = 0; i < players.playerCount && i < kMaxSlots; ++i) {
        PlayerSlot& slot = players.slots[i];
        SlotCharacter* character = slot.character;
        if (!character)
            continue;
        character->PlaceAtCell(slot.column, slot.row);
        character->SetController(slot.controller);
        character->SetHeroFlags(slot.hero == kKluft);
        // A colour that is out of range or taken gives way to the lowest free one.
        if (slot.colour >= kNeutralColour || players.colourOwner[slot.colour] != kNoSlot) {
            for (std::uint8_t c = 0; c < kNeutralColour; ++c) {
                if (players.colourOwner[c] == kNoSlot) {
                    slot.colour = c;
                    break;
                }
            }
        }
        character->SetColour(slot.colour);
        players.colourOwner[slot.colour] = static_cast<std::uint8_t>(i);
        // This follows the colour choice because the made-up name contains the colour's word. Once
        // stored it counts as a given name, so a later call keeps it even if the colour changes.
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

// GetDescriptionText reads the field up to its first zero byte, so that is where the stored text
// ends.
void Maze::SetDescriptionText(std::string_view text)
{
    CopyField(look.description, text);
}

void Maze::SetThemeFile(std::string_view name)
{
    CopyField(look.themeFile, name);
}

void Maze::SetMovieFile(std::string_view name)
{
    CopyField(look.movieFile, name);
}

} // namespace game
