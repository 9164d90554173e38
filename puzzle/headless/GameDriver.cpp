/*
 * Turns button presses on cells into whole turns of a game that has no window. A press first
 * points the scene at the cell, then calls the board, and Settle runs frames until the board waits
 * for input again. Move and AnyTrick read the board's state after a press to learn whether it was
 * accepted.
 */
#include "puzzle/headless/GameDriver.h"

namespace puzzle {

namespace {
// 60,000 ms at 20 ms a frame gives 3000 frames.
constexpr int kSettleFrameLimit = 60 * 1000 / static_cast<int>(GameDriver::kFrameMilliseconds);
} // namespace

GameDriver::GameDriver(platform::RegistryStore& registry, const std::string& saveFolder,
    std::uint32_t startMilliseconds, std::string playerName, void (*messageSink)(const std::string&))
    : clock_(startMilliseconds)
    , dialogs_(std::move(playerName), messageSink)
    , profile_(registry)
    , board_(clock_, scene_, motifs_, dialogs_, profile_, saveFolder)
{
}

void GameDriver::Step(std::uint32_t milliseconds)
{
    // The clock moves first, so both board calls read the same new time.
    clock_.Advance(milliseconds);
    board_.OnFrameMove();
    board_.OnFrameMove();
}

bool GameDriver::Settle()
{
    for (int frame = 0; frame < kSettleFrameLimit; ++frame) {
        const TurnState state = board_.State();
        // Selected counts as settled whatever the animation time, since the bounce lasts until the
        // next click.
        if (state == TurnState::Selected)
            return true;
        if (state == TurnState::Idle && board_.AnimTime() >= board_.AnimDuration())
            return true;
        Step();
    }
    return false;
}

void GameDriver::LeftClick(BoardPoint cell)
{
    scene_.PointAt(CellIndex(cell));
    if (!board_.GameOver())
        board_.OnBoardClick();
}

void GameDriver::RightClick(BoardPoint cell)
{
    scene_.PointAt(CellIndex(cell));
    if (!board_.GameOver())
        board_.TryTrick();
}

bool GameDriver::Move(BoardPoint from, BoardPoint to)
{
    LeftClick(from);
    if (board_.State() != TurnState::Selected)
        return false;
    LeftClick(to);
    if (board_.State() != TurnState::Moving)
        return false;
    return Settle();
}

bool GameDriver::AnyTrick()
{
    for (int cell = 0; cell < kCellCount && board_.Tricks() > 0; ++cell) {
        if (board_.Board()[cell] == kEmpty)
            continue;
        RightClick(CellPoint(cell));
        // A trick that worked is recognised by the fade it starts; otherwise the next gem is
        // tried.
        if (board_.State() == TurnState::ClearingAfterMove)
            return Settle();
    }
    return false;
}

} // namespace puzzle
