#include "platform/dynlib/DynamicLibrary.h"

#include <dlfcn.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using platform::DynamicLibrary;

TEST(DynamicLibrary, FindsTheFolderOfTheModuleHoldingASymbol)
{
    const std::string folder = DynamicLibrary::ModuleFolder(reinterpret_cast<const void*>(&DynamicLibrary::FileName));
    // Linked statically, the symbol lives in this test program.
    EXPECT_EQ(folder, std::filesystem::canonical("/proc/self/exe").parent_path().string());
}

TEST(DynamicLibrary, LoadsOnlyBareNamesFromTheGivenFolder)
{
    const std::string folder = DynamicLibrary::ModuleFolder(reinterpret_cast<const void*>(&DynamicLibrary::FileName));
    DynamicLibrary library;
    for (const char* name : { "../lib/x", "sub/quils555", "..", "", "a\\b" }) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(library.OpenInFolder(folder, name));
    }
    EXPECT_FALSE(library.OpenInFolder("relative/folder", "quils555"));
    // "c" is on the search path as libc.so, but not in this folder: the search path is never used.
    EXPECT_FALSE(library.OpenInFolder(folder, "c"));
    EXPECT_EQ(DynamicLibrary::FileName("quils565"), "libquils565.so");
}

TEST(DynamicLibrary, LoadsALibraryFromItsFolderAndFindsSymbols)
{
    const char* fromEnvironment = std::getenv("ZORBY_DIST");
    const std::string dist = fromEnvironment
        ? fromEnvironment
        : (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "dist").string();
    if (!std::filesystem::exists(dist + "/libQuilst32.so"))
        GTEST_SKIP() << "the installation tree has no libQuilst32.so";
    DynamicLibrary library;
    ASSERT_TRUE(library.OpenInFolder(dist, "Quilst32"));
    EXPECT_NE(library.Symbol("MPSClose"), nullptr);
    EXPECT_EQ(library.Symbol("NoSuchExport"), nullptr);
}

TEST(DynamicLibrary, LoadsASystemLibraryByItsVersionedNameAndKeepsIt)
{
    DynamicLibrary library;
    EXPECT_FALSE(library.OpenSystem("libzorby-no-such-library.so.1"));
    // libcurl: a system library that this test program is not linked with.
    ASSERT_TRUE(library.OpenSystem("libcurl.so.4"));
    void* version = library.Symbol("curl_version");
    ASSERT_NE(version, nullptr);
    library.Close();
    // Still mapped after closing: the code of a library once used outlives every handle.
    DynamicLibrary again;
    void* loaded = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(loaded, nullptr);
    if (loaded)
        dlclose(loaded);
    ASSERT_TRUE(again.OpenSystem("libcurl.so.4"));
    EXPECT_EQ(again.Symbol("curl_version"), version);
}

} // namespace
