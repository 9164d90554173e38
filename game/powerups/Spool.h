#pragma once

#include "game/powerups/ChargePowerUps.h"

#include <memory>

namespace game {

// The spool: its carrier spews out a decoy of itself, a ghost in its colour that leaps off its
// cell and stays in the maze for 20 seconds, which spends the spool's one charge. A player's decoy
// is a computer player of the decoy's level: it wanders, takes nothing and uses nothing.
class PUSpool : public ChargePowerUp {
public:
    static constexpr std::uint32_t kCharges = 1;
    static constexpr std::uint32_t kDecoyLifeMs = 20000;
    static constexpr const char* kDecoyName = "Spool";
    static constexpr const char* kDecoyModel = "Spool.x";
    static constexpr std::int32_t kDecoyKind = 82;
    static constexpr float kDecoySpeed = 2.0f;

    PUSpool();
    ~PUSpool() override;

    // Held on to while the decoy is out.
    bool Release() override;
    // Refused without a charge and while the decoy is out.
    bool Use() override;
    // In use: the decoy is released once the owner spews (its "Spew_out" snippet). Otherwise the
    // decoy's frame and its end after its time, and, lying, facing the camera.
    void Update() override;
    // The decoy's end: it leaves the world and the charge is spent.
    void Stop() override;
    void Restore() override;

    bool DecoyActive() const { return decoyActive_; }
    Character* Decoy() const { return decoy_.get(); }

    std::uint32_t decoyStart = 0;

private:
    void ReleaseDecoy();
    void TickDecoy();
    void DeleteDecoy();

    std::unique_ptr<Character> decoy_;
    bool decoyActive_ = false;
};

} // namespace game
