/*
 * Creates the game's objects, joins them to the window and carries events between wxWidgets and
 * the view. Menu, toolbar and key events arrive with item ids, are turned back into commands and
 * go to the view, which calls back through the host methods here for dialogs, full screen and the
 * cursor. Idle events drive the drawing: OnIdleTime waits until a frame is due, the view draws it,
 * and the presenter passes it to the canvas in use. Start must follow construction before frames
 * are wanted. With LUMO_DIAGNOSTICS set, changes of state are also printed to standard output.
 */
#include "puzzle/shell/MainFrame.h"

#include "puzzle/shell/BoardCanvas.h"
#include "puzzle/shell/Dialogs.h"
#include "puzzle/shell/DriverDialog.h"
#include "puzzle/view/Commands.h"

#include <cstdio>
#include <cstdlib>
#include <wx/accel.h>
#include <wx/app.h>
#include <wx/icon.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

namespace puzzle {

namespace {

constexpr char kWebSite[] = "https://www.example.com/lumo3d/";
// The interval of the music timer in milliseconds, at most 50 updates a second. They come on top
// of the update in each OnIdleTime.
constexpr int kMusicPumpMs = 20;

// The folder must end with a separator, since "LUMO/" is appended directly. A file that cannot be
// loaded gives a bitmap whose IsOk() is false, which the users of the pictures check.
wxBitmap LoadArt(const std::string& folder, const char* name)
{
    wxBitmap bitmap;
    bitmap.LoadFile(wxString::FromUTF8(folder + "LUMO/" + name), wxBITMAP_TYPE_BMP);
    return bitmap;
}

// wxWidgets takes menu, tool and accelerator ids from 0 to 0x7ffe only, and most commands'
// numbers lie above that: the window's items carry ids of their own, from kFirstItemId on in the
// order of kCommandTexts.
constexpr int kFirstItemId = wxID_HIGHEST + 1;
// The last id is kFirstItemId + size - 1, so a sum of at most 0x7fff keeps it within 0x7ffe.
static_assert(kFirstItemId + static_cast<int>(kCommandTexts.size()) <= 0x7fff);

// The command must be in kCommandTexts: the id comes from the position of its entry, so the entry
// at index 3 gets kFirstItemId + 3.
int ItemId(int command)
{
    const CommandText* text = FindCommand(command);
    return kFirstItemId + static_cast<int>(text - kCommandTexts.data());
}

// The command of a window item's id; 0 for an id that is none of the commands'.
int CommandOf(int itemId)
{
    // The reverse of ItemId: kFirstItemId + 3 gives slot 3 and that entry's command. Ids before
    // the range give a negative slot and fail the first test.
    const int slot = itemId - kFirstItemId;
    return slot >= 0 && slot < static_cast<int>(kCommandTexts.size()) ? kCommandTexts[slot].id : 0;
}

// With diagnostics on, a failed check inside wxWidgets (a misuse of it) is written to standard
// error and ends the program, so that the tools driving it see it.
void ReportFailedCheck(
    const wxString& file, int line, const wxString& function, const wxString& condition, const wxString& message)
{
    // The utf8_str() buffers live until the end of this statement, so their pointers hold for the
    // whole call.
    std::fprintf(stderr, "Lumo: wxWidgets check failed at %s:%d in %s: %s %s\n", file.utf8_str().data(), line,
        function.utf8_str().data(), condition.utf8_str().data(), message.utf8_str().data());
    std::abort();
}

// A prompt may hold two texts parted by a line break: of "Starts a new game\nNew Game" this
// returns the first, for the status line, and TooltipOf the second.
wxString PromptOf(int id)
{
    const CommandText* text = FindCommand(id);
    return text ? wxString::FromUTF8(text->prompt).BeforeFirst('\n') : wxString();
}

wxString TooltipOf(int id)
{
    const CommandText* text = FindCommand(id);
    if (!text)
        return {};
    const wxString prompt = wxString::FromUTF8(text->prompt);
    // AfterFirst returns an empty string when there is no line break, so a prompt of one part is
    // used whole.
    return prompt.Contains("\n") ? prompt.AfterFirst('\n') : prompt;
}

} // namespace

// Members are built in the order of their declaration in the class, not of this list. The board
// takes references to the clock, scene, music and profile, and the view to those and the framework
// as well, so these must stay declared before them; destruction then runs the other way round.
MainFrame::MainFrame(platform::Platform& platform, const std::string& programFolder)
    : wxFrame(nullptr, wxID_ANY, "Lumo 3D v1.1", wxDefaultPosition, wxSize(640, 480))
    , programFolder_(programFolder)
    , profile_(platform.registry)
    , music_(*platform.sound, messageBox_, { DefaultSoundFont(), std::nullopt })
    , scene_(messageBox_, programFolder + "LUMO")
    , board_(clock_, scene_, music_, *this, profile_, programFolder)
    , view_(*this, framework_, scene_, board_, music_, profile_, clock_)
    , musicTimer_(this)
    , frameTimer_(this)
    , diagnostics_(std::getenv("LUMO_DIAGNOSTICS") != nullptr)
{
    if (diagnostics_)
        wxSetAssertHandler(ReportFailedCheck);
    // Scene and board need each other. The board takes the scene when it is built, so the scene
    // gets the board afterwards.
    scene_.AttachBoard(board_);
    const wxBitmap icon = LoadArt(programFolder_, "ICON.bmp");
    if (icon.IsOk()) {
        wxIcon frameIcon;
        frameIcon.CopyFromBitmap(icon);
        SetIcon(frameIcon);
    }
    BuildMenu();
    BuildToolBar();
    CreateStatusBar();
    // The canvas must exist before the handlers below are bound, as they use it. As the frame's
    // one ordinary child it is stretched over the area the bars leave free.
    canvas_ = new BoardCanvas(this, view_, wxBORDER_SIMPLE);
    Centre();

    // The canvas is looked up for each frame, so entering or leaving full screen needs no new
    // presenter.
    framework_.SetPresenter([this](const platform::MemorySurface& frame, bool) {
        if (BoardCanvas* canvas = DrawingCanvas())
            canvas->ShowFrame(frame);
    });
    // Both timers report to the frame and are told apart by address.
    Bind(wxEVT_TIMER, [this](wxTimerEvent& e) {
        if (&e.GetTimer() == &frameTimer_)
            wxWakeUpIdle(); // the next frame is due: the idle handler draws it
        else
            music_.Update();
    });
    Bind(wxEVT_MENU, &MainFrame::OnCommandEvent, this);
    Bind(wxEVT_UPDATE_UI, &MainFrame::OnUpdateCommand, this);
    // The view is closed while the windows and the members it refers to still exist. Skip lets the
    // default handler go on to destroy the frame, whose destructor closes the view once more, so
    // Close must bear a second call.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
        view_.Close();
        musicTimer_.Stop();
        frameTimer_.Stop();
        if (fullScreen_)
            fullScreen_->Destroy();
        fullScreen_ = nullptr;
        e.Skip();
    });
    Bind(wxEVT_MOVE, [this](wxMoveEvent& e) {
        // The view is told where the canvas lies on the screen, not the frame, whose title bar,
        // menu and toolbar shift it.
        const wxPoint origin = canvas_->ClientToScreen(wxPoint(0, 0));
        view_.OnMove(origin.x, origin.y);
        ReportCanvas();
        e.Skip();
    });
    canvas_->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        ReportCanvas();
        // Skip lets the canvas's other size handlers run too; without it the event would end here.
        e.Skip();
    });
}

MainFrame::~MainFrame()
{
    // Quit destroys the frame without a close event, so the view is also closed here, before the
    // members it uses go.
    view_.Close();
}

void MainFrame::BuildMenu()
{
    // The command must have an entry in kCommandTexts. Those added with check set are the ones
    // OnUpdateCommand ticks, and BuildToolBar repeats the same set: a new toggle has to be added
    // in all three.
    const auto add = [](wxMenu* menu, int id, bool check) {
        const CommandText* text = FindCommand(id);
        menu->Append(ItemId(id), wxString::FromUTF8(text->menu), PromptOf(id), check ? wxITEM_CHECK : wxITEM_NORMAL);
    };
    auto* game = new wxMenu;
    add(game, command::kNewGame, false);
    add(game, command::kTopScores, false);
    game->AppendSeparator();
    add(game, command::kExit, false);
    auto* display = new wxMenu;
    add(display, command::kChangeMode, false);
    add(display, command::kFullScreen, true);
    auto* options = new wxMenu;
    add(options, command::kMusic, true);
    add(options, command::kPerspective, true);
    add(options, command::kAlternativeMouse, true);
    add(options, command::kFlatShading, true);
    add(options, command::kMoreFaces, false);
    add(options, command::kFewerFaces, false);
    auto* help = new wxMenu;
    add(help, command::kWebSite, false);
    help->AppendSeparator();
    add(help, command::kAbout, false);
    auto* bar = new wxMenuBar;
    bar->Append(game, "&Game");
    bar->Append(display, "&Display");
    bar->Append(options, "&Options");
    bar->Append(help, "&Help");
    SetMenuBar(bar);

    // The keys, as virtual keys: function keys and the keypad's plus and minus alone, M and F
    // with Control, X with Alt.
    wxAcceleratorEntry keys[] = {
        { wxACCEL_NORMAL, WXK_F1, ItemId(command::kAbout) },
        { wxACCEL_NORMAL, WXK_F2, ItemId(command::kNewGame) },
        { wxACCEL_NORMAL, WXK_F3, ItemId(command::kMusic) },
        { wxACCEL_NORMAL, WXK_F4, ItemId(command::kPerspective) },
        { wxACCEL_NORMAL, WXK_F5, ItemId(command::kTopScores) },
        { wxACCEL_NORMAL, WXK_F6, ItemId(command::kFullScreen) },
        { wxACCEL_NORMAL, WXK_F7, ItemId(command::kFlatShading) },
        { wxACCEL_NORMAL, WXK_NUMPAD_ADD, ItemId(command::kMoreFaces) },
        { wxACCEL_NORMAL, WXK_NUMPAD_SUBTRACT, ItemId(command::kFewerFaces) },
        { wxACCEL_CTRL, 'M', ItemId(command::kAlternativeMouse) },
        { wxACCEL_CTRL, 'F', ItemId(command::kFrameRate) },
        { wxACCEL_ALT, 'X', ItemId(command::kExit) },
    };
    // A key sends the same menu event as an item, so it also ends in OnCommandEvent. The
    // frame-rate command has no menu item and depends on its key here.
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(keys)), keys));
}

void MainFrame::BuildToolBar()
{
    wxToolBar* bar = CreateToolBar(wxTB_VERTICAL | wxTB_FLAT | wxTB_LEFT);
    bar->SetToolBitmapSize(wxSize(16, 15));
    const wxBitmap strip = LoadArt(programFolder_, "TOOLBAR.bmp");
    int button = 0;
    for (int id : kToolbarLayout) {
        if (id == 0) {
            bar->AddSeparator();
            continue;
        }
        // The strip holds pictures 16 pixels wide side by side. Separators do not advance button,
        // so the third button takes x 32 to 47 and needs a strip at least 48 wide. A missing or
        // short strip gives a plain bitmap, and the button is still added.
        wxBitmap picture = strip.IsOk() && strip.GetWidth() >= (button + 1) * 16
            ? strip.GetSubBitmap(wxRect(button * 16, 0, 16, 15))
            : wxBitmap(16, 15);
        const bool check = id == command::kFullScreen || id == command::kMusic || id == command::kPerspective
            || id == command::kAlternativeMouse || id == command::kFlatShading;
        bar->AddTool(ItemId(id), TooltipOf(id), picture, TooltipOf(id), check ? wxITEM_CHECK : wxITEM_NORMAL);
        bar->SetToolLongHelp(ItemId(id), PromptOf(id));
        ++button;
    }
    // Tools take effect on the bar with Realize, so it comes after the last one is added.
    bar->Realize();
}

bool MainFrame::Start()
{
    // The window is shown and painted before the view starts, so the canvas has its real size by
    // then.
    Show();
    Update();
    // On failure the music timer has not been started, and OnInit passes the false on, which ends
    // the program.
    if (!view_.Initialize())
        return false;
    musicTimer_.Start(kMusicPumpMs);
    ReportCanvas();
    view_.ShowAboutOnFirstStart();
    return true;
}

bool MainFrame::OnIdleTime()
{
    // Done before the frame check, so the music is also served on calls that draw nothing.
    music_.Update();
    // The board is drawn continuously, but no more often than the display shows frames.
    const std::uint32_t now = clock_.Milliseconds();
    // Zero means a frame is due. A wait of 7 starts a one-shot timer of 7 ms and returns false, so
    // no more idle events are requested; the timer then wakes the idle handler. Without it the
    // next frame would wait for some other event.
    if (const std::uint32_t wait = pace_.Wait(now)) {
        frameTimer_.StartOnce(static_cast<int>(wait));
        return false;
    }
    ++pacedFrames_;
    lastPacedFrameAt_ = now;
    // The reports come after the view's turn, so they show the state it leaves behind.
    const bool more = view_.OnIdle(IsIconized());
    ReportTurn();
    ReportFrameRate();
    return more;
}

void MainFrame::OnCommandEvent(wxCommandEvent& event)
{
    const int id = CommandOf(event.GetId());
    if (id == 0) {
        // Ids outside the command range go on to the other handlers.
        event.Skip();
        return;
    }
    view_.OnCommand(id);
}

void MainFrame::OnUpdateCommand(wxUpdateUIEvent& event)
{
    const int id = CommandOf(event.GetId());
    // The view holds the state of the toggles and wxWidgets asks for it here, so a change made by
    // key also shows in the menu and toolbar. The cases are limited to items created as checkable,
    // since others cannot take a tick.
    switch (id) {
    case command::kFullScreen:
    case command::kMusic:
    case command::kPerspective:
    case command::kAlternativeMouse:
    case command::kFlatShading:
        event.Check(view_.IsChecked(id));
        break;
    default:
        event.Skip();
        break;
    }
}

BoardCanvas* MainFrame::DrawingCanvas() const
{
    return fullScreenCanvas_ ? fullScreenCanvas_ : canvas_;
}

wxWindow* MainFrame::DialogParent()
{
    // The full-screen window stays on top, so a dialog has to belong to it while it is open or
    // could end up behind it.
    return fullScreen_ ? static_cast<wxWindow*>(fullScreen_) : static_cast<wxWindow*>(canvas_);
}

void MainFrame::ReportCanvas()
{
    if (!diagnostics_ || !canvas_)
        return;
    // Where the view's drawing area lies in the frame's window, for tools that drive the pointer.
    const wxPoint offset = canvas_->ClientToScreen(wxPoint(0, 0)) - GetScreenPosition();
    const wxSize size = canvas_->GetClientSize();
    std::printf("canvas %d %d %d %d\n", offset.x, offset.y, size.x, size.y);
    // Output to a pipe is buffered, so without the flush a waiting tool would see the line late.
    std::fflush(stdout);
}

void MainFrame::ShowMessage(const std::string& text)
{
    messageBox_.Show("Lumo 3D", text, platform::MessageButtons::Ok, platform::MessageIcon::Stop);
}

void MainFrame::ShowAbout()
{
    // The view is told before and after each modal dialog; a new dialog needs the same pair of
    // calls, with End reached on every path.
    view_.BeginModalDialog();
    AboutDialog dialog(DialogParent(), LoadArt(programFolder_, "ICON.bmp"));
    if (diagnostics_) {
        // The constructor has finished the layout, so the lines can be measured before the dialog
        // is shown.
        std::printf("about cut %d\n", dialog.CutKeyLines());
        std::fflush(stdout);
    }
    dialog.ShowModal();
    view_.EndModalDialog();
}

void MainFrame::ReportTurn()
{
    if (!diagnostics_)
        return;
    // The turn's state and the score whenever either changes, for tools that wait for a move to end.
    const std::pair<TurnState, std::int32_t> turn { board_.State(), board_.Score() };
    // reportedTurn_ starts without a value, which equals no turn, so the first call prints even at
    // score 0.
    if (turn == reportedTurn_)
        return;
    reportedTurn_ = turn;
    std::printf("turn %d score %d\n", static_cast<int>(turn.first), static_cast<int>(turn.second));
    std::fflush(stdout);
}

void MainFrame::ReportFrameRate()
{
    // The frame-rate overlay's text whenever it changes, with the frames paced so far and when the
    // last of them fell due on the program's clock: a rate measured from these over a long stretch
    // does not depend on how late the reports come.
    if (!diagnostics_ || view_.FrameRateText() == reportedFrameRate_)
        return;
    reportedFrameRate_ = view_.FrameRateText();
    std::printf("frame rate %s\n", reportedFrameRate_.c_str());
    std::printf("paced frames %u at %u\n", pacedFrames_, lastPacedFrameAt_);
    std::fflush(stdout);
}

void MainFrame::ShowHighScores(const HighScoreTable& table)
{
    view_.BeginModalDialog();
    HighScoresDialog dialog(DialogParent(), table);
    dialog.ShowModal();
    view_.EndModalDialog();
}

std::string MainFrame::AskHighScoreName()
{
    view_.BeginModalDialog();
    NameDialog dialog(DialogParent());
    dialog.ShowModal();
    view_.EndModalDialog();
    // The dialog object outlives its modal loop, so the field can still be read. The name is
    // UTF-8, where 20 characters may take more than 20 bytes, and is empty after Escape.
    return dialog.Name().ToStdString(wxConvUTF8);
}

bool MainFrame::ShowDriverDialog(DisplayFramework& framework, bool windowed)
{
    view_.BeginModalDialog();
    DriverDialog dialog(DialogParent(), framework, windowed);
    // By the time OK returns, the dialog has already stored the choices in the framework; the
    // result tells the caller whether to act on them.
    const bool ok = dialog.ShowModal() == wxID_OK;
    view_.EndModalDialog();
    return ok;
}

std::pair<std::uint32_t, std::uint32_t> MainFrame::ClientSize() const
{
    const wxSize size = canvas_ ? canvas_->GetClientSize() : wxSize(640, 480);
    // Neither side is ever 0: a canvas shrunk to 0 x 0 is given as 1 x 1. The size is that of the
    // frame's own pane, even in full screen.
    return { static_cast<std::uint32_t>(std::max(1, size.x)), static_cast<std::uint32_t>(std::max(1, size.y)) };
}

void MainFrame::OpenFullScreenWindow(std::uint32_t width, std::uint32_t height)
{
    // A window still open is closed first, so there is never more than one.
    CloseFullScreenWindow();
    fullScreen_ = new wxFrame(this, wxID_ANY, "", wxPoint(0, 0), wxSize(int(width), int(height)),
        wxBORDER_NONE | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR);
    // This canvas serves the same view. Once the pointer is set, frames, cursor and pointer
    // position use it instead of the pane.
    fullScreenCanvas_ = new BoardCanvas(fullScreen_, view_, wxBORDER_NONE);
    // The popup passes its commands (its keys) on to the view, as the frame does.
    fullScreen_->SetAcceleratorTable(*GetAcceleratorTable());
    fullScreen_->Bind(wxEVT_MENU, &MainFrame::OnCommandEvent, this);
    fullScreen_->Show();
    fullScreen_->Raise();
}

void MainFrame::CloseFullScreenWindow()
{
    if (!fullScreen_)
        return;
    // The canvas is a child of this window and goes with it. Both pointers are cleared at once, as
    // the window itself may be deleted later, and drawing returns to the pane.
    fullScreen_->Destroy();
    fullScreen_ = nullptr;
    fullScreenCanvas_ = nullptr;
}

void MainFrame::ShowSystemCursor(bool arrow)
{
    // Applies to the canvas in use at the time of the call; the blank cursor hides the pointer
    // over it.
    DrawingCanvas()->SetCursor(arrow ? wxCursor(wxCURSOR_ARROW) : wxCursor(wxCURSOR_BLANK));
}

void MainFrame::ShowWaitCursor(bool on)
{
    // Busy cursors nest, so each call with true needs one with false.
    if (on)
        wxBeginBusyCursor();
    else
        wxEndBusyCursor();
}

void MainFrame::Quit()
{
    // The timers stop first, so that none fires for a frame on its way out. Destroy puts off the
    // deletion of a frame until pending events are handled, so the view's code that called this
    // can still return.
    musicTimer_.Stop();
    frameTimer_.Stop();
    CloseFullScreenWindow();
    Destroy();
}

void MainFrame::OpenWebSite()
{
    wxLaunchDefaultBrowser(kWebSite);
}

std::optional<std::pair<int, int>> MainFrame::Pointer() const
{
    const BoardCanvas* canvas = DrawingCanvas();
    // Read from the screen, so it works without a mouse event. In a canvas 640 wide x runs from 0
    // to 639; any point outside gives no value.
    const wxPoint p = canvas->ScreenToClient(wxGetMousePosition());
    const wxSize size = canvas->GetClientSize();
    if (p.x < 0 || p.y < 0 || p.x >= size.x || p.y >= size.y)
        return std::nullopt;
    return std::pair { p.x, p.y };
}

} // namespace puzzle
