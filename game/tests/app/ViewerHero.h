#pragma once

#include "game/actors/Character.h"
#include "game/actors/Cheese.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace game {

// The maze viewer's hero: a local character on the maze, steered by the keyboard with the
// keyboard bindings of the controller settings (arrows, jump, use, push), and a second, scripted
// character. The hero's run goes through stations laid out on the maze (key N moves on): each
// clears the walls of the maze and lays out what it shows: a lane to run, jump and leap on, a wall
// to push, a wall to break and a place to build (the breaker and the builder are given as
// carried items), slippery and sticky floor, a head-on bump with the second character, a portal
// pair, and the cheese to pick up and to lose in a bump. Every change of the hero's state and
// every voice line is logged.
//
// The power-up run has a station for each power-up kind instead: the power-up lies on the hero's
// cell (on the second character's for the camera curse, which acts on the others), a jump takes
// it and the use button uses a carried one. Its effects are logged as they change: the hero's
// speed, the forced colour, the frozen and camera-cursed characters, the decoy, the grenade's
// flight and landing, the claimed tiles, the floors and walls laid, built and broken, the flashes.
class ViewerHero {
public:
    using Logger = std::function<void(const std::string&)>;

    ViewerHero(Logger log, bool powerUpRun);
    ~ViewerHero();

    // After the level is built: the two characters and the cheese enter the world.
    void Activate();
    void Deactivate();
    // One frame: the keyboard to the hero's buttons and direction, then both characters, the
    // cheese and the log.
    void Update();
    // The game position the tests look at: the hero's.
    const Character& Hero() const { return *hero_; }

private:
    void NextStation();
    void ClearWalls();
    void PlaceWall(bool xWall, std::uint32_t row, std::uint32_t column, std::uint16_t kind, std::uint8_t portal = 0);
    void Place(Character& character, std::uint32_t row, std::uint32_t column, std::uint8_t heading);
    void Give(std::int32_t kind);
    void LogChanges();
    // The power-up run (ViewerPowerUpRun.cpp).
    void StartPowerUpRun();
    void EndPowerUpRun();
    void LayPowerUpStation();
    void EndPowerUps();
    void LayPowerUp(Character& taker, std::uint16_t classId);
    void LogPowerUpEffects();

    Logger log_;
    bool powerUpRun_;
    std::unique_ptr<Character> hero_;
    std::unique_ptr<Character> other_;
    std::unique_ptr<Cheese> cheese_;
    int station_ = -1;
    Character::State loggedState_ = Character::State::Idle;
    std::string loggedSnippet_;
    const void* loggedVoice_ = nullptr;
    std::uint32_t loggedCell_ = 0;
    const Character* loggedHolder_ = nullptr;
    const void* loggedFlash_ = nullptr;
    // What the power-up run logged last, to log each change once.
    std::string loggedEffects_;
};

} // namespace game
