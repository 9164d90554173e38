/*
 * Keeps the wins per slot across a tournament's mazes and shows them between two mazes. Activate
 * adds the last maze's winners, after FollowPlayers has moved a network game's wins to the
 * players' present slots. Update draws the table until a key, a button or the time limit calls
 * Leave, which goes by nextMaze. Activate only ever adds wins, so a new tournament needs
 * ResetScores first.
 */
#include "game/modes/ScoreMode.h"

#include "engine/core/DebugTrace.h"
#include "engine/core/FrameClock.h"
#include "engine/input/InputGlobals.h"
#include "engine/input/Keyboard.h"
#include "engine/input/VJoystick.h"
#include "engine/render/Font.h"
#include "engine/render/Screen.h"
#include "engine/render/kaListFontSL.h"
#include "engine/ui/MenuBuilder.h"
#include "engine/ui/Object2D.h"
#include "game/files/MazeList.h"
#include "game/maze/GameSession.h"
#include "game/modes/LeaveLevel.h"
#include "game/modes/MazeOutcome.h"
#include "game/modes/ScreenNames.h"
#include "game/settings/GameVJoystick.h"
#include "platform/input/ScanCode.h"

#include <algorithm>
#include <string>

namespace game {

ScoreMode::ScoreMode()
    : engine::Menu(screen::kScore)
    , backdrop_(engine::MakeBackdrop(kBackdropName, kBackdropFile, false))
    , font_(engine::FontList().Find(kFontName))
{
}

ScoreMode::~ScoreMode() = default;

void ScoreMode::Activate()
{
    if (font_)
        font_->Activate();
    if (backdrop_)
        backdrop_->Activate();
    Maze& maze = GameSession();
    // players_ still holds the previous table's count here, and FollowPlayers searches that many
    // old ids. It must therefore run before players_ is set below.
    if (NetworkGame)
        FollowPlayers(maze);
    players_ = std::min<std::uint32_t>(maze.players.playerCount, Maze::kMaxSlots);
    const MazeOutcome outcome = DecideOutcome(maze);
    share_ = outcome.share;
    for (std::uint32_t i = 0; i < players_; ++i) {
        // Every activation adds a win, so this screen must be entered once per maze.
        if (outcome.won[i])
            ++wins_[i];
    }
    // The lobby launches a tournament at entry 0 and the game over moves the entry on after each
    // maze, so the entry counts the mazes finished.
    MazeList tournament;
    tournament.LoadFile("");
    mazesPlayed_ = tournament.currentEntry;
    std::string line = "score";
    for (std::uint32_t i = 0; i < players_; ++i)
        line += " " + std::string(maze.players.slots[i].GetName()) + ":" + std::to_string(wins_[i]) + ":"
            + std::to_string(mazesPlayed_ - wins_[i]);
    engine::DebugTrace(line);
}

void ScoreMode::FollowPlayers(const Maze& maze)
{
    // The new tables are built aside, because writing into wins_ directly could overwrite a count
    // that a later slot has yet to fetch.
    std::array<std::uint32_t, Maze::kMaxSlots> wins {};
    std::array<std::uint32_t, Maze::kMaxSlots> ids {};
    const std::uint32_t count = std::min<std::uint32_t>(maze.players.playerCount, Maze::kMaxSlots);
    for (std::uint32_t i = 0; i < count; ++i) {
        ids[i] = maze.players.slots[i].networkId;
        const auto before = std::find(playerIds_.begin(), playerIds_.begin() + players_, ids[i]);
        // With ids 7, 8, 9 and wins 2, 0, 1, when player 8 leaves, player 9 moves to slot 1 and
        // keeps the 1 win. An id not found starts at 0.
        if (before != playerIds_.begin() + players_)
            wins[i] = wins_[static_cast<std::size_t>(before - playerIds_.begin())];
    }
    wins_ = wins;
    playerIds_ = ids;
}

void ScoreMode::Deactivate()
{
    if (backdrop_)
        backdrop_->Deactivate();
    engine::Menu::Deactivate();
}

void ScoreMode::ResetScores()
{
    wins_.fill(0);
    mazesPlayed_ = 0;
    // A count of 0 also makes FollowPlayers search an empty range, so ids left in playerIds_ carry
    // no wins over.
    players_ = 0;
}

void ScoreMode::Update()
{
    const bool space = engine::TheKeyboard && engine::TheKeyboard->WasPressed(platform::dik::kSpace);
    const bool button = GameVJoystick && GameVJoystick->WasPressed(kLeaveButton);
    if (space || button || engine::ModeTime > kShowMs) {
        Leave();
        return;
    }
    DrawTable();
    engine::TheScreen().Flip();
}

void ScoreMode::Leave()
{
    Deactivate();
    Maze& maze = GameSession();
    if (nextMaze) {
        // The old level is torn down before the switch, so the run screen starts without it.
        TearDownLevel(maze);
        engine::SwitchToScreen(nullptr, screen::kRun);
        return;
    }
    ReturnToMenus(maze);
    // A game without the lobby screen returns to the main menu.
    if (!engine::SwitchToScreen(nullptr, screen::kMazeOptions))
        engine::SwitchToScreen(nullptr, screen::kMainMenu);
}

void ScoreMode::DrawTable() const
{
    if (backdrop_)
        backdrop_->Draw(nullptr);
    if (!font_)
        return;
    const Maze& maze = GameSession();
    for (std::uint32_t i = 0; i < players_; ++i) {
        const std::int32_t y = kFirstRowY + kRowHeight * static_cast<std::int32_t>(i);
        // Losses are not stored but derived: 5 mazes played with 2 wins show 3.
        const auto losses = static_cast<std::int32_t>(mazesPlayed_ - wins_[i]);
        font_->DrawString(kNameX, y, maze.players.slots[i].GetName(), 0, nullptr);
        font_->DrawString(kWinsX, y, std::to_string(wins_[i]), 0, nullptr);
        font_->DrawString(kLossesX, y, std::to_string(losses), 0, nullptr);
    }
}

} // namespace game
