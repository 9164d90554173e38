/*
 * Packs local calendar fields into one 32-bit stamp; odd seconds round down, so 12:30:45 is stored
 * as 12:30:44.
 */
#include "platform/fs/DosTime.h"

namespace platform::fs {

std::uint32_t ToDosDateTime(std::time_t time)
{
    std::tm local {};
    if (!::localtime_r(&time, &local) || local.tm_year < 80)
        return (0u << 25 | 1u << 21 | 1u << 16);
    const std::uint32_t date
        = static_cast<std::uint32_t>((local.tm_year - 80) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
    const std::uint32_t tod = static_cast<std::uint32_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
    return date << 16 | tod;
}

} // namespace platform::fs
