#pragma once

#include "engine/render/Matrix.h"
#include "game/maze/SlotCharacter.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace game {

class GameObject3D;

// Who steers a slot's character, from the slot's controller: 0 a human at this machine, 1-3 and
// 5 a computer player, 4 a remote network player. Every other value makes no character.
enum class CastRole { None, LocalHuman, Computer, Remote };
CastRole RoleOfController(std::uint8_t controller);

// Character flags that the session reads and changes.
inline constexpr std::uint32_t kCameraCursedFlag = 0x10;
inline constexpr std::uint32_t kFrozenFlag = 0x20;

// The voice lines that the goal rules ask for.
enum class GoalVoice { Winning, Losing, Tie, Cheese };

// The cheese of a cheese maze, as the goal rules see it.
enum class CheeseState : std::uint8_t { None = 0, Lying = 1, Carried = 2 };

// What the session object needs of the level's actors while it builds, runs and tears down a
// level: the characters of the slots, the game camera, the cheese and the power-ups lying on the
// tiles. The areas above the session (characters, camera, power-ups) implement it; the session
// reaches them only through it.
class LevelCast {
public:
    virtual ~LevelCast() = default;

    // The camera's heading becomes a quarter turn.
    virtual void ResetCameraHeading() = 0;
    // Camera shot 0-4, and the current one.
    virtual void SetCameraShot(std::uint32_t shot) = 0;
    virtual std::uint32_t GetCameraShot() const = 0;
    // The camera's heading in radians.
    virtual double GetCameraHeading() const = 0;
    virtual void SetCameraHeading(double radians) = 0;
    // The camera's 4 x 4 matrix, whose first and third rows aim the lights.
    virtual engine::Matrix GetCameraMatrix() const = 0;

    // A character for the role, from the pool of characters of the last maze when one fits, else
    // a new one; null for CastRole::None. The cast owns it until DeleteCharacter.
    virtual SlotCharacter* TakeCharacter(CastRole role, bool kluft) = 0;
    // Gives every character of the last maze back to the pool for the next build: those left in
    // the slots and those of players the tournament took out of the table since.
    virtual void PoolCharacters() = 0;
    // Suspends, deactivates and deletes the character.
    virtual void DeleteCharacter(SlotCharacter* character) = 0;
    // Activates the character from the art folder, updates it once, adds it to the world and
    // resets it. A local multiplayer character takes its joystick (the application's for the
    // first slot, a new one for the others).
    virtual void EnterLevel(SlotCharacter& character, bool localMultiplayer, std::uint32_t slot) = 0;
    // Steers a local human's character with the game's virtual joystick.
    virtual void UseVirtualJoystick(SlotCharacter& character) = 0;
    // The character's update of one frame, with the game clock as its frame time.
    virtual void UpdateCharacter(SlotCharacter& character, std::uint32_t frameTime) = 0;
    virtual void SetMuted(SlotCharacter& character, bool muted) = 0;
    virtual void Say(SlotCharacter& character, GoalVoice line) = 0;
    // Character flags: 0x10 the camera is cursed, 0x20 frozen.
    virtual std::uint32_t GetFlags(const SlotCharacter& character) const = 0;
    virtual void SetFlags(SlotCharacter& character, std::uint32_t flags) = 0;
    // The character's game position (x along the rows, y along the columns).
    virtual void GetPosition(const SlotCharacter& character, float& x, float& y) const = 0;
    // When the character took the cheese (frame clock, ms); moved on as whole seconds are credited.
    virtual std::uint32_t GetCheeseStart(const SlotCharacter& character) const = 0;
    virtual void SetCheeseStart(SlotCharacter& character, std::uint32_t time) = 0;
    virtual std::uint32_t GetFrameTime(const SlotCharacter& character) const = 0;
    virtual void SetFrameTime(SlotCharacter& character, std::uint32_t time) = 0;

    // The cheese of a cheese maze: none when the maze has no cheese.
    virtual CheeseState GetCheeseState() const = 0;
    virtual SlotCharacter* GetCheeseCarrier() const = 0;
    // The cell the cheese lies on.
    virtual void GetCheeseCell(std::uint32_t& column, std::uint32_t& row) const = 0;
    // Activates and resets the cheese and lays it on the cell in the world.
    virtual void PlaceCheese(std::uint32_t column, std::uint32_t row) = 0;
    // The character takes the cheese (it says its cheese line).
    virtual void GiveCheese(SlotCharacter& character) = 0;
    // In a network game: asks the host for the cheese on the character's behalf, for a character
    // that this machine steers.
    virtual void ClaimCheese(SlotCharacter& character) = 0;
    // The cheese's frame: its idle line while lying, following its carrier, its animation.
    virtual void UpdateCheese() = 0;
    // Takes the cheese out of the world and deletes it; nothing when there is none.
    virtual void RemoveCheese() = 0;

    // The power-up of a class that the maze lays on a tile, activated as a clone of the template;
    // null when the factory makes nothing of that class.
    virtual std::unique_ptr<GameObject3D> MakePowerUp(std::uint16_t classId) = 0;
    // The template whose model every power-up shares, made before the tiles' items and deleted
    // after them.
    virtual void CreatePowerUpTemplate() = 0;
    virtual void DeletePowerUpTemplate() = 0;
};

} // namespace game
