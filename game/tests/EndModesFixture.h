#pragma once

#include "engine/core/ErrorBox.h"
#include "engine/core/FrameClock.h"
#include "engine/core/GlobalLists.h"
#include "engine/core/Menu.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/testing/ScreenFixture.h"
#include "game/files/MazeList.h"
#include "game/maze/GameSession.h"
#include "game/modes/GDAMapMode.h"
#include "game/modes/GameOverMode.h"
#include "game/modes/ModeHost.h"
#include "game/modes/ScoreMode.h"
#include "game/modes/ScreenNames.h"
#include "game/settings/GamePrefs.h"
#include "game/settings/PlayerPrefs.h"
#include "game/testing/GameTestSupport.h"
#include "tests/support/BmpFixture.h"

#include <cstdio>
#include <string>
#include <vector>

namespace game::test {

// The modes after a maze between stand-ins of the screens they lead to, with the saves folder,
// the art folder and the screen in a temporary folder, a host that counts what it is asked, and
// an 8 x 8 session of the player "ANNE" ready to end.
class EndModesTest : public FilesTest {
protected:
    struct StandIn : engine::Menu {
        explicit StandIn(const char* name)
            : engine::Menu(name)
        {
        }
        void Activate() override { ++activations; }
        int activations = 0;
    };
    struct CountingHost : ModeHost {
        void StartMenuAudio() override { ++menuAudio; }
        void ResetLevelListStarts() override { ++startResets; }
        void ShowMenuCursor() override { ++menuCursors; }
        int menuAudio = 0;
        int startResets = 0;
        int menuCursors = 0;
    };

    static constexpr const char* kSeriesFolder = "SAVES/MAZES/GDA/";
    static constexpr const char* kPrefsFile = "SAVES/ANNE.dat";

    EndModesTest()
    {
        engine::test::OpenScreen640(env.folder);
        // After the screen's own box.
        engine::ErrorBox::SetHandler([this](std::uint32_t, std::uint32_t, const std::string& text) {
            errors.push_back(text);
            return engine::ErrorBox::kAnswerGiveUp;
        });
        // Every picture of the modes, as a small grey square.
        std::vector<std::string> pictures = { GameOverMode::kKluftLost, GameOverMode::kKluftWon,
            GameOverMode::kZorbyLost, GameOverMode::kZorbyWon, ScoreMode::kBackdropFile };
        for (int n = 1; n <= 35; ++n) {
            char name[16];
            std::snprintf(name, sizeof name, GDAMapMode::kPictureFormat, n);
            pictures.emplace_back(name);
        }
        for (const std::string& name : pictures)
            env.folder.Write(name, testsupport::Bmp16(8, 8, [](int, int) { return 0x808080u; }));
        GamePreferences().SetPlayerName("ANNE");
        TheModeHost = &host;
        for (const char* name : { screen::kRun, screen::kLevelList, screen::kMazeOptions, screen::kMainMenu })
            engine::ScreenList().Append(standIns.emplace_back(new StandIn(name)));
        engine::ScreenList().Append(gameOver);
        engine::ScreenList().Append(score);
        engine::ScreenList().Append(map);
        Maze& maze = GameSession();
        maze.SetWidth(8);
        maze.SetHeight(8);
        maze.players.playerCount = 1;
        maze.players.localSlot = 0;
        maze.players.slots[0].character = &hero;
    }
    ~EndModesTest() override
    {
        GameSession().players.slots[0].character = nullptr;
        TheModeHost = nullptr;
    }

    static std::string LevelFile(std::uint32_t index)
    {
        char name[16];
        std::snprintf(name, sizeof name, "Level%02u.maz", index + 1);
        return name;
    }
    static std::string LevelName(std::uint32_t index) { return "Level " + std::to_string(index + 1); }

    // A list of `count` mazes, "Level 1" in "Level01.maz" and so on, written to the folder.
    void WriteList(const std::string& folder, std::uint32_t count, std::uint32_t currentEntry = 0) const
    {
        MazeList list;
        list.Reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            MazeConfig entry;
            entry.SetName(LevelName(i));
            entry.SetFileName(LevelFile(i));
            list.Add(entry);
        }
        list.currentEntry = currentEntry;
        list.SaveFile(Path(folder).string().c_str());
    }
    // The player's record on disk, as the previous session left it.
    void WriteRecord(std::uint32_t lastMazeCompleted) const
    {
        PlayerPreferences().lastMazeCompleted = lastMazeCompleted;
        ASSERT_TRUE(PlayerPreferences().SaveFile());
    }

    // The game over from its activation to its hand-over, on the mode clock; the voice line (no
    // sound device here) is over at once.
    void PlayGameOver()
    {
        gameOver->Activate();
        for (const std::uint32_t time : { 0u, 999u, 1000u, 3000u, 3001u, 3002u }) {
            engine::ModeTime = time;
            gameOver->Update();
        }
    }

    std::string PendingName() const
    {
        return engine::PendingScreen ? std::string(engine::PendingScreen->GetName()) : std::string();
    }

    CountingHost host;
    FakeCharacter hero;
    std::vector<StandIn*> standIns;
    GameOverMode* gameOver = new GameOverMode();
    ScoreMode* score = new ScoreMode();
    GDAMapMode* map = new GDAMapMode();
};

} // namespace game::test
