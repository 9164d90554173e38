#pragma once

#include <cstdint>

namespace platform {

// What the processor reports through its identification instruction.
class CpuFeatures {
public:
    static constexpr std::uint32_t kMmx = 0x800000; // bit 23 of the standard feature flags

    virtual ~CpuFeatures() = default;
    // Whether the identification instruction exists and offers the standard feature leaf.
    virtual bool HasFeatureLeaf() const = 0;
    // The standard feature flags (leaf 1, EDX); 0 without the leaf.
    virtual std::uint32_t FeatureFlags() const = 0;
};

// The processor this program runs on. On processors without the instruction both answers are
// empty.
class HostCpu final : public CpuFeatures {
public:
    bool HasFeatureLeaf() const override;
    std::uint32_t FeatureFlags() const override;
};

} // namespace platform
