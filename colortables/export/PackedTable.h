#pragma once

#include <cstddef>
#include <cstdint>

// The packed colour table that the build generates for one library.
namespace colortables {

extern const std::uint8_t kPackedTable[];
extern const std::size_t kPackedTableSize;

} // namespace colortables
