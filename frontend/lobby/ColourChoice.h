#pragma once

#include <array>
#include <cstdint>

namespace frontend {

// The eight colour buttons of the character choice as the tournament process drives them: a
// colour is enabled while nobody else holds it, and the one this machine's player holds is
// checked. The character screen implements it over its buttons; ColourBoard keeps the same state
// without a screen.
class ColourChoice {
public:
    static constexpr int kNoFreeColour = -1;

    virtual ~ColourChoice() = default;

    // Every colour enabled, none checked.
    virtual void ResetColours() = 0;
    virtual void EnableColour(std::uint8_t colour) = 0;
    virtual void DisableColour(std::uint8_t colour) = 0;
    // Checks an enabled colour as this machine's player's (with the hero's voice line when asked).
    virtual void SelectColour(std::uint8_t colour, bool withSound) = 0;
    virtual void ClearColourClick() = 0;
    // The first enabled colour that is not checked; kNoFreeColour when there is none.
    virtual int FirstFreeColour() const = 0;
};

class ColourBoard final : public ColourChoice {
public:
    static constexpr std::uint8_t kColours = 8;

    void ResetColours() override;
    void EnableColour(std::uint8_t colour) override;
    void DisableColour(std::uint8_t colour) override;
    void SelectColour(std::uint8_t colour, bool withSound) override;
    void ClearColourClick() override { }
    int FirstFreeColour() const override;

    bool IsEnabled(std::uint8_t colour) const { return colour < kColours && enabled_[colour]; }
    int Checked() const { return checked_; }

private:
    std::array<bool, kColours> enabled_ { true, true, true, true, true, true, true, true };
    int checked_ = kNoFreeColour;
};

} // namespace frontend
