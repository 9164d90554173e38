#pragma once

#include "video/display/ColourFormula.h"
#include "video/pool/ZeroedStorage.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace video {

// The 2 MB table from luma and rounded chroma to a 16-bit pixel, shared by every session of the
// process, with the pixel format it is made for. It is filled at most once: from the colour-table
// library of its format when that library is in the library's own folder, else by computing it.
class ColourTable {
public:
    using DebugOutput = std::function<void(const char*)>;
    // Finds the screen's pixel format when nothing has told it: true for RGB555.
    using FormatProbe = std::function<bool()>;

    ColourTable();

    // The table every session of the process uses.
    static ColourTable& Process();

    // Records the pixel format (true: RGB555, false: RGB565) and marks it known. A format set
    // after the table was filled does not refill it.
    void SetPixelFormat555(bool rgb555);
    // The format, probing once when it is not known yet.
    bool IsRgb555(const FormatProbe& probe);
    bool FormatKnown() const;

    // Fills the table once: calls InitCtab of the colour-table library "quils555" or "quils565"
    // loaded from libraryFolder (an absolute path), or computes the table when that library
    // cannot be loaded. A library without
    // the export leaves the table zero. Later calls do nothing.
    void Load(const std::string& libraryFolder, const FormatProbe& probe, const DebugOutput& debug);
    bool Filled() const;

    const std::uint16_t* Entries() const { return entries_.get(); }

private:
    // Zero until filled, and not written twice (with zeros, then by the fill).
    ZeroedStorage<std::uint16_t> entries_;
    mutable std::mutex fillMutex_; // guards the filling
    bool filled_ = false;
    // Guards the format: one session may bind its surface, and so set the format, while another
    // fills the table or reads the format.
    mutable std::mutex formatMutex_;
    bool formatKnown_ = false;
    bool rgb555_ = false;
};

} // namespace video
