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
    if (HasError())
        return error_;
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
    if (IsEngineCode(code))
        return fallback;
    const std::string system = platform::winerror::MessageText(code);
    return system.empty() ? fallback : system;
}

int Base::ShowError(std::uint32_t type, std::uint32_t flags)
{
    if (!HasError())
        return 0;
    const std::string facility = GetFacilityName(FacilityOf(error_));
    const std::string message = GetErrorText(error_);
    return ErrorBox::Show(type, flags, FormatText(kShowErrorFormat, { facility, message }));
}

void ShowErrorCode(ErrorCode code)
{
    ErrorBox::Show(ErrorBox::kStop, ErrorBox::kOk, Base::GetErrorText(code));
}

} // namespace engine
