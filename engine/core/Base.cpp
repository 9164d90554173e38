/*
 * Keeps an object's first error and turns error codes into the text of a box. The static text
 * functions build a message from a code alone; ShowError adds the facility of the stored error
 * word and passes the result to ErrorBox. The free functions at the end show a bare code without
 * needing an object.
 */
#include "engine/core/Base.h"

#include "engine/core/ErrorBox.h"
#include "engine/core/MessageFile.h"
#include "engine/core/TextFormat.h"
#include "platform/WinError.h"

#include <cstdio>

namespace engine {
namespace {

constexpr const char* kUnknownErrorFormat = "Unknown error code %08X\r\n";
constexpr const char* kLineBreak = "\r\n";

} // namespace

bool Base::IsKindOf(std::uint32_t id) const
{
    // Only the low 16 bits are compared, so 0x2006 and 0x12006 both match; any other id goes up to
    // Named with its high bits intact.
    return (id & 0xFFFF) == kClassId || Named::IsKindOf(id);
}

ClassId Base::GetClassId() const
{
    return kClassId;
}

void Base::Load(BinaryFile& file)
{
    if (!HasError())
        Named::Load(file);
}

ErrorCode Base::SetError(ErrorCode code)
{
    // Later failures are often consequences of the first one, so they must not replace it.
    if (HasError())
        return error_;
    // A stored 0 would read as no error at all, so it is replaced; the caller still gets its 0
    // back.
    error_ = code == kNoError ? kErrorUnspecified : code;
    return code;
}

std::string Base::GetErrorText(ErrorCode code)
{
    std::string text;
    if (MessageFile::LookUpErrorMessage(code, text))
        return text + kLineBreak;
    char fallback[64];
    std::snprintf(fallback, sizeof fallback, kUnknownErrorFormat, static_cast<unsigned>(code));
    // Engine codes stop here, because the system could have an unrelated text for the same number.
    // For other codes the fallback is used only when the system has no text: 0x2A then gives
    // "Unknown error code 0000002A".
    if (IsEngineCode(code))
        return fallback;
    const std::string system = platform::winerror::MessageText(code);
    return system.empty() ? fallback : system;
}

std::string Base::GetErrorTextForFile(ErrorCode code, const std::string& path)
{
    return GetErrorText(code) + FormatText(kFileLineFormat, { path });
}

int Base::ShowError(std::uint32_t type, std::uint32_t flags)
{
    return HasError() ? ShowWithFacility(type, flags, GetErrorText(error_)) : 0;
}

int Base::ShowError(std::uint32_t type, std::uint32_t flags, const std::string& path)
{
    return HasError() ? ShowWithFacility(type, flags, GetErrorTextForFile(error_, path)) : 0;
}

int Base::ShowWithFacility(std::uint32_t type, std::uint32_t flags, const std::string& message) const
{
    const std::string facility = GetFacilityName(FacilityOf(error_));
    return ErrorBox::Show(type, flags, FormatText(kShowErrorFormat, { facility, message }));
}

void ShowErrorCode(ErrorCode code)
{
    ErrorBox::Show(ErrorBox::kStop, ErrorBox::kOk, Base::GetErrorText(code));
}

void ShowErrorCode(ErrorCode code, const std::string& path)
{
    ErrorBox::Show(ErrorBox::kStop, ErrorBox::kOk, Base::GetErrorTextForFile(code, path));
}

} // namespace engine
