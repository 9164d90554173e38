#pragma once

#include "platform/Platform.h"
#include "puzzle/display/DisplayFramework.h"
#include "puzzle/game/CGameBoard.h"
#include "puzzle/game/GameDialogs.h"
#include "puzzle/music/MusicEngine.h"
#include "puzzle/scene/PuzzleScene.h"
#include "puzzle/shell/WxMessageBox.h"
#include "puzzle/store/ProfileStore.h"
#include "puzzle/view/BoardView.h"
#include "puzzle/view/FramePace.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <wx/frame.h>
#include <wx/timer.h>

namespace puzzle {

class BoardCanvas;

// The program's window: the menu, the toolbar docked on the left, the status line and the view
// pane; it holds the game and everything the view works with, and is the view's host.
class MainFrame final : public wxFrame, public ViewHost, public GameDialogs {
public:
    MainFrame(platform::Platform& platform, const std::string& programFolder);
    ~MainFrame() override;

    // Runs the view's start-up and the first-start About box; false when the program must end.
    bool Start();
    // The idle handler's work: a frame when one is due; false when no more idle time is wanted
    // now (a timer wakes the handler when the next frame is due).
    bool OnIdleTime();
    // The program became the active one, or stopped being it.
    void SetActive(bool active) { view_.SetActive(active); }

    // ViewHost.
    void ShowMessage(const std::string& text) override;
    void ShowAbout() override;
    void ShowHighScores(const HighScoreTable& table) override;
    bool ShowDriverDialog(DisplayFramework& framework, bool windowed) override;
    std::pair<std::uint32_t, std::uint32_t> ClientSize() const override;
    void OpenFullScreenWindow(std::uint32_t width, std::uint32_t height) override;
    void CloseFullScreenWindow() override;
    void ShowSystemCursor(bool arrow) override;
    void ShowWaitCursor(bool on) override;
    void Quit() override;
    void OpenWebSite() override;
    std::optional<std::pair<int, int>> Pointer() const override;

    // GameDialogs (its message and high-score table are those of ViewHost).
    std::string AskHighScoreName() override;

private:
    void BuildMenu();
    void BuildToolBar();
    void OnCommandEvent(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    BoardCanvas* DrawingCanvas() const;
    wxWindow* DialogParent();
    void ReportCanvas();
    void ReportTurn();
    void ReportFrameRate();

    std::string programFolder_;
    platform::SystemClock clock_;
    WxMessageBox messageBox_;
    ProfileStore profile_;
    MusicEngine music_;
    PuzzleScene scene_;
    CGameBoard board_;
    DisplayFramework framework_;
    BoardView view_;
    BoardCanvas* canvas_ = nullptr;
    wxFrame* fullScreen_ = nullptr;
    BoardCanvas* fullScreenCanvas_ = nullptr;
    wxTimer musicTimer_;
    FramePace pace_;
    wxTimer frameTimer_;
    // The frames the pace let through, and the clock reading at the last of them.
    std::uint32_t pacedFrames_ = 0;
    std::uint32_t lastPacedFrameAt_ = 0;
    std::string reportedFrameRate_;
    bool diagnostics_ = false;
    std::optional<std::pair<TurnState, std::int32_t>> reportedTurn_;
};

} // namespace puzzle
