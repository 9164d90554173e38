/*
 * Checks the opponents' configuration through real files in a temporary folder: the untouched
 * defaults, the byte order of a saved body with its way back, and a save that cannot succeed.
 */
#include "game/settings/AIConfig.h"

#include "game/testing/GameTestSupport.h"

#include <gtest/gtest.h>

namespace game::test {
namespace {

using AIConfigTest = FilesTest;

TEST_F(AIConfigTest, WithoutTheFileNoOpponentAndSkillOne)
{
    AIConfig config;
    config.hero[0] = AIConfig::kZorby;
    config.LoadFile();
    EXPECT_EQ(config.hero[0], AIConfig::kZorby) << "a missing file changes nothing";
    EXPECT_TRUE(errors.empty());
    const AIConfig fresh;
    for (std::size_t i = 0; i < AIConfig::kEntries; ++i) {
        EXPECT_EQ(fresh.hero[i], AIConfig::kNoOpponent);
        EXPECT_EQ(fresh.skill[i], 1);
    }
}

TEST_F(AIConfigTest, TheFileInterleavesHeroAndSkill)
{
    AIConfig config;
    config.hero = { 0, 1, 2, 0, 1, 2, 0 };
    config.skill = { 1, 2, 3, 3, 2, 1, 2 };
    config.SaveFile();
    // Seven pairs make 14 bytes: entry 0 gives 0, 1 and entry 3 gives 0, 3.
    EXPECT_EQ(Body("SAVES/AIPLAYER.DAT"), (Bytes { 0, 1, 1, 2, 2, 3, 0, 3, 1, 2, 2, 1, 0, 2 }));
    AIConfig loaded;
    loaded.LoadFile();
    EXPECT_EQ(loaded.hero, config.hero);
    EXPECT_EQ(loaded.skill, config.skill);
}

TEST_F(AIConfigTest, SavingWhereNoFileCanBeWrittenIsFatal)
{
    WriteBytes("SAVES", Bytes { 1 }); // a file where the folder should be
    AIConfig config;
    config.SaveFile();
    // The fixture's handler answers the box, so SaveFile returns here and the single report can be
    // counted.
    EXPECT_EQ(errors.size(), 1u);
}

} // namespace
} // namespace game::test
