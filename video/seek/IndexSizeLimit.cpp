/*
 * Sorts a movie's size into refused, accepted with a warning, or accepted silently, and shows at
 * most one message box on the way. The answer depends on the size alone, so a null message box
 * changes nothing but what the user sees.
 */
#include "video/seek/IndexSizeLimit.h"

#include "platform/msgbox/MessageBox.h"
#include "video/api/Status.h"

#include <cstdio>
#include <vector>

namespace video {
namespace {

// Both patterns take path, size and limit in this order, because Tell passes the same arguments to
// either.
constexpr const char* kTooLargeText = "ERROR: File %s is %dM long.\nThis is too large to support indexes, which only"
                                      "handle files up to %dM.\n";
constexpr const char* kTooLargeCaption = "MPEG too large!";
constexpr const char* kRatherLargeText = "WARNING: File %s is %dM long.\nThis is almost too large to support indexes, "
                                         "which only\nhandle files up to %dM.  Be careful.\n";
constexpr const char* kRatherLargeCaption = "MPEG rather large!";
constexpr std::uint64_t kMegabyte = 1024 * 1024;

void Tell(platform::MessageBox* messageBox, const char* caption, const char* pattern, const std::string& path,
    std::uint64_t size)
{
    if (!messageBox)
        return;
    // Room for the path, the pattern and two numbers of at most 11 characters each.
    std::vector<char> text(path.size() + std::char_traits<char>::length(pattern) + 32);
    // The division drops the remainder: 2,147,483,647 bytes show as 2047M.
    std::snprintf(
        text.data(), text.size(), pattern, path.c_str(), static_cast<int>(size / kMegabyte), kIndexLimitMegabytes);
    messageBox->Show(caption, text.data(), platform::MessageButtons::Ok, platform::MessageIcon::None);
}

} // namespace

std::int32_t CheckIndexableSize(std::uint64_t size, const std::string& moviePath, platform::MessageBox* messageBox)
{
    if (size >= kIndexRefusedSize) {
        Tell(messageBox, kTooLargeCaption, kTooLargeText, moviePath, size);
        return status::kNoFrameIndex;
    }
    // The first size to get the warning is 0x79C00000 bytes, exactly 1948M; a movie of 2048M has
    // already been refused above.
    if (size > kIndexWarningSize)
        Tell(messageBox, kRatherLargeCaption, kRatherLargeText, moviePath, size);
    return status::kSuccess;
}

} // namespace video
