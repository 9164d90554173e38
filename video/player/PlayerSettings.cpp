/*
 * Reads switches as raw registry bytes and judges them by the first byte alone, without looking at
 * the value's type.
 */
#include "video/player/PlayerSettings.h"

#include "platform/WinError.h"
#include "video/api/ProductKey.h"

namespace video {

bool PlayerSettings::Read(const char* name, std::vector<std::uint8_t>& data) const
{
    platform::RegistryType type {};
    return registry_.ReadRaw(platform::RegistryRoot::LocalMachine, kProductKey, name, type, data)
        == platform::winerror::kSuccess;
}

std::uint32_t PlayerSettings::DecideMmx(const platform::CpuFeatures& cpu) const
{
    std::vector<std::uint8_t> data;
    // A value that is present but empty still decides: it answers 0, and the processor is not
    // asked.
    if (Read(kForceMmxValue, data))
        return !data.empty() && data[0] != 0 ? 1 : 0;
    // Without the feature leaf there are no flags to read, so this check comes before
    // FeatureFlags.
    if (!cpu.HasFeatureLeaf())
        return 0;
    return cpu.FeatureFlags() & platform::CpuFeatures::kMmx;
}

bool PlayerSettings::ShowFrameNumbers() const
{
    std::vector<std::uint8_t> data;
    return Read(kShowFrameNumbersValue, data) && !data.empty() && data[0] != 0;
}

} // namespace video
