/*
 * Asks the Linux kernel for the total RAM through sysinfo.
 */
#include "platform/process/MemoryStatus.h"

#include <sys/sysinfo.h>

namespace platform {

std::uint64_t PhysicalMemoryBytes()
{
    struct sysinfo info { };
    if (sysinfo(&info) != 0)
        return 0;
    // totalram counts blocks of mem_unit bytes; the cast makes the product 64 bits wide.
    return static_cast<std::uint64_t>(info.totalram) * info.mem_unit;
}

} // namespace platform
