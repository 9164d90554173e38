#include "platform/cpu/CpuFeatures.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace platform {

bool HostCpu::HasFeatureLeaf() const
{
#if defined(__x86_64__) || defined(__i386__)
    // __get_cpuid_max answers 0 when the instruction itself is missing (checked on 32-bit only).
    return __get_cpuid_max(0, nullptr) > 0;
#else
    return false;
#endif
}

std::uint32_t HostCpu::FeatureFlags() const
{
#if defined(__x86_64__) || defined(__i386__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return edx;
#endif
    return 0;
}

} // namespace platform
