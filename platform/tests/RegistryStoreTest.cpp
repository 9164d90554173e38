/*
 * Exercises a registry kept in a text file: typed values are written under a root and key path,
 * then read back, deleted or parsed from raw text. The fixture gives each test its own folder, and
 * a second store opened on the same path shows what really reached the file. Two further tests
 * cover the lock file beside it, once with competing processes and once with a lock that can't be
 * opened. The last ones need no store object and check the parser and the choice of the default
 * path.
 */
#include "platform/registry/RegistryStore.h"

#include "platform/WinError.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using platform::RegistryRoot;
using platform::RegistryStore;
namespace winerror = platform::winerror;

class RegistryStoreTest : public ::testing::Test {
protected:
    // The fixture doesn't create `sub`, so a first successful write also shows that the store
    // makes the folders leading to its file.
    std::string File() const { return (dir_ / "sub" / "registry.txt").string(); }
    testsupport::TempFolder folder_;
    // Bound to folder_'s path, so folder_ must stay declared above it: members are initialised in
    // declaration order.
    const std::filesystem::path& dir_ = folder_.Path();
};

TEST_F(RegistryStoreTest, RoundTripsEveryTypeAcrossInstances)
{
    RegistryStore store(File());
    // The trailing backslash is deliberate. The key is read back below without it, with forward
    // slashes and in another letter case, and must still be the same key.
    const char* key = "SOFTWARE\\Tessaron Studios\\Zorby\\1.0\\";
    ASSERT_EQ(
        store.WriteString(RegistryRoot::LocalMachine, key, "PATH", "/opt/game \"quoted\" \\ back"), winerror::kSuccess);
    ASSERT_EQ(store.WriteDword(RegistryRoot::LocalMachine, key, "SETUP", 0xDEADBEEF), winerror::kSuccess);
    ASSERT_EQ(store.WriteBinary(RegistryRoot::CurrentUser, "Software\\Lumo\\Settings", "Blob", { 0, 1, 0xFF }),
        winerror::kSuccess);

    // A second store on the same file, so the values below have to come from disk and not from the
    // first object's memory. The quotes and backslashes in the string must therefore survive
    // escaping and parsing.
    RegistryStore again(File());
    std::string text;
    std::uint32_t number = 0;
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(again.ReadString(RegistryRoot::LocalMachine, "software/tessaron studios/ZORBY/1.0", "path", text),
        winerror::kSuccess);
    EXPECT_EQ(text, "/opt/game \"quoted\" \\ back");
    EXPECT_EQ(again.ReadDword(RegistryRoot::LocalMachine, key, "Setup", number), winerror::kSuccess);
    EXPECT_EQ(number, 0xDEADBEEFu);
    EXPECT_EQ(
        again.ReadBinary(RegistryRoot::CurrentUser, "Software\\Lumo\\Settings", "blob", bytes), winerror::kSuccess);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t> { 0, 1, 0xFF }));
}

TEST_F(RegistryStoreTest, ReportsMissingAndMistypedValues)
{
    RegistryStore store(File());
    std::string text;
    std::uint32_t number = 0;
    // A value that doesn't exist and a value of another type are different errors: the same read
    // gives kFileNotFound here and kInvalidData once V holds a dword.
    EXPECT_EQ(store.ReadString(RegistryRoot::LocalMachine, "SOFTWARE\\X", "V", text), winerror::kFileNotFound);
    ASSERT_EQ(store.WriteDword(RegistryRoot::LocalMachine, "SOFTWARE\\X", "V", 7), winerror::kSuccess);
    EXPECT_EQ(store.ReadString(RegistryRoot::LocalMachine, "SOFTWARE\\X", "V", text), winerror::kInvalidData);
    // The roots are separate trees, so the V written under LocalMachine is not found under
    // CurrentUser.
    EXPECT_EQ(store.ReadDword(RegistryRoot::CurrentUser, "SOFTWARE\\X", "V", number), winerror::kFileNotFound);
    EXPECT_TRUE(store.KeyExists(RegistryRoot::LocalMachine, "software\\x"));
}

TEST_F(RegistryStoreTest, DeletesValuesAndWholeSubtrees)
{
    RegistryStore store(File());
    ASSERT_EQ(store.WriteDword(RegistryRoot::CurrentUser, "A\\B", "one", 1), winerror::kSuccess);
    ASSERT_EQ(store.WriteDword(RegistryRoot::CurrentUser, "A\\B\\C", "two", 2), winerror::kSuccess);
    ASSERT_EQ(store.WriteDword(RegistryRoot::CurrentUser, "A\\BC", "three", 3), winerror::kSuccess);
    // Value names ignore case, so "ONE" removes "one" and the second delete finds nothing.
    EXPECT_EQ(store.DeleteValue(RegistryRoot::CurrentUser, "A\\B", "ONE"), winerror::kSuccess);
    EXPECT_EQ(store.DeleteValue(RegistryRoot::CurrentUser, "A\\B", "one"), winerror::kFileNotFound);
    // The key has no values of its own left, yet deleting it succeeds and takes A\B\C along. A\BC
    // shares the leading text but not the path component, so a plain prefix comparison would
    // wrongly remove it.
    EXPECT_EQ(store.DeleteKey(RegistryRoot::CurrentUser, "a\\b"), winerror::kSuccess);
    EXPECT_FALSE(store.KeyExists(RegistryRoot::CurrentUser, "A\\B\\C"));
    EXPECT_TRUE(store.KeyExists(RegistryRoot::CurrentUser, "A\\BC")); // a sibling with a longer name stays
}

// Two processes changing the same store at once: each rewrites the whole file, so without the
// lock one of them would write back a copy that lacks the other's latest value.
TEST_F(RegistryStoreTest, ConcurrentWritersInTwoProcessesLoseNoValue)
{
    constexpr int kWriters = 2;
    constexpr int kValuesEach = 60;
    pid_t children[kWriters] {};
    for (int writer = 0; writer < kWriters; ++writer) {
        children[writer] = ::fork();
        ASSERT_GE(children[writer], 0);
        // The child opens its own store after the fork and reports through its exit status,
        // because failures recorded by the test framework in the child don't reach the parent.
        // Leaving with _exit skips destructors, so the child neither runs the remaining tests nor
        // tears down the fixture that the parent still uses.
        if (children[writer] == 0) {
            RegistryStore store(File());
            int failures = 0;
            for (int i = 0; i < kValuesEach; ++i) {
                // The writers use different keys, so they never overwrite each other's values on
                // purpose; a lost value can only come from rewriting the shared file. The numbers
                // differ too: writer 1 stores 1000 to 1059, writer 0 stores 0 to 59.
                const std::string key = "Software\\Writer" + std::to_string(writer);
                failures += store.WriteDword(RegistryRoot::CurrentUser, key, "V" + std::to_string(i),
                                static_cast<std::uint32_t>(writer * 1000 + i))
                    != winerror::kSuccess;
            }
            ::_exit(failures == 0 ? 0 : 1);
        }
    }
    // Both children must have ended before the file is checked, or values not yet written would
    // look lost.
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    RegistryStore store(File());
    for (int writer = 0; writer < kWriters; ++writer) {
        for (int i = 0; i < kValuesEach; ++i) {
            SCOPED_TRACE(::testing::Message() << "writer " << writer << " value " << i);
            std::uint32_t value = 0;
            ASSERT_EQ(store.ReadDword(RegistryRoot::CurrentUser, "Software\\Writer" + std::to_string(writer),
                          "V" + std::to_string(i), value),
                winerror::kSuccess);
            EXPECT_EQ(value, static_cast<std::uint32_t>(writer * 1000 + i));
        }
    }
}

// A change that cannot take the lock fails rather than risk another process's values; reading
// needs no lock.
TEST_F(RegistryStoreTest, WritesFailWhenTheLockCannotBeOpened)
{
    RegistryStore store(File());
    ASSERT_EQ(store.WriteDword(RegistryRoot::CurrentUser, "Software\\Kept", "V", 1), winerror::kSuccess);
    std::filesystem::remove(File() + ".lock");
    // A directory can't be opened for writing as a file, so this blocks the lock whatever rights
    // the test runs with; removing permissions would not stop a privileged user.
    std::filesystem::create_directory(File() + ".lock"); // a directory in the lock file's place
    EXPECT_EQ(store.WriteDword(RegistryRoot::CurrentUser, "Software\\New", "V", 2), winerror::kAccessDenied);
    EXPECT_EQ(store.DeleteKey(RegistryRoot::CurrentUser, "Software\\Kept"), winerror::kAccessDenied);
    // The refused write must not show up in this store's own view either, and the refused delete
    // must leave the old value readable.
    EXPECT_FALSE(store.KeyExists(RegistryRoot::CurrentUser, "Software\\New"));
    std::uint32_t value = 0;
    EXPECT_EQ(store.ReadDword(RegistryRoot::CurrentUser, "Software\\Kept", "V", value), winerror::kSuccess);
    EXPECT_EQ(value, 1u);
}

TEST(RegistryStoreParse, SkipsLinesItDoesNotUnderstand)
{
    // Only "n" and "s" are good. The others fail in turn for having no key above them, an unknown
    // root, digits that aren't hexadecimal, a name whose quote doesn't close properly, and a hex
    // byte of one digit. A bad line drops only itself, so the good value after it is still read.
    const auto contents = RegistryStore::Parse("; comment\n"
                                               "\"orphan\"=dword:00000001\n"
                                               "[HKEY_NOWHERE\\X]\n\"a\"=dword:1\n"
                                               "[HKEY_CURRENT_USER\\Good]\n"
                                               "\"n\"=dword:0000000a\n"
                                               "\"bad\"=dword:zz\n"
                                               "\"open=\"x\n"
                                               "\"h\"=hex:01,0\n"
                                               "\"s\"=\"line\\nbreak\"\r\n");
    ASSERT_EQ(contents.size(), 1u);
    // Parsed keys are looked up by their lower-case path, root included, while the value names
    // keep their spelling.
    const auto& key = contents.at("hkey_current_user\\good");
    ASSERT_EQ(key.values.size(), 2u);
    EXPECT_EQ(key.values[0].name, "n");
    EXPECT_EQ(key.values[1].name, "s");
    // The two characters \n in the file become a real line break, and the carriage return ending
    // the line is not part of the data.
    EXPECT_EQ(std::string(key.values[1].data.begin(), key.values[1].data.end()), "line\nbreak");
}

TEST(RegistryStorePath, FollowsTheEnvironment)
{
    using platform::Environment;
    // Order of precedence: PLATFORM_REGISTRY is taken as the complete file path, then
    // XDG_CONFIG_HOME and last HOME serve as base folders. HOME is set in all three cases, so it
    // must give way to the others.
    EXPECT_EQ(RegistryStore::DefaultPath(Environment(
                  std::map<std::string, std::string> { { "PLATFORM_REGISTRY", "/tmp/r.txt" }, { "HOME", "/h" } })),
        "/tmp/r.txt");
    EXPECT_EQ(RegistryStore::DefaultPath(
                  Environment(std::map<std::string, std::string> { { "XDG_CONFIG_HOME", "/c" }, { "HOME", "/h" } })),
        "/c/zorby/registry.txt");
    EXPECT_EQ(RegistryStore::DefaultPath(Environment(std::map<std::string, std::string> { { "HOME", "/h" } })),
        "/h/.config/zorby/registry.txt");
}

} // namespace
