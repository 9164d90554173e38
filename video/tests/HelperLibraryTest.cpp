#include "video/api/HelperLibrary.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(HelperLibrary, LoadsOnlyFromTheLibrarysOwnFolder)
{
    // Linked statically here, the library's folder is the test program's.
    const std::filesystem::path own = std::filesystem::canonical("/proc/self/exe").parent_path();
    EXPECT_EQ(video::OwnFolder(), own.string());
    platform::DynamicLibrary library;
    // The movie library itself lies in the installation tree, not here, and the dynamic loader's
    // search path is never consulted.
    ASSERT_TRUE(std::filesystem::exists(own.parent_path() / "dist" / "libQuilst32.so"));
    EXPECT_FALSE(video::LoadHelperLibrary(library, "Quilst32"));
    EXPECT_FALSE(video::LoadHelperLibrary(library, "../dist/Quilst32"));
    EXPECT_FALSE(library.IsOpen());
}

} // namespace
