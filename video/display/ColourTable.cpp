/*
 * Holds the process-wide pixel table and the format it is built for. Load settles the format,
 * probing if nobody has set it, then fills the entries through a library's export or by computing
 * them. Filling and format have separate mutexes, and Load takes the format mutex while holding
 * the fill mutex, so code must not nest them the other way round. Entries() takes no lock, so Load
 * has to come first.
 */
#include "video/display/ColourTable.h"

#include "platform/dynlib/DynamicLibrary.h"

namespace video {
namespace {

constexpr const char* kLibrary555 = "quils555";
constexpr const char* kLibrary565 = "quils565";
constexpr const char* kInitExport = "InitCtab";
constexpr const char* kStart555 = "Start 555 color table initialization\n";
constexpr const char* kEnd555 = "End 555 color table initialization\n";
constexpr const char* kStart565 = "Start 565 color table initialization\n";
constexpr const char* kEnd565 = "End 565 color table initialization\n";

using InitCtabFunction = int (*)(std::uint16_t*);

} // namespace

ColourTable::ColourTable()
    : entries_(MakeZeroedStorage<std::uint16_t>(kColourTableEntries))
{
}

ColourTable& ColourTable::Process()
{
    static ColourTable table;
    return table;
}

void ColourTable::SetPixelFormat555(bool rgb555)
{
    std::lock_guard<std::mutex> guard(formatMutex_);
    rgb555_ = rgb555;
    formatKnown_ = true;
}

bool ColourTable::IsRgb555(const FormatProbe& probe)
{
    std::lock_guard<std::mutex> guard(formatMutex_);
    if (!formatKnown_) {
        // The probe runs with formatMutex_ held, and must not call back into this table's format
        // methods, as the mutex is not recursive. An empty probe means RGB565.
        rgb555_ = probe ? probe() : false;
        formatKnown_ = true;
    }
    return rgb555_;
}

bool ColourTable::FormatKnown() const
{
    std::lock_guard<std::mutex> guard(formatMutex_);
    return formatKnown_;
}

bool ColourTable::Filled() const
{
    std::lock_guard<std::mutex> guard(fillMutex_);
    return filled_;
}

void ColourTable::Load(const std::string& libraryFolder, const FormatProbe& probe, const DebugOutput& debug)
{
    // Two sessions on two threads may ask at once; the table is still filled only once.
    std::lock_guard<std::mutex> guard(fillMutex_);
    if (filled_)
        return;
    // Set before the work is done, but Filled() and other Load calls wait on fillMutex_ and see it
    // only once this call has ended.
    filled_ = true;
    const bool rgb555 = IsRgb555(probe);
    platform::DynamicLibrary library;
    if (library.OpenInFolder(libraryFolder, rgb555 ? kLibrary555 : kLibrary565)) {
        if (auto init = reinterpret_cast<InitCtabFunction>(library.Symbol(kInitExport)))
            init(entries_.get());
        // Once the library opens, the computed table is not used as a fallback, even if the export
        // was not found.
        return;
    }
    if (debug)
        debug(rgb555 ? kStart555 : kStart565);
    ComputeColourTable(rgb555 ? PixelFormat16::Rgb555 : PixelFormat16::Rgb565,
        std::span<std::uint16_t, kColourTableEntries>(entries_.get(), kColourTableEntries));
    if (debug)
        debug(rgb555 ? kEnd555 : kEnd565);
}

} // namespace video
