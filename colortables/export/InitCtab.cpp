// The one export of a colour-table library: fills the caller's table from the packed data once
// per load of the library. Built twice, with QUILS_RGB555 set to 1 or 0.
#include "colortables/export/PackedTable.h"
#include "colortables/unpack/TableUnpacker.h"

#include <atomic>

namespace {

constexpr colortables::TableFormat kFormat
    = QUILS_RGB555 ? colortables::TableFormat::Rgb555 : colortables::TableFormat::Rgb565;

std::atomic<bool> filled { false };

} // namespace

extern "C" __attribute__((visibility("default"))) int InitCtab(std::uint16_t* table)
{
    if (table == nullptr || filled.exchange(true))
        return 0;
    colortables::UnpackTable(kFormat, { colortables::kPackedTable, colortables::kPackedTableSize },
        std::span<std::uint16_t, colortables::kTableEntries>(table, colortables::kTableEntries));
    return 0;
}
