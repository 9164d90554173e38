/*
 * Stores typed digits as characters in a ring, with zero marking an empty place, and looks for the
 * codes in the string they form.
 */
#include "engine/input/CodeEntry.h"

namespace engine {

void CodeEntry::Reset()
{
    armed_ = false;
    ClearDigits();
}

void CodeEntry::ClearDigits()
{
    // The armed flag is left alone, so clearing the digits between the two codes keeps the first
    // step.
    writePosition_ = 0;
    digits_.fill(0);
}

void CodeEntry::AddDigit(std::uint32_t digit)
{
    if (digit > 9)
        return;
    digits_[writePosition_] = static_cast<char>('0' + digit);
    // After place 19 the position returns to 0, where the next digit replaces the oldest.
    writePosition_ = static_cast<std::uint8_t>((writePosition_ + 1) % kDigits);
}

std::string_view CodeEntry::Digits() const
{
    std::size_t length = 0;
    // A full ring holds no zero, so the length test ends the scan.
    while (length < kDigits && digits_[length] != 0)
        ++length;
    return { digits_.data(), length };
}

bool CodeEntry::CheckArmCode()
{
    if (!Contains(kArmCode))
        return false;
    Arm();
    return true;
}

bool CodeEntry::CheckTriggerCode()
{
    return armed_ && Contains(kTriggerCode);
}

} // namespace engine
