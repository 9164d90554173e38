/*
 * Names the scratch folder after the running test plus a random suffix, and sets and restores the
 * working directory through object lifetime. Both destructors pass an error_code, so a failed
 * cleanup is swallowed instead of throwing out of a destructor.
 */
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>

namespace testsupport {
namespace {

std::string TestName()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
    // Parameterised tests have slashes in their names, which would make the pattern point into a
    // missing subfolder: "All/Suite.Runs/0" becomes "All_Suite.Runs_0".
    for (char& c : name) {
        if (c == '/')
            c = '_';
    }
    return name;
}

} // namespace

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / (TestName() + "-XXXXXX")).string();
    // mkdtemp overwrites the six X's in place, so pattern holds the real folder name only after
    // this call.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder from " + pattern);
    path_ = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempFolder::Write(const std::string& name, const std::string& bytes) const
{
    const std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string TempFolder::ReadAll(const std::string& name) const
{
    std::ifstream in(path_ / name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

WorkingDirectoryGuard::WorkingDirectoryGuard(const std::filesystem::path& folder)
    : previous_(std::filesystem::current_path())
{
    std::filesystem::current_path(folder);
}

WorkingDirectoryGuard::~WorkingDirectoryGuard()
{
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

} // namespace testsupport
