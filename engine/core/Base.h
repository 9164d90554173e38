#pragma once

#include "engine/core/ErrorCode.h"
#include "engine/core/Named.h"

#include <string>

namespace engine {

// A named object with an error word: the first error set stays until it is shown or cleared, and
// while it is set the object's reads do nothing.
class Base : public Named {
public:
    static constexpr ClassId kClassId = 0x2006;
    static constexpr const char* kShowErrorFormat = "The following %s error has occurred:\r\n\r\n%s\r\n"
                                                    "Please consult the manual for trouble-shooting tips.";
    // The line that names the file an error concerns, after the message text.
    static constexpr const char* kFileLineFormat = "File: %s\r\n";

    Base() = default;
    explicit Base(const char* name)
        : Named(name)
    {
    }

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // Reads the name when no error is set.
    void Load(BinaryFile& file) override;

    // Keeps the first error: when one is set already it stays and is returned; otherwise the code
    // is stored (0 as kErrorUnspecified) and the argument returned.
    ErrorCode SetError(ErrorCode code);
    ErrorCode GetError() const { return error_; }
    bool HasError() const { return error_ != kNoError; }
    void ClearError() { error_ = kNoError; }

    // The message for a code, ending in a line break: the message files first, then the fixed
    // "Unknown error code" line for engine codes or the system's text for Windows codes.
    static std::string GetErrorText(ErrorCode code);

    // Shows the error word with its facility through the ErrorBox and returns the answer; 0 and
    // nothing shown when no error is set. The word stays set.
    int ShowError(std::uint32_t type, std::uint32_t flags);
    // The same for an error that concerns a file (a picture or data file that could not be read):
    // the file's path follows the message text.
    int ShowError(std::uint32_t type, std::uint32_t flags, const std::string& path);

    // The message for a code followed by the line that names the file.
    static std::string GetErrorTextForFile(ErrorCode code, const std::string& path);

private:
    // The box of the error word's facility around the message.
    int ShowWithFacility(std::uint32_t type, std::uint32_t flags, const std::string& message) const;

    ErrorCode error_ = kNoError;
};

// Shows the message text of a code alone in a stop box with OK only, which ends the program.
void ShowErrorCode(ErrorCode code);
// The same, with the path of the file that the error concerns after the text.
void ShowErrorCode(ErrorCode code, const std::string& path);

} // namespace engine
