// The scoring of claimed tiles, the leader, the time limit and the decision of each goal kind.
#include "game/maze/LevelCast.h"
#include "game/maze/Maze.h"
#include "game/object3d/ColourTable.h"
#include "game/object3d/GameClock.h"

#include <cmath>

namespace game {

GoalKind DecodeGoal(std::uint32_t goalFlags)
{
    GoalKind goal;
    goal.time = (goalFlags & Maze::kGoalTime) != 0;
    goal.share = (goalFlags & Maze::kGoalShare) != 0;
    goal.cheese = (goalFlags & Maze::kGoalCheese) != 0;
    goal.both = (goalFlags & Maze::kGoalBoth) != 0 || (goal.time && goal.share);
    return goal;
}

std::int32_t SharePercent(std::uint32_t score, std::uint32_t cellCount)
{
    if (cellCount == 0)
        return 0;
    // Halves round up: 18 of 144 tiles is 12.5 percent and gives 13.
    return static_cast<std::int32_t>(std::floor(100.0 * score / cellCount + 0.5));
}

void Maze::StartClock()
{
    clock.Start(GameClockNow());
}

SlotCharacter* Maze::CharacterOf(std::size_t slot) const
{
    // A slot past the players or past the table gives null, as does one that has no character, so
    // callers test the result.
    return slot < players.playerCount && slot < kMaxSlots ? players.slots[slot].character : nullptr;
}

std::uint32_t Maze::UpdateTimeLeft()
{
    // Without a time goal the answer is a constant 1, so CheckGameOver's test for 0 never ends a
    // cheese game that has no time limit.
    if ((rules.goalFlags & (kGoalTime | kGoalBoth)) == 0)
        return 1;
    const std::uint32_t elapsed = GameClockNow() - clock.StartTime();
    const std::uint32_t limit = rules.timeLimit * 1000;
    if (elapsed > limit)
        return 0;
    // The division drops the fraction: with 60 seconds set and 59001 ms gone, 999 ms remain and
    // the result is already 0.
    clock.SetSecondsLeft((limit - elapsed) / 1000);
    // Goals with a share part get their lines from UpdateLeader instead. The leader used here is
    // the one stored last, which is why CheckGameOver calls UpdateLeader first.
    if (clock.SecondsLeft() <= 10 && (rules.goalFlags & (kGoalShare | kGoalBoth)) == 0 && cast_) {
        if (SlotCharacter* local = CharacterOf(players.localSlot)) {
            if (players.leaderSlot == players.localSlot)
                cast_->Say(*local, GoalVoice::Winning);
            else if (players.leaderSlot < kNoSlot)
                cast_->Say(*local, GoalVoice::Losing);
            else
                cast_->Say(*local, GoalVoice::Tie);
        }
    }
    return clock.SecondsLeft();
}

void Maze::ColourTile(std::size_t cell, std::uint32_t colour)
{
    if (rules.playFlags & kForcedColour)
        colour = players.forcedColour;
    LevelPieces& pieces = Pieces();
    if (cell >= rules.cellCount || !pieces.HasTile(cell))
        return;
    const std::uint32_t old = pieces.GetTileColour(cell);
    if (old == colour)
        return;
    // With kMazeOver set the tile still takes its new colour, but the scores stay. Otherwise a
    // tile passing from slot 2's colour to slot 0's costs slot 2 one point and gives slot 0 one.
    if ((rules.playFlags & kMazeOver) == 0) {
        const std::uint8_t oldOwner = old < players.colourOwner.size() ? players.colourOwner[old] : kNoSlot;
        const std::uint8_t newOwner = colour < players.colourOwner.size() ? players.colourOwner[colour] : kNoSlot;
        if (oldOwner < kMaxSlots && players.slots[oldOwner].score > 0)
            --players.slots[oldOwner].score;
        if (newOwner < kMaxSlots)
            ++players.slots[newOwner].score;
    }
    pieces.SetTileColour(cell, colour);
    // The returned slot is not used. The call matters for the leader it stores, which the rail
    // test below compares with the previous one.
    CheckShareGoal();
    if (look.rail && players.leaderSlot != players.previousLeader) {
        FadeRailToLeader();
        look.railPulseFrame = 0;
    }
}

void Maze::FadeRailToLeader()
{
    // Nobody leads (slot 8): the rail shows the neutral colour rather than a slot past the table.
    const std::uint32_t colour
        = players.leaderSlot < kMaxSlots ? players.slots[players.leaderSlot].colour : kNeutralColour;
    // There is no null check here: the caller makes sure that there is a rail, as ColourTile does.
    look.rail->FadeToColour(colour);
    const Rgb& rgb = TableColour(colour);
    look.railGlow = { rgb.red, rgb.green, rgb.blue };
}

std::uint8_t Maze::UpdateLeader()
{
    // Only a value above the best so far takes the lead, so on equal values the lowest slot keeps
    // it, and when everybody has 0 the result is kNoSlot.
    std::uint8_t leader = kNoSlot;
    std::uint32_t best = 0;
    std::uint32_t near = 0;
    const std::uint32_t used = std::min<std::uint32_t>(players.playerCount, kMaxSlots);
    if (rules.goalFlags & kGoalCheese) {
        for (std::uint32_t i = 0; i < used; ++i)
            if (players.slots[i].cheeseTime > best) {
                best = players.slots[i].cheeseTime;
                leader = static_cast<std::uint8_t>(i);
            }
    } else {
        for (std::uint32_t i = 0; i < used; ++i)
            if (players.slots[i].score > best) {
                best = players.slots[i].score;
                leader = static_cast<std::uint8_t>(i);
                if (rules.nearThreshold != 0 && best > rules.nearThreshold)
                    ++near;
            }
        if (near > 0 && (rules.goalFlags & (kGoalShare | kGoalBoth)) && cast_) {
            if (SlotCharacter* local = CharacterOf(players.localSlot)) {
                if (near >= 2)
                    cast_->Say(*local, GoalVoice::Tie);
                else if (leader == players.localSlot)
                    cast_->Say(*local, GoalVoice::Winning);
                else
                    cast_->Say(*local, GoalVoice::Losing);
            }
        }
    }
    // The old leader lasts for one call only: a second call with the same scores makes both equal,
    // and ColourTile would then see no change.
    players.previousLeader = players.leaderSlot;
    players.leaderSlot = leader;
    return leader;
}

std::int32_t Maze::CheckGameOver(bool final)
{
    GoalKind goal = DecodeGoal(rules.goalFlags & 0xFFFF);
    if (goal.both)
        goal.time = goal.share = false;
    std::int32_t winner = -1;
    if (goal.share || goal.both) {
        const std::uint32_t used = std::min<std::uint32_t>(players.playerCount, kMaxSlots);
        // The loop does not stop at the first hit: if several slots have enough tiles, the highest
        // of them becomes the winner.
        for (std::uint32_t i = 0; i < used; ++i)
            if (players.slots[i].score >= rules.tilesNeeded) {
                winner = static_cast<std::int32_t>(i);
                players.winnerSlot = winner;
            }
    }
    UpdateLeader();
    // When the time is up the leader's slot is the answer, and that is kNoSlot if nobody leads.
    if ((goal.cheese || goal.time) && UpdateTimeLeft() == 0)
        return players.leaderSlot;
    if (!goal.both)
        return winner;
    if (winner >= 0)
        return winner;
    // CheckShareGoal passes true, so at this point only reaching tilesNeeded wins; with false the
    // current leader is returned when there is more than one player.
    if (final)
        return -1;
    return players.playerCount > 1 ? players.leaderSlot : -1;
}

std::int32_t Maze::CheckShareGoal()
{
    return (rules.goalFlags & (kGoalShare | kGoalBoth)) ? CheckGameOver(true) : -1;
}

void Maze::MuteAllCharacters()
{
    if (cast_)
        ForEachCharacter([this](std::uint32_t, SlotCharacter& character) { cast_->SetMuted(character, true); });
}

void Maze::SetVoiceForLocalPlayers()
{
    if (!cast_)
        return;
    ForEachCharacter([this](std::uint32_t i, SlotCharacter& character) {
        const bool local = players.slots[i].controller == PlayerSlot::kLocalHuman;
        // Lifts the silence of MuteAllCharacters for the humans at this machine and keeps it for
        // computer and remote players.
        cast_->SetMuted(character, !local);
        if (local)
            character.ClearRecentVoiceLines();
    });
}

} // namespace game
