/*
 * Checks how two registry values and the processor's feature bits turn into player settings. Each
 * case gets a fresh temporary registry, writes its value if it has one, then builds PlayerSettings
 * from that store and compares the answer. A missing optional means the value is not written,
 * which differs from writing a zero.
 */
#include "video/player/PlayerSettings.h"

#include "platform/WinError.h"
#include "video/api/ProductKey.h"
#include "video/tests/PlayerTestSupport.h"

#include <optional>

namespace {

using platform::RegistryRoot;

// Answers with fixed values, so the results do not depend on the machine running the tests.
class FakeCpu final : public platform::CpuFeatures {
public:
    FakeCpu(bool leaf, std::uint32_t flags)
        : leaf_(leaf)
        , flags_(flags)
    {
    }
    bool HasFeatureLeaf() const override { return leaf_; }
    std::uint32_t FeatureFlags() const override { return flags_; }

private:
    bool leaf_;
    std::uint32_t flags_;
};

TEST(PlayerSettings, ForceMmxOverridesTheProcessor)
{
    struct Case {
        const char* name;
        std::optional<std::vector<std::uint8_t>> forceMmx;
        bool leaf;
        std::uint32_t flags;
        std::uint32_t expected;
    };
    // A stored value wins over the processor: its first byte gives 0 or 1, even where the flags
    // say otherwise. Without one, the result is the flags masked with 0x800000, so 0x00800001
    // gives 0x800000 and not 1. Flags count for nothing when the feature leaf is absent.
    const Case cases[] = {
        { "forced off", std::vector<std::uint8_t> { 0 }, true, 0xFFFFFFFF, 0 },
        { "forced on", std::vector<std::uint8_t> { 1 }, false, 0, 1 },
        { "first byte decides", std::vector<std::uint8_t> { 0, 1 }, true, 0x800000, 0 },
        { "processor with MMX", std::nullopt, true, 0x00800001, 0x800000 },
        { "processor without MMX", std::nullopt, true, 0x00000001, 0 },
        { "no feature leaf", std::nullopt, false, 0x800000, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        video::test::TempRegistry registry;
        if (c.forceMmx) {
            // The write must succeed before the settings are built; otherwise a forced case would
            // quietly test the processor path.
            ASSERT_EQ(
                registry.Store().WriteBinary(RegistryRoot::LocalMachine, video::kProductKey, "Force MMX", *c.forceMmx),
                platform::winerror::kSuccess);
        }
        const video::PlayerSettings settings(registry.Store());
        EXPECT_EQ(settings.DecideMmx(FakeCpu(c.leaf, c.flags)), c.expected);
    }
}

TEST(PlayerSettings, ReadsShowFrameNumbers)
{
    struct Case {
        const char* name;
        std::optional<std::vector<std::uint8_t>> value;
        bool expected;
    };
    // As with Force MMX, the first byte decides: { 0, 1 } is off despite its second byte. An
    // absent value also means off.
    const Case cases[] = {
        { "absent", std::nullopt, false },
        { "on", std::vector<std::uint8_t> { 1 }, true },
        { "off", std::vector<std::uint8_t> { 0, 1 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        video::test::TempRegistry registry;
        if (c.value) {
            ASSERT_EQ(registry.Store().WriteBinary(
                          RegistryRoot::LocalMachine, video::kProductKey, "ShowFrameNumbers", *c.value),
                platform::winerror::kSuccess);
        }
        EXPECT_EQ(video::PlayerSettings(registry.Store()).ShowFrameNumbers(), c.expected);
    }
}

} // namespace
