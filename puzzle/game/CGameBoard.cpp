/*
 * Runs the turns of a board game: the player moves a gem along a free path, lines of gems vanish,
 * and new gems drop after a move that clears nothing. Clicks only start an action and set state_;
 * OnFrameMove, meant to be called for each frame, advances the clock and takes the turn on once
 * the running animation is over. A move changes board_ at once while the scene's gem is still
 * travelling, so the two must be updated in the same step. freeCells_ is derived from board_ in
 * row-major order, and drops draw from it.
 */
#include "puzzle/game/CGameBoard.h"

#include "puzzle/board/Scoring.h"

#include <algorithm>

namespace puzzle {

namespace {

// Animation slots: a drop uses 0..2 for the three gems and 3..5 for their shadows; the bounce and
// the move use 0 for the gem and 1 for its shadow.
constexpr int kGemAnimation = 0;
constexpr int kShadowAnimation = 1;
constexpr int kFirstShadowOfDrop = 3;

// Where a gem and its shadow rest, relative to the cell's column and row.
constexpr float kGemOffset = 0.2f;
constexpr float kShadowOffsetX = -0.4f;
constexpr float kShadowHeight = 0.05f;

// At 1.5 and 3.0 seconds the bounce keys have scale 1 and shadow shift -0.4, which equals
// kShadowOffsetX, so a bounce stopped at either time leaves gem and shadow at rest. The first and
// last keys are equal too, which lets the loop close without a jump.
constexpr float kBounceRestTime = 1.5f;
constexpr float kBounceDuration = 3.0f;
constexpr float kBounceKeyTimes[5] = { 0.75f, 1.5f, 2.25f, 3.0f, 4.0f };
constexpr float kBounceScales[5] = { 0.75f, 1.0f, 1.25f, 1.0f, 0.75f };
constexpr float kBounceShadowShift[5] = { -0.1f, -0.4f, -0.7f, -0.4f, -0.1f };

constexpr float kMoveSecondsPerCell = 0.2f;
constexpr float kMovedGemHeight = 0.05f; // the moved gem ends slightly raised

constexpr float kFallHeight = 4.0f;
constexpr float kFallSeconds = 0.4f;
// This is kShadowOffsetX minus kFallHeight (-0.4 - 4.0), so the shadow slides as far sideways as
// the gem falls and arrives with it.
constexpr float kShadowSlideFrom = -4.4f;
constexpr float kDropDuration = 0.5f;

constexpr float kRemovalDuration = 1.0f;
constexpr float kShadowAlpha = 0.5f;

} // namespace

CGameBoard::CGameBoard(platform::Clock& clock, BoardScene& scene, MotifPlayer& motifs, GameDialogs& dialogs,
    ProfileStore& profile, const std::string& saveFolder)
    : clock_(clock)
    , scene_(scene)
    , motifs_(motifs)
    , dialogs_(dialogs)
    , profile_(profile)
    , saveFile_(saveFolder)
{
}

// ---- Rules

void CGameBoard::NewGame()
{
    random_.Seed(clock_.Milliseconds());
    gameOver_ = 0;
    tricks_ = 0;
    score_ = 0;
    scene_.ClearHover();
    ClearBoard();
    BuildFreeList(false);
    state_ = TurnState::Idle;
    gameInPlay_ = true;
    // The drop does not touch state_, so the board stays Idle and these first gems are not
    // searched for lines when they land.
    DropGemTriple();
}

void CGameBoard::ClearBoard()
{
    for (int cell = 0; cell < kCellCount; ++cell) {
        scene_.ReleaseGem(cell);
        board_[cell] = kEmpty;
        removeMarks_[cell] = 0;
    }
}

bool CGameBoard::PickRandomFreeCell(std::int32_t& column, std::int32_t& row, std::int32_t& colour)
{
    if (freeCells_.empty())
        return false;
    // Multiplying before dividing scales a draw below kRange to 1..kColourCount here and to
    // 0..count-1 for the index: with 10 free cells, a draw of half of kRange gives index 5. The
    // colour is drawn before the cell, and swapping the two would change the game that a given
    // seed produces.
    colour = 1 + random_.Next() * kColourCount / platform::SeededRandom::kRange;
    const auto count = static_cast<std::int32_t>(freeCells_.size());
    const std::int32_t index = count * random_.Next() / platform::SeededRandom::kRange;
    column = freeCells_[index].x;
    row = freeCells_[index].y;
    board_[CellIndex(column, row)] = static_cast<std::int8_t>(colour);
    freeCells_.erase(freeCells_.begin() + index);
    return true;
}

void CGameBoard::BuildFreeList(bool excludeVacated)
{
    freeCells_.clear();
    for (int row = 0; row < kBoardSize; ++row)
        for (int col = 0; col < kBoardSize; ++col) {
            if (board_[CellIndex(col, row)] != kEmpty)
                continue;
            // The selected cell is the one just vacated. Four free cells stay four across a move,
            // so leaving this one out still gives three for the drop; with only three, the caller
            // passes false and all are listed. A cell left out stays off the list until the next
            // rebuild.
            if (excludeVacated && col == selectedCol_ && row == selectedRow_)
                continue;
            freeCells_.push_back({ col, row });
        }
}

// Puts a cell back into the free list at its row-major place.
void CGameBoard::ReturnFreeCell(BoardPoint cell)
{
    // The list is sorted, so the first later cell marks the place; if there is none, the cell goes
    // to the end.
    const auto at = std::find_if(
        freeCells_.begin(), freeCells_.end(), [&](const BoardPoint& p) { return CellIndex(p) > CellIndex(cell); });
    freeCells_.insert(at, cell);
}

void CGameBoard::DropGemTriple()
{
    lastGain_ = 0;
    motifs_.PlayMotif(Motif::Drop);
    ResetAnimations();
    for (int pick = 0; pick < kGemsPerDrop; ++pick) {
        std::int32_t col = 0;
        std::int32_t row = 0;
        std::int32_t colour = 0;
        // When the list runs dry, the remaining picks do nothing and fewer gems fall.
        if (!PickRandomFreeCell(col, row, colour))
            continue;
        if (!scene_.CreateGem(CellIndex(col, row), colour)) {
            // Keep the board and the scene in step: the cell stays empty and free.
            board_[CellIndex(col, row)] = kEmpty;
            ReturnFreeCell({ col, row });
            break;
        }
        StartFall(pick, { col, row });
    }
    RestartAnimationClock(kDropDuration);
}

bool CGameBoard::FindLines(bool score)
{
    MarkLines(board_, removeMarks_);
    removeList_.clear();
    for (int cell = 0; cell < kCellCount; ++cell)
        if (removeMarks_[cell] != 0)
            removeList_.push_back(CellPoint(cell));
    const auto removed = static_cast<std::int32_t>(removeList_.size());
    if (removed == 0)
        return false;
    if (score) {
        // The trick test needs the score from before the gain. At score 40, removing 8 gems gains
        // 20 points and gives 60, but 40 + 8 = 48 does not reach 50, so no trick is earned. At 48,
        // removing 5 earns one, since 53 passes 50.
        lastGain_ = GainForRemoved(removed);
        if (EarnsTrick(score_, removed) && tricks_ < kMaxTricks)
            ++tricks_;
        score_ = AddPoints(score_, lastGain_);
    }
    return true;
}

bool CGameBoard::MoveSelectedGem()
{
    PathGrid grid {};
    for (int cell = 0; cell < kCellCount; ++cell)
        grid[cell] = board_[cell] != kEmpty ? 1 : 0;
    std::vector<BoardPoint> path;
    // The search overwrites its grid, hence the copy of the board. Without a path nothing has
    // changed yet: the gem stays selected and bouncing, and another tile can be clicked.
    if (!FindPath(grid, selectedCol_, selectedRow_, targetCol_, targetRow_, path))
        return false;

    motifs_.PlayMotif(Motif::Move);
    state_ = TurnState::Moving;
    // The animation is set by the source cell, so this must come while the gem objects are still
    // there; MoveGem then takes the running animation along to the target.
    StartMove(path);

    const int source = CellIndex(selectedCol_, selectedRow_);
    const int target = CellIndex(targetCol_, targetRow_);
    scene_.MoveGem(source, target);
    board_[target] = board_[source];
    board_[source] = kEmpty;
    // With more than three free cells, the cell just left gets none of the next three gems.
    BuildFreeList(freeCells_.size() > static_cast<std::size_t>(kGemsPerDrop));
    return true;
}

void CGameBoard::OnBoardClick()
{
    if (const auto gem = scene_.HoveredGem(); gem && AcceptsClicks()) {
        if (board_[*gem] == kEmpty)
            return;
        const BoardPoint cell = CellPoint(*gem);
        selectedCol_ = cell.x;
        selectedRow_ = cell.y;
        StartSelectBounce();
        return;
    }
    if (const auto tile = scene_.HoveredTile(); tile && state_ == TurnState::Selected) {
        // An empty target also cannot be the selected gem's own cell, which keeps source and
        // target distinct as FindPath requires.
        if (board_[*tile] != kEmpty)
            return;
        const BoardPoint cell = CellPoint(*tile);
        targetCol_ = cell.x;
        targetRow_ = cell.y;
        MoveSelectedGem();
    }
}

void CGameBoard::TryTrick()
{
    const auto gem = scene_.HoveredGem();
    if (tricks_ <= 0 || !gem || !AcceptsClicks())
        return;
    const std::int8_t original = board_[*gem];
    // Each colour is tried on the board itself, and the lowest one that completes a line wins. A
    // failed try costs nothing, because FindLines returns before scoring when it finds no line.
    // The clearing that follows ends in Idle, so a trick brings no new gems.
    for (int colour = 1; colour <= kColourCount; ++colour) {
        board_[*gem] = static_cast<std::int8_t>(colour);
        if (FindLines(true)) {
            scene_.SetGemColour(*gem, colour);
            --tricks_;
            StartLineRemoval();
            state_ = TurnState::ClearingAfterMove;
            return;
        }
    }
    board_[*gem] = original;
}

// ---- Turn state machine

void CGameBoard::OnFrameMove()
{
    // The scene gets the time reached at the previous call, before the clock advances, so a newly
    // started animation is first shown at its time 0.
    for (int i = 0; i < kAnimationCount; ++i)
        scene_.SetAnimationTime(i, animTime_);

    const std::uint32_t now = clock_.Milliseconds();
    // The clock wraps like the system timer; the difference stays right across the wrap.
    const auto elapsed = static_cast<std::int32_t>(now - lastClock_);
    lastClock_ = now;
    animTime_ += static_cast<float>(elapsed) * 0.001f;

    const bool fading = state_ == TurnState::ClearingAfterMove || state_ == TurnState::ClearingAfterDrop;
    // Fading has to run on each frame to update the opacity and checks its own end. Selected waits
    // for a click however long the looping bounce has run; the other states wait for the animation
    // to finish.
    if (!fading && (animTime_ < animDuration_ || state_ == TurnState::Selected))
        return;

    switch (state_) {
    case TurnState::Moving:
        // A move that completes a line earns a turn without new gems; only a move that clears
        // nothing brings the next drop.
        if (FindLines(true)) {
            StartLineRemoval();
            state_ = TurnState::ClearingAfterMove;
        } else {
            DropGemTriple();
            state_ = TurnState::Dropping;
        }
        break;
    case TurnState::ClearingAfterMove:
        if (FadeRemovedGems())
            state_ = TurnState::Idle;
        break;
    case TurnState::ClearingAfterDrop:
        // Going back to Dropping rather than Idle sends the turn through the search below once
        // more, so it ends by the same path, with the hover refreshed.
        if (FadeRemovedGems())
            state_ = TurnState::Dropping;
        break;
    case TurnState::Dropping:
        if (FindLines(true)) {
            StartLineRemoval();
            state_ = TurnState::ClearingAfterDrop;
            break;
        }
        state_ = TurnState::Idle;
        scene_.RefreshHover();
        if (freeCells_.empty()) {
            EnterHighScore();
            gameOver_ = 1;
        }
        break;
    case TurnState::Idle:
    case TurnState::Selected:
        break;
    }
}

void CGameBoard::RestartAnimationClock(float duration)
{
    animTime_ = 0;
    // Stamping the clock here keeps time that passed before the start, such as an idle wait, from
    // being counted into the new animation.
    lastClock_ = clock_.Milliseconds();
    animDuration_ = duration;
}

void CGameBoard::ResetAnimations()
{
    // The frames take the final keys of the animation that ends before it is replaced.
    for (int i = 0; i < kAnimationCount; ++i) {
        // animDuration_ must still belong to the animation that is ending, so this has to run
        // before RestartAnimationClock sets the next one.
        scene_.SetAnimationTime(i, animDuration_);
        scene_.ClearAnimation(i);
    }
}

void CGameBoard::StartSelectBounce()
{
    motifs_.PlayMotif(Motif::Select);
    state_ = TurnState::Selected;
    // A gem that bounced before stands at its rest scale again.
    scene_.SetAnimationTime(kGemAnimation, kBounceRestTime);
    scene_.SetAnimationTime(kShadowAnimation, kBounceRestTime);
    ResetAnimations();

    const int cell = CellIndex(selectedCol_, selectedRow_);
    const auto col = static_cast<float>(selectedCol_);
    const auto row = static_cast<float>(selectedRow_);
    Animation gem { cell, GemPart::Gem, kAnimationClosed | kAnimationScaleAndRotation, {}, {} };
    Animation shadow { cell, GemPart::Shadow,
        kAnimationClosed | kAnimationLinearPosition | kAnimationScaleAndRotation | kAnimationPosition, {}, {} };
    for (int k = 0; k < 5; ++k) {
        const float t = kBounceKeyTimes[k];
        gem.scaleKeys.push_back({ t, { 1, kBounceScales[k], 1 } });
        shadow.scaleKeys.push_back({ t, { kBounceScales[k], 1, 1 } });
        shadow.positionKeys.push_back({ t, { col + kBounceShadowShift[k], kShadowHeight, row + kGemOffset } });
    }
    scene_.SetAnimation(kGemAnimation, gem);
    scene_.SetAnimation(kShadowAnimation, shadow);
    RestartAnimationClock(kBounceDuration);
}

void CGameBoard::StartMove(const std::vector<BoardPoint>& path)
{
    ResetAnimations();
    const int cell = CellIndex(selectedCol_, selectedRow_);
    constexpr unsigned kOptions
        = kAnimationOpen | kAnimationLinearPosition | kAnimationScaleAndRotation | kAnimationPosition;
    Animation gem { cell, GemPart::Gem, kOptions, { { 0, { 1, 1, 1 } } }, {} };
    Animation shadow { cell, GemPart::Shadow, kOptions, { { 0, { 1, 1, 1 } } }, {} };
    for (std::size_t i = 0; i < path.size(); ++i) {
        // The path starts with the gem's own cell at time 0. Four points give keys at 0, 0.2, 0.4
        // and 0.6 seconds, and the clock below runs for 0.8.
        const float t = kMoveSecondsPerCell * static_cast<float>(i);
        const auto x = static_cast<float>(path[i].x);
        const auto z = static_cast<float>(path[i].y);
        gem.positionKeys.push_back({ t, { x + kGemOffset, kMovedGemHeight, z + kGemOffset } });
        shadow.positionKeys.push_back({ t, { x + kShadowOffsetX, kShadowHeight, z + kGemOffset } });
    }
    scene_.SetAnimation(kGemAnimation, gem);
    scene_.SetAnimation(kShadowAnimation, shadow);
    // The gem rests one step's time on the target before the turn goes on.
    RestartAnimationClock(kMoveSecondsPerCell * static_cast<float>(path.size()));
}

void CGameBoard::StartFall(int pick, BoardPoint cell)
{
    const auto x = static_cast<float>(cell.x);
    const auto z = static_cast<float>(cell.y);
    constexpr unsigned kOptions = kAnimationOpen | kAnimationLinearPosition | kAnimationPosition;
    const Animation gem { CellIndex(cell), GemPart::Gem, kOptions, {},
        { { 0, { x + kGemOffset, kFallHeight, z + kGemOffset } },
            { kFallSeconds, { x + kGemOffset, 0, z + kGemOffset } } } };
    const Animation shadow { CellIndex(cell), GemPart::Shadow, kOptions, {},
        { { 0, { x + kShadowSlideFrom, kShadowHeight, z + kGemOffset } },
            { kFallSeconds, { x + kShadowOffsetX, kShadowHeight, z + kGemOffset } } } };
    scene_.SetAnimation(pick, gem);
    scene_.SetAnimation(kFirstShadowOfDrop + pick, shadow);
}

void CGameBoard::StartLineRemoval()
{
    motifs_.PlayMotif(Motif::RemoveLines);
    ResetAnimations();
    RestartAnimationClock(kRemovalDuration);
}

bool CGameBoard::FadeRemovedGems()
{
    // animTime_ serves directly as the faded share because kRemovalDuration is one second: at 0.25
    // the gem has opacity 0.75 and the shadow 0.375. Another duration would need a division here.
    if (animTime_ < kRemovalDuration) {
        for (const BoardPoint& p : removeList_)
            scene_.SetGemFade(CellIndex(p), 1 - animTime_, kShadowAlpha - kShadowAlpha * animTime_);
        return false;
    }
    for (const BoardPoint& p : removeList_) {
        const int cell = CellIndex(p);
        scene_.ReleaseGem(cell);
        // Until now the fading gems still held their cells in board_, so the free list can be
        // rebuilt only after this loop.
        board_[cell] = kEmpty;
        removeMarks_[cell] = 0;
    }
    BuildFreeList(false);
    return true;
}

// ---- High scores and the saved game

void CGameBoard::ReadHighScores()
{
    highScores_.Read(profile_);
}

void CGameBoard::EnterHighScore()
{
    // A score without a place in the table ends here, before the player is asked for a name.
    const auto place = highScores_.PlaceFor(score_);
    if (!place)
        return;
    highScores_.Insert(*place, { dialogs_.AskHighScoreName(), score_ });
    highScores_.Write(profile_);
    dialogs_.ShowHighScores(highScores_);
}

void CGameBoard::SaveGame()
{
    // With no game in play, a file saved earlier is left as it is.
    if (!gameInPlay_)
        return;
    // A finished game must not be resumed, and one without points is not kept, so an older file is
    // removed as well.
    if (gameOver_ != 0 || score_ == 0) {
        saveFile_.Remove();
        return;
    }
    SavedGame position;
    position.score = score_;
    position.tricks = tricks_;
    position.board = board_;
    // A failed write keeps the previous file; the player is told, since the game is about to go.
    if (saveFile_.Write(position) != 0)
        dialogs_.ShowMessage(kSaveFailedMessage + saveFile_.Path());
}

bool CGameBoard::LoadGame()
{
    SavedGame position;
    const SavedGameStatus status = saveFile_.Read(position);
    if (status == SavedGameStatus::Damaged)
        dialogs_.ShowMessage(kDamagedSaveMessage);
    // The board is touched only for a file that read as Ok. Any other status gives false, with a
    // message just for a damaged one.
    return status == SavedGameStatus::Ok && RestorePosition(position);
}

bool CGameBoard::RestorePosition(const SavedGame& position)
{
    scene_.ClearHover();
    ClearBoard();
    board_ = position.board;
    score_ = position.score;
    tricks_ = position.tricks;
    lastGain_ = 0;
    gameOver_ = 0;
    state_ = TurnState::Idle;
    BuildFreeList(false);
    // The position already has its gems, so no drop follows. If a gem cannot be built, board_
    // holds the whole position but the scene only part of it; the caller must not play on after
    // false.
    for (int cell = 0; cell < kCellCount; ++cell)
        if (board_[cell] != kEmpty && !scene_.CreateGem(cell, board_[cell]))
            return false;
    gameInPlay_ = true;
    return true;
}

} // namespace puzzle
