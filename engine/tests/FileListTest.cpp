/*
 * Scans a folder by pattern and checks the count and names found, including scans without a
 * pattern or without a match.
 */
#include "engine/core/FileList.h"

#include "engine/testing/TestPlatform.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(FileList, ScansMatchingNames)
{
    test::TestPlatform env;
    env.folder.Write("SAVES/b.ZKM", "");
    env.folder.Write("SAVES/a.zkm", "");
    env.folder.Write("SAVES/c.dat", "");
    FileList list;
    list.Init();
    EXPECT_EQ(list.index, -1);
    list.Scan();
    EXPECT_EQ(list.count, 0u); // no pattern

    // Folder and extension match whatever their case, while the names keep the spelling they have
    // on disk.
    list.pattern = env.folder.Prefix() + "saves\\*.zkm";
    list.Scan();
    EXPECT_EQ(list.count, 2u);
    EXPECT_EQ(list.names, (std::vector<std::string> { "a.zkm", "b.ZKM" }));

    // A pattern that matches nothing keeps the previous names.
    list.pattern = env.folder.Prefix() + "SAVES\\*.none";
    list.Scan();
    // The count, not the size of names, tells how many the last scan found.
    EXPECT_EQ(list.count, 0u);
    EXPECT_EQ(list.names.size(), 2u);
}

} // namespace
} // namespace engine
