#pragma once

#include <cstdint>
#include <string>

namespace engine {

// The four message files in the DATA folder. Each entry is a hexadecimal number ("E0070001" or
// "0xE0070001") followed by its text to the end of the line (or on the next text line when that
// line holds nothing else); lines starting with "#" are comments.
class MessageFile {
public:
    static constexpr const char* kAppErrors = "KaAppErr.txt";
    static constexpr const char* kLibErrors = "KaLibErr.txt";
    static constexpr const char* kLibFacilities = "KaLibFac.txt";
    static constexpr const char* kAppFacilities = "KaAppFac.txt";
    static constexpr const char* kUnreadableFormat = "Unable to read from the message file %s.\r\n";
    // The longest text kept from an entry.
    static constexpr std::size_t kMaxText = 1021;

    enum class Result { Found, NotFound, Unreadable };

    // Looks the number up in one file of DataFolder.
    static Result LookUp(const char* fileName, std::uint32_t number, std::string& text);
    // The text of an error code from the application's file, then the engine's; false when
    // neither holds it (a missing file holds nothing).
    static bool LookUpErrorMessage(std::uint32_t code, std::string& text);
};

// The name of a facility from the engine's facility file, then the application's, else the
// facility as four upper-case hexadecimal digits. A facility file that cannot be read is fatal.
std::string GetFacilityName(std::uint32_t facility);

} // namespace engine
