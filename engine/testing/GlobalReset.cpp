#include "engine/core/Engine.h"
#include "engine/core/GlobalState.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

// Every test starts and ends with the engine's globals at their start values, also a test that
// builds no TestPlatform (which resets them too, while its platform is still attached). The end
// comes after the test's fixture is gone, and leaves no platform attached.
class ResetAroundEachTest : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { globals::ResetAll(); }
    void OnTestEnd(const testing::TestInfo&) override
    {
        globals::ResetAll();
        Engine::Detach();
    }
};

[[maybe_unused]] const bool kInstalled = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ResetAroundEachTest);
    return true;
}();

} // namespace
} // namespace engine::test
