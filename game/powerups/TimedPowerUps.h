#pragma once

#include "game/powerups/PowerUp.h"

namespace game {

// The power-ups that act on their own for a time once picked up: speed, strength, the colour and
// camera curses and the freeze. Value A is the start time, value B the duration in ms.
class TimedPowerUp : public PowerUp {
public:
    TimedPowerUp(const PowerUpKind* kind, std::uint32_t duration);

    void Update() override { UpdateTimed(); }
    // The effect starts on pick-up.
    void PickUp(Character& character) override { PickUpAndUse(character); }
    bool Use() override;
    bool IsOver() const override;
    void Restore() override;

protected:
    // The kind's own part of Use, Tick and the end of its time.
    virtual void Begin() { }
    virtual void End() { }

    std::uint32_t duration_;
};

// Runs 1.5 times as fast for 30 s; a second one restarts the 30 s. While it runs for the player at
// this machine the maze music plays its speed track, and a random track again at its end.
class PUSpeed : public TimedPowerUp {
public:
    static constexpr std::uint32_t kDuration = 30000;
    static constexpr float kFactor = 1.5f;
    static constexpr const char* kSound = "SPEEDBREAK";
    PUSpeed();
    void Tick() override;
    void Merge(CharacterPowerUp& other) override;

protected:
    void Begin() override;
    void End() override;

private:
    bool OwnedByLocalHuman() const;
};

// Pushes without repeats for 30 s (the character asks whether it holds one).
class PUStrength : public TimedPowerUp {
public:
    static constexpr std::uint32_t kDuration = 30000;
    PUStrength();
    // Unlike the other timed kinds its use leaves the state as it was.
    bool Use() override;
};

// Every tile claimed for 15 s takes the owner's colour.
class PUColor : public TimedPowerUp {
public:
    static constexpr std::uint32_t kDuration = 15000;
    PUColor();

protected:
    void Begin() override;
    void End() override;
};

// Curses the other players' cameras for 2.5 s; a second one adds 2.5 s.
class PUCurseCam : public TimedPowerUp {
public:
    static constexpr std::uint32_t kLyingDuration = 40;
    static constexpr std::uint32_t kDuration = 2500;
    PUCurseCam();
    void Merge(CharacterPowerUp& other) override { valueB += kDuration; }

protected:
    void Begin() override;
    void End() override;
};

// Freezes the other players for 6 s.
class PUFreeze : public TimedPowerUp {
public:
    static constexpr std::uint32_t kDuration = 6000;
    PUFreeze();

protected:
    void Begin() override;
    void End() override;
};

} // namespace game
