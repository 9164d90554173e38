// What follows a maze's game over: the series' progress, the tournament's next maze, and the screen
// that shows them.
#include "engine/core/ErrorBox.h"
#include "engine/core/GlobalLists.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/ui/MovieMPEG.h"
#include "game/files/MazeFolders.h"
#include "game/files/MazeList.h"
#include "game/maze/GameSession.h"
#include "game/modes/GDAMapMode.h"
#include "game/modes/GameOverMode.h"
#include "game/modes/LeaveLevel.h"
#include "game/modes/ModeHost.h"
#include "game/modes/ScoreMode.h"
#include "game/modes/ScreenNames.h"
#include "game/modes/SeriesProgress.h"
#include "game/settings/GamePrefs.h"
#include "game/settings/PlayerPrefs.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace game {
namespace {

constexpr std::uint32_t kPlayModeBits = 0x1FF;
// Every play mode but the series is played as a tournament.
constexpr std::uint32_t kTournamentModes = Maze::kSingleTournament | Maze::kMultiplayerModes;

template <class Mode> Mode* FindMode(const char* name)
{
    return dynamic_cast<Mode*>(engine::ScreenList().Find(name));
}

void PlayMazeMovie(const Maze& maze)
{
    // A maze without a movie plays none.
    if (maze.GetMovieFile().empty())
        return;
    engine::MovieMPEG& movie = engine::TheMovieMPEG();
    movie.SetFileName(std::string(maze.GetMovieFile()).c_str());
    movie.Play();
}

} // namespace

void GameOverMode::HandOver()
{
    Maze& maze = GameSession();
    maze.MuteAllCharacters();
    const std::uint32_t mode = maze.rules.goalFlags & kPlayModeBits;
    if (won_ && mode == Maze::kSeries)
        PlayMazeMovie(maze);
    if (TheModeHost)
        TheModeHost->ShowMenuCursor();
    ReleaseVoice();
    Deactivate();
    const char* next = nullptr;
    if (mode == Maze::kSeries) {
        next = HandOverSeries(maze);
    } else if (mode != 0 && (mode & ~kTournamentModes) == 0) {
        next = HandOverTournament(maze);
    } else {
        // A play mode of neither kind has nothing to record; the main menu always exists.
        ReturnToMenus(maze);
        next = screen::kMainMenu;
    }
    engine::SwitchToScreen(nullptr, next);
}

const char* GameOverMode::HandOverSeries(Maze& maze)
{
    MazeList series;
    series.LoadFile(kMazeSetFolders[0]);
    PlayerPrefs& prefs = PlayerPreferences();
    const SeriesStep step = NextSeriesStep(series, maze.GetName(), won_, prefs.lastMazeCompleted);
    // Screen names are compared by their text: a constant's literal need not have one address
    // across the program's files.
    const std::string_view following = step.screen;
    if (following == screen::kRun)
        TearDownLevel(maze);
    else if (following == screen::kLevelList)
        ReturnToMenus(maze);
    if (step.save) {
        prefs.lastMazeCompleted = step.lastMazeCompleted;
        SaveProgress(prefs);
        if (TheModeHost)
            TheModeHost->ResetLevelListStarts();
        maze.SetFileName(std::string(step.next->GetFileName()).c_str());
    }
    if (following == screen::kLevelMap) {
        if (GDAMapMode* map = FindMode<GDAMapMode>(screen::kLevelMap))
            map->level = static_cast<std::uint8_t>(step.lastMazeCompleted);
    }
    return step.screen;
}

const char* GameOverMode::HandOverTournament(Maze& maze)
{
    MazeList tournament;
    tournament.LoadFile("");
    const std::uint32_t next = tournament.currentEntry + 1;
    const MazeConfig* entry = tournament.GetEntry(next);
    tournament.currentEntry = next;
    tournament.SaveFile(engine::SavesFolder.c_str());
    if (entry)
        maze.SetFileName(std::string(entry->GetFileName()).c_str());
    if (ScoreMode* score = FindMode<ScoreMode>(screen::kScore))
        score->nextMaze = entry != nullptr;
    return screen::kScore;
}

void GameOverMode::SaveProgress(const PlayerPrefs& prefs)
{
    if (prefs.SaveFile())
        return;
    const std::string file = engine::SavesFolder + PlayerPrefs::FileNameFor(GamePreferences().GetPlayerName());
    char text[engine::ErrorBox::kMaxText + 1];
    std::snprintf(text, sizeof text, kProgressNotSaved, file.c_str());
    engine::ErrorBox::Show(engine::ErrorBox::kExclamation, engine::ErrorBox::kOk, text);
}

} // namespace game
