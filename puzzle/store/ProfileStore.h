#pragma once

#include "platform/registry/RegistryStore.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace puzzle {

// The application's profile: named sections of integer and string values kept in the current
// user's registry under Software\<company>\<application>\<section>.
class ProfileStore {
public:
    static constexpr char kCompanyKey[] = "Varno";
    static constexpr char kApplicationTitle[] = "Lumo 3D";

    explicit ProfileStore(platform::RegistryStore& registry)
        : registry_(registry)
    {
    }

    // The stored integer, or the default when the value is missing or not an integer.
    std::int32_t GetProfileInt(std::string_view section, std::string_view entry, std::int32_t defaultValue) const;
    // The stored string, or the default when the value is missing or not a string.
    std::string GetProfileString(std::string_view section, std::string_view entry, std::string_view defaultValue) const;
    // Whether the section holds a string value of that name (an empty string counts).
    bool HasProfileString(std::string_view section, std::string_view entry) const;

    // Writes create the section; false when the registry file could not be written.
    bool WriteProfileInt(std::string_view section, std::string_view entry, std::int32_t value);
    bool WriteProfileString(std::string_view section, std::string_view entry, std::string_view value);

private:
    std::string SectionKey(std::string_view section) const;

    platform::RegistryStore& registry_;
};

} // namespace puzzle
