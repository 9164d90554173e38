#pragma once

#include "game/object3d/GameObject3D.h"

#include <cstdint>

namespace game {

class Character;

// The cheese of a cheese maze: it lies on its cell until a character enters it, then goes with its
// holder until someone bumps into the holder and takes it. It has no class id of its own.
class Cheese : public GameObject3D {
public:
    static constexpr const char* kDefaultModel = "Cheese.x";
    static constexpr std::uint32_t kNotPlaced = 0;
    static constexpr std::uint32_t kLying = 1;
    static constexpr std::uint32_t kHeld = 2;
    // The cheese-idle line is tried each time the cheese has lain this long.
    static constexpr std::uint32_t kIdleLineMs = 60000;
    // A holder keeps the cheese at least this long after a hand-over.
    static constexpr std::uint32_t kHandOverPauseMs = 2000;

    Cheese();
    ~Cheese() override;

    // The base activation, then lying on the floor.
    void Activate() override;
    // Leaves the world and deactivates the 3D object.
    void Deactivate() override;
    // The idle line while lying, following the holder while held, then the animation.
    void Update() override;

    // With a character: held by it (snippet "0"); with none: lying (snippet "1").
    void SetHolder(Character* character);

    std::uint32_t state = kNotPlaced;
    Character* holder = nullptr;
    std::uint32_t handOverTime = 0;
    std::uint32_t idleTime = 0;
    std::uint32_t previousState = kNotPlaced;
};

// The maze's cheese, read by the characters and the computer players; null outside cheese mazes.
extern Cheese* TheCheese;

// A character standing on the lying cheese's cell takes it: in a network game the character
// owned by this machine asks the host, elsewhere it takes it at once and says its line.
void OfferLyingCheese(Character& character);
// The cheese hand-over of a bump between the mover and the other character: when one of them
// holds the cheese and the last hand-over was more than two seconds ago. True when it happened
// (or, in a network game, was asked for).
bool HandOverCheese(Character& mover, Character& other);

} // namespace game
