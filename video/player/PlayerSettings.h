#pragma once

#include "platform/cpu/CpuFeatures.h"
#include "platform/registry/RegistryStore.h"

#include <cstdint>

namespace video {

// The player's settings under the library's registry key.
class PlayerSettings {
public:
    static constexpr const char* kForceMmxValue = "Force MMX";
    static constexpr const char* kShowFrameNumbersValue = "ShowFrameNumbers";

    explicit PlayerSettings(const platform::RegistryStore& registry)
        : registry_(registry)
    {
    }

    // Whether the MMX forms of the decoder run: "Force MMX" decides when present (1 when its first
    // byte is nonzero, else 0); otherwise the processor's MMX feature bit (0x800000) or 0.
    std::uint32_t DecideMmx(const platform::CpuFeatures& cpu) const;
    // "ShowFrameNumbers": on when present, non-empty and its first byte is nonzero.
    bool ShowFrameNumbers() const;

private:
    // The value's bytes; false when it cannot be read.
    bool Read(const char* name, std::vector<std::uint8_t>& data) const;

    const platform::RegistryStore& registry_;
};

} // namespace video
