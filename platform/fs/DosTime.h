#pragma once

#include <cstdint>
#include <ctime>

namespace platform::fs {

// A time as the DOS file stamp: date in the high 16 bits (years since 1980 << 9 | month << 5 | day)
// and time in the low 16 bits (hours << 11 | minutes << 5 | seconds / 2), in local time.
// Times before 1980 give the earliest stamp, 1980-01-01 00:00:00.
std::uint32_t ToDosDateTime(std::time_t time);

} // namespace platform::fs
