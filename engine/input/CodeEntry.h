#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

// Collects typed digits in a ring of 20 and recognises a two-step code: an arming code, then a
// trigger code, each anywhere in the digits typed so far. Subclasses replace both checks.
class CodeEntry {
public:
    static constexpr std::size_t kDigits = 20;
    static constexpr std::string_view kArmCode = "8697";
    static constexpr std::string_view kTriggerCode = "7958";

    CodeEntry() { Reset(); }
    virtual ~CodeEntry() = default;

    void Reset();
    void ClearDigits();
    // Digits 0-9; after the 20th the next goes to the front again.
    void AddDigit(std::uint32_t digit);
    // True, and armed, when the arming code is among the digits.
    virtual bool CheckArmCode();
    // True when armed and the trigger code is among the digits.
    virtual bool CheckTriggerCode();

    bool IsArmed() const { return armed_; }
    // The digits from the front up to the first empty place.
    std::string_view Digits() const;

protected:
    bool Contains(std::string_view code) const { return Digits().find(code) != std::string_view::npos; }
    void Arm() { armed_ = true; }

private:
    bool armed_ = false;
    std::array<char, kDigits> digits_ {};
    std::uint8_t writePosition_ = 0;
};

} // namespace engine
