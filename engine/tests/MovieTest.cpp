/*
 * Checks that a base movie takes its file name from text, plays nothing, and keeps its attributes
 * and zoom through a save and a load by the object factory.
 */
#include "engine/ui/Movie.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/File.h"
#include "engine/core/ObjectFactory.h"
#include "engine/testing/TestPlatform.h"

#include <gtest/gtest.h>
#include <memory>

namespace engine {
namespace {

TEST(MovieTest, TextAndFileFormsAndTheBasePlaysNothing)
{
    test::TestPlatform env;
    env.folder.Write("movie.txt", "intro.mpg\nNEXT\n");
    File text;
    ASSERT_TRUE(text.Open(env.folder.Prefix().c_str(), "movie.txt", File::kRead, false));
    Movie movie;
    EXPECT_EQ(movie.attributes, 3u);
    EXPECT_EQ(movie.zoom, 1u);
    movie.ParseText(text);
    // The name is stored in upper case, although the text has it in lower case.
    EXPECT_EQ(movie.GetFileName(), "INTRO.MPG");
    EXPECT_EQ(movie.Play(), 0u);

    movie.attributes = 0x10;
    movie.zoom = 2;
    const std::string folder = env.folder.Prefix();
    {
        BinaryFile file;
        ASSERT_TRUE(file.Create(folder.c_str(), "movie.bin", "Movie"));
        movie.Object::Save(file);
        movie.Save(file);
        ASSERT_TRUE(file.Close());
    }
    // Behind the first 128 bytes come a 16-bit 0x2055, the attributes 0x10 and the zoom 2, low
    // byte first. The length 10 must be given because the literal contains zero bytes, which would
    // otherwise end it early.
    EXPECT_EQ(env.folder.ReadAll("movie.bin").substr(128), std::string("\x55\x20\x10\0\0\0\x02\0\0\0", 10));
    BinaryFile file;
    ASSERT_TRUE(file.Open(folder.c_str(), "movie.bin"));
    std::unique_ptr<Object> loaded(ObjectFactory(file, Movie::kClassId));
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->GetClassId(), Movie::kClassId);
    EXPECT_TRUE(loaded->IsKindOf(Recipient::kClassId));
    EXPECT_EQ(static_cast<Movie&>(*loaded).zoom, 2u);
    EXPECT_EQ(static_cast<Movie&>(*loaded).attributes, 0x10u);
}

} // namespace
} // namespace engine
