#pragma once

#include "platform/clock/Clock.h"
#include "platform/random/SeededRandom.h"
#include "puzzle/board/BoardGeometry.h"
#include "puzzle/board/LineFinder.h"
#include "puzzle/board/PathFinder.h"
#include "puzzle/game/BoardScene.h"
#include "puzzle/game/GameDialogs.h"
#include "puzzle/game/MotifPlayer.h"
#include "puzzle/store/HighScoreTable.h"
#include "puzzle/store/ProfileStore.h"
#include "puzzle/store/SavedGameFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace puzzle {

// What the turn is doing; clicks act only while idle or while a gem is selected.
enum class TurnState : std::int32_t {
    Idle = 0,
    Selected = 1, // the selected gem bounces until the next click
    Moving = 2, // the selected gem runs along its path
    ClearingAfterMove = 3, // completed lines fade, after a move or a trick
    ClearingAfterDrop = 4, // completed lines fade, after a drop
    Dropping = 5, // new gems fall
};

// Shown when a saved game holds values that no game can reach; a new game starts instead.
inline constexpr char kDamagedSaveMessage[] = "The saved game could not be read; a new game has been started.";
// Shown, followed by the file's path, when the game in progress cannot be saved at the end.
inline constexpr char kSaveFailedMessage[] = "The game could not be saved to the file ";

// The game: the 9 x 9 board with its gems, the rules of a turn, the score and tricks, the turn
// state machine stepped by the frame clock, the high-score table and the saved game. It reaches
// the scene, the music and the dialogs only through the interfaces it is given, and reads time
// only from its clock: the milliseconds since the program started.
class CGameBoard {
public:
    static constexpr std::int32_t kGemsPerDrop = 3;

    CGameBoard(platform::Clock& clock, BoardScene& scene, MotifPlayer& motifs, GameDialogs& dialogs,
        ProfileStore& profile, const std::string& saveFolder);

    // Rules.
    void NewGame();
    void DropGemTriple();
    bool PickRandomFreeCell(std::int32_t& column, std::int32_t& row, std::int32_t& colour);
    void BuildFreeList(bool excludeVacated);
    bool FindLines(bool score);
    bool MoveSelectedGem();
    void OnBoardClick(); // left button: acts on the hovered gem or tile
    void TryTrick(); // right button: recolours the hovered gem so that it completes a line

    // Turn state machine; OnFrameMove runs on every scene move (twice a rendered frame).
    void OnFrameMove();
    void ResetAnimations();
    void StartSelectBounce();
    void StartLineRemoval();
    bool FadeRemovedGems();

    // High scores and the saved game.
    void ReadHighScores();
    void EnterHighScore();
    // Writes the game in progress at program end; a finished game or one without points leaves
    // no file. Does nothing until a game was started or loaded, so that a start-up that fails
    // early never touches the saved game.
    void SaveGame();
    // Reads the saved game and puts its gems on the board; false when there is none (the caller
    // then starts a new game). A damaged file is reported through the dialogs.
    bool LoadGame();
    std::string GetSaveFilePath() const { return saveFile_.Path(); }
    // Puts a position on the board with its gems at rest, as a loaded game starts: idle, nothing
    // selected or hovered, no bonus. False when the scene could not create a gem.
    bool RestorePosition(const SavedGame& position);

    const BoardCells& Board() const { return board_; }
    std::int8_t CellAt(int column, int row) const { return board_[CellIndex(column, row)]; }
    const std::vector<BoardPoint>& FreeCells() const { return freeCells_; }
    bool GameOver() const { return gameOver_ != 0; }
    std::int32_t Score() const { return score_; }
    std::int32_t LastGain() const { return lastGain_; }
    std::int32_t Tricks() const { return tricks_; }
    TurnState State() const { return state_; }
    BoardPoint Selected() const { return { selectedCol_, selectedRow_ }; }
    float AnimTime() const { return animTime_; }
    float AnimDuration() const { return animDuration_; }
    std::int32_t Level() const { return level_; }
    void SetLevel(std::int32_t level) { level_ = level; }
    const HighScoreTable& HighScores() const { return highScores_; }
    const platform::SeededRandom& Random() const { return random_; }

private:
    bool AcceptsClicks() const { return state_ == TurnState::Idle || state_ == TurnState::Selected; }
    void StartMove(const std::vector<BoardPoint>& path);
    void StartFall(int pick, BoardPoint cell);
    void ReturnFreeCell(BoardPoint cell);
    void RestartAnimationClock(float duration);
    void ClearBoard();

    platform::Clock& clock_;
    BoardScene& scene_;
    MotifPlayer& motifs_;
    GameDialogs& dialogs_;
    ProfileStore& profile_;
    SavedGameFile saveFile_;
    platform::SeededRandom random_;

    std::int32_t level_ = 1; // gem face-count level 0..3, chosen by the settings
    BoardCells board_ {};
    RemoveMarks removeMarks_ {};
    std::vector<BoardPoint> freeCells_;
    std::vector<BoardPoint> removeList_;
    std::int32_t gameOver_ = 0;
    std::int32_t selectedCol_ = 0;
    std::int32_t selectedRow_ = 0;
    std::int32_t targetCol_ = 0;
    std::int32_t targetRow_ = 0;
    std::int32_t score_ = 0;
    std::int32_t lastGain_ = 0;
    std::int32_t tricks_ = 0;
    std::uint32_t lastClock_ = 0; // the clock at the previous step
    HighScoreTable highScores_;
    float animTime_ = 0;
    float animDuration_ = 0;
    TurnState state_ = TurnState::Idle;
    bool gameInPlay_ = false; // a game was started or loaded, so there is something to save
};

} // namespace puzzle
