/*
 * Reads the steady clock as milliseconds cut to 32 bits, which wrap after about 49.7 days, and
 * waits by putting the calling thread to sleep.
 */
#include "platform/clock/Clock.h"

#include <chrono>
#include <thread>

namespace platform {

std::uint32_t SystemClock::Milliseconds()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void SystemClock::Sleep(std::uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace platform
