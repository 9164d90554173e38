#include "game/settings/AIConfig.h"
#include "game/settings/GamePrefs.h"
#include "game/settings/PlayerPrefs.h"
#include "game/testing/GameTestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace game::test {
namespace {

// The three files that keep what a player chose. Each can write a good file that differs from the
// defaults, and tell whether a fresh load left the defaults in use.
struct SaveKind {
    const char* file;
    std::function<void()> saveGood;
    std::function<bool()> loadGivesDefaults;
    bool writesDefaultsBack;
    // Where the body's checked values start (the preferences' valid word comes first: a word other
    // than 1 says the file holds no settings, and it is replaced without a word); none for the
    // computer players, whose values out of range are read safely where they are used.
    std::optional<std::size_t> checkedFrom;
};

const SaveKind kKinds[] = {
    { "zatk.dat",
        [] {
            GamePrefs prefs;
            prefs.effectsVolume = 5;
            prefs.SetPlayerName("BOB");
            prefs.SaveFile();
        },
        [] {
            GamePrefs prefs;
            prefs.SetPlayerName("BEFORE");
            prefs.LoadFile();
            return prefs.GetPlayerName() == "PLAYER" && prefs.effectsVolume == 100;
        },
        true, 4 },
    { "EVE.dat",
        [] {
            PlayerPrefs& prefs = PlayerPreferences();
            prefs.character = PlayerPrefs::kZorby;
            prefs.colour = 2;
            prefs.lastMazeCompleted = 7;
            prefs.SaveFile();
        },
        [] {
            PlayerPrefs& prefs = PlayerPreferences();
            prefs.colour = 3;
            prefs.LoadFile();
            return prefs.character == PlayerPrefs::kKluft && prefs.colour == 0 && prefs.lastMazeCompleted == 0;
        },
        true, 0 },
    { "AIPLAYER.DAT",
        [] {
            AIConfig config;
            config.hero.fill(AIConfig::kZorby);
            config.skill.fill(3);
            config.SaveFile();
        },
        [] {
            AIConfig config;
            config.hero.fill(AIConfig::kKluft);
            config.LoadFile();
            return config.hero[0] == AIConfig::kNoOpponent && config.skill[6] == AIConfig::kDefaultSkill;
        },
        false, std::nullopt },
};

class DamagedSaveFileTest : public FilesTest {
protected:
    DamagedSaveFileTest() { GamePreferences().SetPlayerName("EVE"); }
    ~DamagedSaveFileTest() override
    {
        GamePreferences().SetDefaults();
        PlayerPreferences().SetDefaults();
    }
};

// Every way a save file is found damaged: the player is told once, naming the file and the folder
// that holds it; what was there is kept under another name; the defaults are used; and a file the
// game keeps writing is good again, so the next start says nothing.
TEST_F(DamagedSaveFileTest, ToldOnceSetAsideAndReplacedByTheDefaults)
{
    const struct {
        const char* what;
        std::function<void(const std::filesystem::path&, Bytes&, const SaveKind&)> damage;
        bool ofValues = false;
    } damages[] = {
        { "empty", [](const auto&, Bytes& bytes, const auto&) { bytes.clear(); } },
        { "cut after the header", [](const auto&, Bytes& bytes, const auto&) { bytes.resize(128); } },
        { "cut in the body", [](const auto&, Bytes& bytes, const auto&) { bytes.pop_back(); } },
        { "of a newer version", [](const auto&, Bytes& bytes, const auto&) { bytes[125] = 9; } },
        { "out of range",
            [](const auto&, Bytes& bytes, const SaveKind& kind) {
                std::fill(bytes.begin() + 128 + static_cast<std::ptrdiff_t>(*kind.checkedFrom), bytes.end(), 0xEE);
            },
            true },
        { "a folder in its place",
            [](const auto& path, Bytes& bytes, const auto&) {
                bytes.clear();
                std::filesystem::remove(path);
                std::filesystem::create_directory(path);
            } },
        { "a pipe in its place",
            [](const auto& path, Bytes& bytes, const auto&) {
                bytes.clear();
                std::filesystem::remove(path);
                ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
            } },
    };
    const std::string folder = Path("SAVES").string();
    for (const SaveKind& kind : kKinds) {
        for (const auto& d : damages) {
            if (d.ofValues && !kind.checkedFrom)
                continue;
            const std::string where = std::string(kind.file) + " " + d.what;
            std::filesystem::remove_all(Path("SAVES"));
            kind.saveGood();
            const std::filesystem::path path = Path(std::string("SAVES/") + kind.file);
            Bytes bytes = Read(std::string("SAVES/") + kind.file);
            ASSERT_GT(bytes.size(), 128u) << where;
            d.damage(path, bytes, kind);
            const bool regular = !std::filesystem::exists(path) || std::filesystem::is_regular_file(path);
            if (regular)
                WriteBytes(std::string("SAVES/") + kind.file, bytes);
            errors.clear();

            EXPECT_TRUE(kind.loadGivesDefaults()) << where;
            ASSERT_EQ(errors.size(), 1u) << where;
            EXPECT_NE(errors[0].find(std::string("The file ") + kind.file + " in " + folder + " could not be read"),
                std::string::npos)
                << where << ": " << errors[0];
            EXPECT_EQ(errors[0].find(".new"), std::string::npos) << where;
            const std::filesystem::path kept = Path(std::string("SAVES/") + kind.file + ".bad");
            EXPECT_NE(errors[0].find(kept.filename().string()), std::string::npos) << where << ": " << errors[0];
            ASSERT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(kept))) << where;
            if (regular) {
                EXPECT_EQ(Read(std::string("SAVES/") + kind.file + ".bad"), bytes) << where << ": kept as it was";
            }

            errors.clear();
            // Without a file the computer players' settings stay as they were.
            const bool defaultsAgain = kind.loadGivesDefaults();
            EXPECT_TRUE(defaultsAgain || !kind.writesDefaultsBack) << where << ": loaded again";
            EXPECT_TRUE(errors.empty()) << where << ": told only once";
            EXPECT_EQ(std::filesystem::is_regular_file(path), kind.writesDefaultsBack) << where;
        }
    }
}

// A second damaged file does not take the place of the first one that was set aside.
TEST_F(DamagedSaveFileTest, EarlierDamagedCopiesAreKept)
{
    WriteBytes("SAVES/zatk.dat", Bytes { 1 });
    EXPECT_TRUE(kKinds[0].loadGivesDefaults());
    WriteBytes("SAVES/zatk.dat", Bytes { 2 });
    EXPECT_TRUE(kKinds[0].loadGivesDefaults());
    EXPECT_EQ(Read("SAVES/zatk.dat.bad"), Bytes { 1 });
    EXPECT_EQ(Read("SAVES/zatk.dat.bad2"), Bytes { 2 });
    EXPECT_EQ(errors.size(), 2u);
}

} // namespace
} // namespace game::test
