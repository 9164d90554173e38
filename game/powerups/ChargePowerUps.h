#pragma once

#include "game/powerups/PowerUp.h"

namespace game {

// The power-ups a character carries and uses with the use button, one charge a use. Value A is
// the full charge count, value B the charges left.
class ChargePowerUp : public PowerUp {
public:
    ChargePowerUp(const PowerUpKind* kind, std::uint32_t charges, const char* item);

    void Update() override { UpdateLying(); }
    // Into the owner's hands, out of the world.
    void PickUp(Character& character) override;
    bool Release() override;
    void Tick() override { TickStop(); }
    void Stop() override { SpendCharge(); }
    void Restore() override { valueB = valueA; }
    bool UsesCharges() const override { return true; }

protected:
    const char* item_;
};

// Lays one slippery (or sticky) tile behind the character at each use.
class PUTilePack : public ChargePowerUp {
public:
    static constexpr std::uint32_t kCharges = 3;
    // Slippery (kSlipperyClass) or sticky (kStickyClass).
    PUTilePack(std::uint16_t classId, const char* item, std::int32_t floorKind);
    bool Use() override { return true; }
    // One charge spent; the tile behind the owner, by its motion code, takes the floor kind.
    void Stop() override;

private:
    std::int32_t floorKind_;
};

// Claims the 3 x 5 tiles around the owner's cell.
class PUBomb : public ChargePowerUp {
public:
    static constexpr std::uint32_t kCharges = 2;
    PUBomb();
    bool Use() override { return true; }
    void Tick() override;
};

// Builds a wall on the side the owner faces.
class PUBuildWall : public ChargePowerUp {
public:
    static constexpr std::uint32_t kCharges = 3;
    PUBuildWall();
    bool Use() override;
};

// Breaks the wall the owner faces; a charge is spent only when a wall was really broken.
class PUBreakWall : public ChargePowerUp {
public:
    static constexpr std::uint32_t kCharges = 3;
    PUBreakWall();
    bool Use() override;
    void Stop() override;
};

// Teleports the owner as many cells ahead as it held the use button whole seconds.
class PUZap : public ChargePowerUp {
public:
    static constexpr std::uint32_t kCharges = 5;
    // The hold limit is counted in whole seconds yet written as a count of milliseconds, so holding
    // never ends a zap in practice; the target is clamped into the maze all the same. Kept as the
    // game has always had it.
    static constexpr std::uint32_t kHoldLimit = 8000;
    PUZap();
    bool Use() override;
    void Update() override;
    void Restore() override;

    std::uint32_t zapStart = 0;
};

} // namespace game
