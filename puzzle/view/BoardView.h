#pragma once

#include "platform/clock/Clock.h"
#include "puzzle/display/DisplayError.h"
#include "puzzle/display/DisplayFramework.h"
#include "puzzle/game/BackgroundMusic.h"
#include "puzzle/store/HighScoreTable.h"
#include "puzzle/store/ProfileStore.h"

#include <cstdint>
#include <optional>
#include <string>

namespace puzzle {

class CGameBoard;
class PuzzleScene;

// What the view needs of its window and of the program around it.
class ViewHost {
public:
    virtual ~ViewHost() = default;
    // A message box with the program's caption over the view.
    virtual void ShowMessage(const std::string& text) = 0;
    virtual void ShowAbout() = 0;
    virtual void ShowHighScores(const HighScoreTable& table) = 0;
    // The driver dialog over the view: true for OK, with the framework's selection and the
    // device's windowed choice made.
    virtual bool ShowDriverDialog(DisplayFramework& framework, bool windowed) = 0;
    virtual std::pair<std::uint32_t, std::uint32_t> ClientSize() const = 0;
    // The borderless window of the mode's size that full screen draws in.
    virtual void OpenFullScreenWindow(std::uint32_t width, std::uint32_t height) = 0;
    virtual void CloseFullScreenWindow() = 0;
    // The system pointer: the arrow, or none (the game draws its own).
    virtual void ShowSystemCursor(bool arrow) = 0;
    virtual void ShowWaitCursor(bool on) = 0;
    // Ends the program's message loop.
    virtual void Quit() = 0;
    virtual void OpenWebSite() = 0;
    // The pointer in the drawing window's coordinates, when it is over it.
    virtual std::optional<std::pair<int, int>> Pointer() const = 0;
};

// The window of the 3D board: settings and commands, display set-up and mode switching, mouse
// input to the board, continuous rendering with the text overlay, and the end of the program.
class BoardView {
public:
    BoardView(ViewHost& host, DisplayFramework& framework, PuzzleScene& scene, CGameBoard& board,
        BackgroundMusic& music, ProfileStore& profile, platform::Clock& clock);

    // Start-up, once the window shows: display and scene, music, the saved game. False after a
    // fatal display error (shown once); the saved game is left as it was then.
    bool Initialize();
    // On the first start of the program (no "FirstTime" setting yet, or 1), shows the About box
    // once and records that it was shown.
    void ShowAboutOnFirstStart();
    // Renders a frame when ready and active; `force` for paint messages (as if active).
    void RenderScreen(bool force = false);
    // The idle handler: renders unless minimised; false asks for no more idle time.
    bool OnIdle(bool minimised);
    void OnCommand(int id);
    bool IsChecked(int id) const;
    void OnLeftButtonDown();
    void OnRightButtonDown();
    void OnMouseMove(int x, int y);
    void OnSize();
    void OnMove(int screenX, int screenY);
    void SetActive(bool active) { active_ = active; }
    // Whether the view shows the system pointer now (else none: the game draws its own).
    bool WantsSystemCursor() const;
    // Ends the program's use of music, scene and display, and saves the game; runs once.
    void Close();

    // Dialogs ask for these while they are open.
    void BeginModalDialog()
    {
        modalUp_ = true;
        host_.ShowSystemCursor(true);
    }
    void EndModalDialog();

    bool Ready() const { return ready_; }
    bool Windowed() const { return windowed_; }
    bool MusicOn() const { return musicOn_; }
    bool Perspective() const { return perspective_; }
    bool AltMouse() const { return altMouse_; }
    bool Flat() const { return flat_; }
    bool CanRenderWindowed() const { return canRenderWindowed_; }
    const std::string& FrameRateText() const { return frameRateText_; }

    // The score block's lines and their left edge for a surface of the given width.
    struct ScoreBlock {
        int x;
        std::string lines[4];
    };
    ScoreBlock ScoreLines(int surfaceWidth) const;

private:
    void SelectDriver();
    std::uint32_t InitDevice();
    std::uint32_t CreateSceneAndDevice();
    std::uint32_t ResetDisplay();
    void SwitchToFullScreen();
    void SwitchToWindowed();
    void OnFullScreen();
    void OnChangeMode();
    void ShowError(std::uint32_t code, ErrorKind kind);
    void RestartMusic(bool stopFirst);
    void DrawOverlay();
    void Toggle(bool& setting, const char* value);

    ViewHost& host_;
    DisplayFramework& framework_;
    PuzzleScene& scene_;
    CGameBoard& board_;
    BackgroundMusic& music_;
    ProfileStore& profile_;
    platform::Clock& clock_;

    bool ready_ = false;
    bool windowed_ = true;
    bool musicOn_ = true;
    bool perspective_ = true;
    bool active_ = true;
    bool showFps_ = false;
    bool altMouse_ = false;
    bool flat_ = true;
    bool modalUp_ = false;
    bool canRenderWindowed_ = true;
    bool closed_ = false;
    bool fatal_ = false;

    int frames_ = 0;
    std::uint32_t lastRateTime_ = 0;
    std::string frameRateText_;
};

} // namespace puzzle
