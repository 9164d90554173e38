#pragma once

#include "engine/core/Menu.h"
#include "engine/render/Sprite2D.h"
#include "game/actors/GameCamera.h"
#include "game/actors/WorldMessageActions.h"
#include "game/hud/CharacterHudFeed.h"
#include "game/maze/MazeDispatcher.h"
#include "game/modes/RunFrontEnd.h"
#include "game/modes/RunHandshake.h"
#include "game/modes/RunPause.h"

#include <array>
#include <cstdint>
#include <memory>

namespace engine {
class Button;
class Object2D;
class kaMessageDialog;
} // namespace engine

namespace game {

class LevelCast;

// The screen on which one maze is played (MODE_RUN). Its Activate loads and builds the maze of the
// game session, applies the player's settings and the computer players, chooses the camera shot
// and the display and prepares the maze description; its Update runs the run through its phases:
// the description (single-player games), the countdown 3, 2, 1, GO, the running maze with its
// head-up display, the pause with its dialogs, and five seconds of ending with the game-over
// banner, after which it hands over to GAME_OVER.
class RunMode : public engine::Menu {
public:
    static constexpr std::uint32_t kCountdownMs = 4000;
    static constexpr std::uint32_t kCountdownStepMs = 1000;
    static constexpr std::uint32_t kNetworkCountdownMs = 6000;
    static constexpr std::uint32_t kNetworkCountdownStepMs = 1500;
    static constexpr std::uint32_t kEndingMs = 5000;
    static constexpr std::uint32_t kTimeSyncMs = 10000;
    static constexpr float kEndingMusicVolume = 40.0f;
    // The virtual joystick's pause button; buttons 0 to 8 are the cheat code's digits.
    static constexpr std::uint32_t kPauseButton = 9;
    static constexpr std::uint32_t kDigitButtons = 9;
    // The start handshake ran out of tries, and the application error shown for it.
    static constexpr std::uint32_t kHandshakeTimedOut = 0xE0410000;
    static constexpr std::uint32_t kHandshakeFailedMessage = 0xE8090001;
    static constexpr const char* kDescriptionName = "Maze Description";
    static constexpr const char* kGoSound = "Hud_go.wav";
    static constexpr const char* kCheatSound = "KGui013.wav";
    static constexpr const char* kArmSound = "ZChe012.wav";
    static constexpr const char* kHudFont = "HUDFONT";
    static constexpr const char* kLowHudFont = "LOWHUDFONT";
    static constexpr const char* kLowHudFontFile = "FONTWHIT.BMP";

    // The run places the game camera, through which the scene draws the maze.
    RunMode(std::unique_ptr<RunFrontEnd> frontEnd, GameCamera& camera);
    ~RunMode() override;

    void Activate() override;
    // The head-up display, the dialogs, the countdown pictures and the banner go; the loading
    // display is deleted.
    void Deactivate() override;
    void Update() override;
    // The camera, the cleared view and the 3D world.
    void Render() override;

    // The maze starts running: the clock, the scores and the head-up display's mode.
    void StartRun();
    // The clock stops (application state 1), and starts again moved on by the paused time; before
    // the start, resuming begins the countdown again. The game application pauses and resumes a
    // run with its window's focus. Pause answers false when the run was paused already.
    bool Pause();
    void Resume();
    // Closes the pause dialog and resumes, when this machine may.
    void ResumeFromPause(bool sendToggle);
    // Leaves the run for the named screen (or the game kind's menu when none is named).
    void ExitRun(const char* screenName, bool leaveSession);
    // The network game's meeting of all machines before the countdown and before the run; nothing
    // in a game on this machine.
    void StartHandshake();
    // Every waiting network message; true when one of them ended the run.
    bool ReceiveMessages();
    // The other machines pause or resume with this one.
    void SendPauseToggle();

    // The level's actors: characters, camera, cheese and power-ups (the game's own unless replaced).
    void SetCast(std::unique_ptr<LevelCast> cast);

    bool Started() const { return started_; }
    bool Ending() const { return ending_; }
    std::uint32_t CountdownStart() const { return countdownStart_; }
    std::uint32_t CountdownLength() const { return countdownLength_; }
    std::uint32_t CountdownStep() const { return countdownStep_; }
    bool DescriptionClosed() const { return descriptionClosed_; }
    engine::kaMessageDialog& Description() const { return *description_; }
    engine::Object2D& Banner() const { return *banner_; }
    RunFrontEnd& FrontEnd() const { return *frontEnd_; }
    const RunPause& PauseState() const { return pause_; }

private:
    void ApplySettingsAndPlayers(bool quickStart);
    void ApplyDisplay();
    void ChooseFonts();
    void PlaceGadgets();
    void UpdateDescription();
    void UpdateCountdown();
    void UpdateEnding();
    void UpdateRunning();
    void UpdatePaused();
    void BeginEnding();
    void OpenPauseDialog(bool remote);
    // The host tells the joiners the time left every ten seconds.
    void SendTimeSync();
    void FeedCheatDigits();
    // The menus' cursor becomes the mouse's and shows; the mouse's own goes.
    void ShowDefaultCursor();
    void RemoveCursor();
    // The display of the menus comes back: 640 x 480, emulation, high-resolution art.
    void RestoreMenuDisplay();
    void PlayMazeMusic();

    std::unique_ptr<RunFrontEnd> frontEnd_;
    GameCamera& camera_;
    std::unique_ptr<LevelCast> cast_;
    WorldMessageActions actions_;
    MazeDispatcher dispatcher_;
    RunHandshake handshake_;
    RunPause pause_;
    CharacterHudFeed hudFeed_;
    std::unique_ptr<engine::kaMessageDialog> description_;
    engine::Button* okButton_ = nullptr;
    std::array<engine::Sprite2D, 4> countdown_ {};
    std::unique_ptr<engine::Object2D> banner_;
    std::uint32_t countdownLength_ = kCountdownMs;
    std::uint32_t countdownStep_ = kCountdownStepMs;
    std::uint32_t countdownStart_ = 0;
    // The number the countdown shows (0 for GO), for the diagnostics' line at each change.
    static constexpr std::uint32_t kNoCountdown = 4;
    std::uint32_t countdownShown_ = kNoCountdown;
    bool started_ = false;
    bool ending_ = false;
    bool descriptionClosed_ = false;
    bool quickStart_ = false;
    std::uint32_t endingStart_ = 0;
    std::uint32_t lastTimeSync_ = 0;
};

} // namespace game
