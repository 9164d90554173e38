#pragma once

#include "engine/core/Menu.h"
#include "game/maze/Maze.h"

#include <array>
#include <cstdint>
#include <memory>

namespace engine {
class Font;
class Object2D;
} // namespace engine

namespace game {

// The tournament's table after each maze: it credits the maze's winners, shows every player's
// wins and losses over the picture "score.BMP" for three seconds (Space or button 0 end it
// sooner), then starts the tournament's next maze or, after the last one, returns to the lobby.
class ScoreMode : public engine::Menu {
public:
    static constexpr std::uint32_t kShowMs = 3000;
    static constexpr std::uint32_t kLeaveButton = 0;
    static constexpr const char* kBackdropName = "ModeScoreBackdrop";
    static constexpr const char* kBackdropFile = "score.BMP";
    static constexpr const char* kFontName = "LISTFONT";
    // The table's rows and columns on the 640 x 480 screen.
    static constexpr std::int32_t kFirstRowY = 160;
    static constexpr std::int32_t kRowHeight = 16;
    static constexpr std::int32_t kNameX = 166;
    static constexpr std::int32_t kWinsX = 348;
    static constexpr std::int32_t kLossesX = 450;

    // Takes the font of the game file, which is read before the modes are built.
    ScoreMode();
    ~ScoreMode() override;

    // Credits the maze just played and reads how many mazes of the tournament are over.
    void Activate() override;
    void Deactivate() override;
    // The table, or the way on once it has been shown.
    void Update() override;

    // A new tournament: the table starts empty.
    void ResetScores();

    std::uint32_t Wins(std::size_t slot) const { return wins_.at(slot); }
    std::uint32_t MazesPlayed() const { return mazesPlayed_; }
    std::uint32_t Players() const { return players_; }
    const std::array<std::uint32_t, Maze::kMaxSlots>& Shares() const { return share_; }

    // Set by the game over before it switches here: another maze of the tournament follows, and
    // the session's file name already names it.
    bool nextMaze = false;

private:
    void Leave();
    void DrawTable() const;
    // In a network game the wins follow their players' ids: between two mazes the lobby can take a
    // player who left out of the table, which moves the later players up a slot.
    void FollowPlayers(const Maze& maze);

    std::unique_ptr<engine::Object2D> backdrop_;
    engine::Font* font_ = nullptr;
    std::array<std::uint32_t, Maze::kMaxSlots> wins_ {};
    std::array<std::uint32_t, Maze::kMaxSlots> share_ {};
    std::array<std::uint32_t, Maze::kMaxSlots> playerIds_ {};
    std::uint32_t mazesPlayed_ = 0;
    std::uint32_t players_ = 0;
};

} // namespace game
