/*
 * Up-codes a picture through an entry point of a dynamically loaded library. UpcodeFrameAux checks
 * the picture, has Load open the library and fill the table of entry addresses, then calls the
 * address at kUpcodeEntry. A library or entry that is absent shows up as a message box during
 * Load, and the caller gets a status code instead of a call through a null address.
 */
#include "video/display/AuxLibrary.h"

#include "platform/WinError.h"
#include "video/api/Status.h"

#include <cstdio>

namespace video {
namespace {

constexpr const char* kLibraryName = "QuilsAux";
constexpr const char* kLoadFailedText = "Failed to load QuilsAux.dll, error = %d";
constexpr const char* kLoadFailedTitle = "QuilsAux Error!";
constexpr const char* kMissingEntryText = "Unable to get address for %s(), error == %d";
constexpr const char* kMissingEntryTitle = "Bad Function Pointer";

// Looked up in this order; only the up-coding entry is ever called.
constexpr std::array<const char*, 6> kEntryNames = { "ShowMotionVectors", "DoUpcodeFrame", "DoAllocateDisplay8",
    "FormatPictureFull8", "FormatPicturePanned8", "FormatPictureSized8" };
// Indexes both kEntryNames and entries_, which share one order, so it must follow DoUpcodeFrame if
// the names are rearranged.
constexpr std::size_t kUpcodeEntry = 1;

void Show(platform::MessageBox& box, const char* title, const std::string& text)
{
    box.Show(title, text, platform::MessageButtons::Ok, platform::MessageIcon::None);
}

} // namespace

AuxLibrary& AuxLibrary::Process()
{
    static AuxLibrary library;
    return library;
}

bool AuxLibrary::Load(const std::string& folder, platform::MessageBox& box)
{
    // Returning here skips the lookup as well, so an entry missing at the first load stays null
    // and is not reported again.
    if (library_.IsOpen())
        return true;
    if (!library_.OpenInFolder(folder, kLibraryName)) {
        char text[128];
        std::snprintf(text, sizeof text, kLoadFailedText, static_cast<int>(platform::winerror::kModNotFound));
        Show(box, kLoadFailedTitle, text);
        return false;
    }
    for (std::size_t i = 0; i < kEntryNames.size(); ++i) {
        entries_[i] = library_.Symbol(kEntryNames[i]);
        if (entries_[i] == nullptr) {
            char text[160];
            std::snprintf(text, sizeof text, kMissingEntryText, kEntryNames[i],
                static_cast<int>(platform::winerror::kProcNotFound));
            Show(box, kMissingEntryTitle, text);
        }
    }
    // True even when entries are missing, so a caller must still test Upcode() for null.
    return true;
}

AuxLibrary::UpcodeFunction AuxLibrary::Upcode() const
{
    return reinterpret_cast<UpcodeFunction>(entries_[kUpcodeEntry]);
}

std::uint32_t UpcodeFrameAux(AuxLibrary& aux, const DisplayPicture* picture, const std::string& folder,
    platform::MessageBox& box, std::int32_t a, std::int32_t b, std::int32_t c)
{
    if (picture == nullptr)
        return status::kNotOpen;
    if (!aux.Load(folder, box) || aux.Upcode() == nullptr)
        return status::kBadArgument;
    // Height goes before width and Cr before Cb; swapped arguments would still compile because
    // their types match.
    return static_cast<std::uint32_t>(
        aux.Upcode()(a, b, c, picture->height, picture->width, picture->luma, picture->cr, picture->cb));
}

} // namespace video
