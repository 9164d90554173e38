#pragma once

#include "engine/core/Resource.h"

#include <cstdint>
#include <string>

namespace engine {

// One open key under HKEY_LOCAL_MACHINE, read through the platform's registry store.
class Registry : public Resource {
public:
    static constexpr ClassId kClassId = 0x2106;
    static constexpr const char* kMissingValueFormat = "Can't find registry entry %s";

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;

    // Opens base path + sub key for reading; a missing key puts the Windows error in the error word.
    bool Open(const std::string& basePath, const std::string& subKey);
    // Reads a text value of fewer than `size` bytes. A value that cannot be read is reported in a
    // stop box, which ends the program.
    bool ReadValue(const std::string& name, std::string& value, std::size_t size);
    // Reads a 32-bit value, reported in the same way when it cannot be read.
    bool ReadValue(const std::string& name, std::uint32_t& value);
    void Close();

private:
    bool Report(const std::string& name);

    std::string key_;
    bool open_ = false;
};

} // namespace engine
