#include "platform/cpu/CpuFeatures.h"

#include <gtest/gtest.h>

TEST(HostCpu, ReportsFeatureFlagsOnlyWithTheLeaf)
{
    const platform::HostCpu cpu;
    if (!cpu.HasFeatureLeaf()) {
        EXPECT_EQ(cpu.FeatureFlags(), 0u);
    }
#if defined(__x86_64__)
    // Every 64-bit x86 processor has the instruction and MMX.
    EXPECT_TRUE(cpu.HasFeatureLeaf());
    EXPECT_EQ(cpu.FeatureFlags() & platform::CpuFeatures::kMmx, platform::CpuFeatures::kMmx);
#endif
}
