#pragma once

#include "engine/core/Menu.h"
#include "engine/render/Sprite2D.h"
#include "game/maze/Maze.h"

#include <array>
#include <cstdint>
#include <string>

namespace engine {
class SoundInstance;
}

namespace game {

class PlayerPrefs;

// The end of a maze: a black second while the world still moves, then the local hero's win or
// lose picture with one of its voice lines. After three seconds, or on button 0, once the line has
// finished, it records the result and hands over: in the series to the level map, the next maze
// or the level list, saving the player's progress; in a tournament to the score table, with the
// tournament's list moved on to its next maze.
class GameOverMode : public engine::Menu {
public:
    static constexpr std::uint32_t kBlackMs = 1000;
    static constexpr std::uint32_t kShowMs = 3000;
    static constexpr std::uint32_t kLeaveButton = 0;
    // The pictures by hero and result.
    static constexpr const char* kKluftLost = "WINLOSE1.BMP";
    static constexpr const char* kKluftWon = "WINLOSE2.BMP";
    static constexpr const char* kZorbyLost = "WINLOSE3.BMP";
    static constexpr const char* kZorbyWon = "WINLOSE4.BMP";
    // The voice lines: hero letter, "win" or "los", and the line's number from 1.
    static constexpr const char* kVoiceFormat = "%c%3s%03d.wav";
    static constexpr std::uint32_t kKluftLines = 6;
    static constexpr std::uint32_t kZorbyWinLines = 7;
    static constexpr std::uint32_t kZorbyLoseLines = 4;
    static constexpr const char* kProgressNotSaved
        = "Your progress could not be saved in %s. The progress saved before is kept.";

    GameOverMode();
    ~GameOverMode() override;

    // Decides the result and each player's share, prepares the voice line without playing it and
    // loads the picture (the engine reports one that cannot be loaded).
    void Activate() override;
    // Lets the picture go.
    void Deactivate() override;
    // One frame: black while the world goes on for a second, then the picture with its voice line,
    // then the hand-over.
    void Update() override;

    bool Won() const { return won_; }
    bool Kluft() const { return kluft_; }
    const std::array<std::uint32_t, Maze::kMaxSlots>& Shares() const { return share_; }
    const engine::Sprite2D& Picture() const { return picture_; }
    // The file of the prepared voice line; empty before the first activation.
    const std::string& VoiceFile() const { return voiceFile_; }

private:
    void PrepareVoice();
    // The voice line goes to the sound manager, which deletes it.
    void ReleaseVoice();
    // The voice line has ended, was paused or never loaded.
    bool VoiceOver() const;

    // Records the result and switches to the screen that follows.
    void HandOver();
    // The series' next step: the record raised and saved, the next level chosen.
    const char* HandOverSeries(Maze& maze);
    // The tournament's list moves on to its next maze; the score table follows.
    const char* HandOverTournament(Maze& maze);
    // A failed save is told to the player; the file keeps the progress saved before.
    static void SaveProgress(const PlayerPrefs& prefs);

    engine::Sprite2D picture_;
    std::array<std::uint32_t, Maze::kMaxSlots> share_ {};
    bool done_ = false;
    bool shown_ = false;
    bool won_ = false;
    bool kluft_ = false;
    engine::SoundInstance* voice_ = nullptr;
    std::string voiceFile_;
};

} // namespace game
