#pragma once

#include "game/actors/Character.h"
#include "game/actors/Cheese.h"
#include "game/maze/LevelCast.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Joystick;
}

namespace game {

class GameCamera;
class Maze;

// The level's real cast: the heroes of the slots (a Player on the game's virtual joystick for the
// local human, a plain Character that the network messages move for a remote player, a computer
// player's character from the computer factory), the game camera, the cheese of a cheese maze and
// the power-ups that the factory makes as clones of the template. The session object reaches
// them through LevelCast; the characters themselves find the session as the game session.
class LevelActors : public LevelCast {
public:
    using ComputerFactory = std::function<std::unique_ptr<Character>()>;
    static constexpr const char* kCheeseName = "Cheese";
    static constexpr const char* kCheeseModel = "Cheeze01.x";

    // The maze whose level the cast plays and the game camera, both outliving the cast. Computer
    // players' characters come from `makeComputer` (MakeComputerCharacter unless told otherwise).
    LevelActors(Maze& maze, GameCamera& camera, ComputerFactory makeComputer = {});
    // Deletes the characters it still owns and the cheese.
    ~LevelActors() override;

    void ResetCameraHeading() override;
    void SetCameraShot(std::uint32_t shot) override;
    std::uint32_t GetCameraShot() const override;
    double GetCameraHeading() const override;
    void SetCameraHeading(double radians) override;
    engine::Matrix GetCameraMatrix() const override;

    SlotCharacter* TakeCharacter(CastRole role, bool kluft) override;
    void PoolCharacters() override;
    // Gives the character back to the pool.
    void PoolCharacter(SlotCharacter* character);
    void DeleteCharacter(SlotCharacter* character) override;
    void EnterLevel(SlotCharacter& character, bool localMultiplayer, std::uint32_t slot) override;
    void UseVirtualJoystick(SlotCharacter& character) override;
    void UpdateCharacter(SlotCharacter& character, std::uint32_t frameTime) override;
    void SetMuted(SlotCharacter& character, bool muted) override;
    void Say(SlotCharacter& character, GoalVoice line) override;
    std::uint32_t GetFlags(const SlotCharacter& character) const override;
    void SetFlags(SlotCharacter& character, std::uint32_t flags) override;
    void GetPosition(const SlotCharacter& character, float& x, float& y) const override;
    std::uint32_t GetCheeseStart(const SlotCharacter& character) const override;
    void SetCheeseStart(SlotCharacter& character, std::uint32_t time) override;
    std::uint32_t GetFrameTime(const SlotCharacter& character) const override;
    void SetFrameTime(SlotCharacter& character, std::uint32_t time) override;

    CheeseState GetCheeseState() const override;
    SlotCharacter* GetCheeseCarrier() const override;
    void GetCheeseCell(std::uint32_t& column, std::uint32_t& row) const override;
    void PlaceCheese(std::uint32_t column, std::uint32_t row) override;
    void GiveCheese(SlotCharacter& character) override;
    void ClaimCheese(SlotCharacter& character) override;
    void UpdateCheese() override;
    void RemoveCheese() override;

    std::unique_ptr<GameObject3D> MakePowerUp(std::uint16_t classId) override;
    void CreatePowerUpTemplate() override;
    void DeletePowerUpTemplate() override;

    // The characters the cast owns now (those in the slots, none of the pooled ones).
    std::size_t CharacterCount() const { return actors_.size(); }
    const Cheese* GetCheese() const { return cheese_.get(); }

private:
    struct Actor {
        std::unique_ptr<Character> character;
        // A local multiplayer character's own joystick (every one but the first slot's).
        std::unique_ptr<engine::Joystick> joystick;
    };

    // A new character of the role, named as the session's build names it.
    std::unique_ptr<Character> MakeCharacter(CastRole role) const;
    std::vector<Actor>::iterator Find(const SlotCharacter* character);
    static Character& Hero(SlotCharacter& character);
    static const Character& Hero(const SlotCharacter& character);
    // Takes the character out of the cast, leaving the world and its joystick behind.
    std::unique_ptr<Character> Release(SlotCharacter* character);

    Maze& maze_;
    GameCamera& camera_;
    ComputerFactory makeComputer_;
    std::vector<Actor> actors_;
    std::unique_ptr<Cheese> cheese_;
};

} // namespace game
