/*
 * Maps section and entry names to registry values below the application's key. Reads turn a failed
 * lookup into the caller's default, and writes reduce the registry's status to true or false.
 */
#include "puzzle/store/ProfileStore.h"

#include "platform/WinError.h"

namespace puzzle {

namespace {
constexpr auto kRoot = platform::RegistryRoot::CurrentUser;
} // namespace

std::string ProfileStore::SectionKey(std::string_view section) const
{
    std::string key = "Software\\";
    key += kCompanyKey;
    key += '\\';
    key += kApplicationTitle;
    key += '\\';
    key += section;
    return key;
}

std::int32_t ProfileStore::GetProfileInt(
    std::string_view section, std::string_view entry, std::int32_t defaultValue) const
{
    std::uint32_t value = 0;
    // Any status but success gives the default, so callers cannot tell a missing value from one of
    // another type.
    if (registry_.ReadDword(kRoot, SectionKey(section), entry, value) != platform::winerror::kSuccess)
        return defaultValue;
    // The registry holds unsigned 32-bit values; the cast restores the sign, so -1 is stored as
    // 0xFFFFFFFF and comes back as -1.
    return static_cast<std::int32_t>(value);
}

std::string ProfileStore::GetProfileString(
    std::string_view section, std::string_view entry, std::string_view defaultValue) const
{
    std::string value;
    if (registry_.ReadString(kRoot, SectionKey(section), entry, value) != platform::winerror::kSuccess)
        return std::string(defaultValue);
    return value;
}

bool ProfileStore::HasProfileString(std::string_view section, std::string_view entry) const
{
    // The text is discarded because the status alone separates a stored empty string from a
    // missing one.
    std::string value;
    return registry_.ReadString(kRoot, SectionKey(section), entry, value) == platform::winerror::kSuccess;
}

bool ProfileStore::WriteProfileInt(std::string_view section, std::string_view entry, std::int32_t value)
{
    return registry_.WriteDword(kRoot, SectionKey(section), entry, static_cast<std::uint32_t>(value))
        == platform::winerror::kSuccess;
}

bool ProfileStore::WriteProfileString(std::string_view section, std::string_view entry, std::string_view value)
{
    return registry_.WriteString(kRoot, SectionKey(section), entry, value) == platform::winerror::kSuccess;
}

} // namespace puzzle
