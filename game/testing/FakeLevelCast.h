/*
 * Stands in for the characters, camera, cheese and power-ups of a level, so that session logic can
 * run without models. Calls from the session are stored as plain public fields or counted, and a
 * test reads or sets those fields directly. Character calls go through Of, which finds the record
 * belonging to the character passed in. Characters come from TakeCharacter, can be marked free for
 * reuse by PoolCharacters, and leave the list through DeleteCharacter.
 */
#pragma once

#include "game/maze/LevelCast.h"
#include "game/object3d/GameObject3D.h"
#include "game/testing/GameTestSupport.h"

#include <map>
#include <memory>
#include <vector>

namespace game::test {

// A level's cast without 3D characters: characters that record what the session tells them, a
// camera that is only its shot and heading, a cheese that is only its state, carrier and cell, and
// power-ups that are plain game objects of the class asked for. Tests and the level simulation
// move the characters themselves.
class FakeLevelCast : public LevelCast {
public:
    struct Actor {
        std::unique_ptr<FakeCharacter> character;
        CastRole role = CastRole::None;
        bool kluft = false;
        bool pooled = false;
        bool entered = false;
        bool virtualJoystick = false;
        bool muted = false;
        std::uint32_t flags = 0;
        float x = 0.0f;
        float y = 0.0f;
        std::uint32_t cheeseStart = 0;
        std::uint32_t frameTime = 0;
        std::uint32_t updates = 0;
        std::vector<GoalVoice> lines;
    };

    // A quarter turn in radians, while a new cast starts at 0, so a test can tell that the reset
    // took place.
    void ResetCameraHeading() override { heading = 1.5707963267948966; }
    void SetCameraShot(std::uint32_t s) override { shot = s; }
    std::uint32_t GetCameraShot() const override { return shot; }
    double GetCameraHeading() const override { return heading; }
    void SetCameraHeading(double radians) override { heading = radians; }
    engine::Matrix GetCameraMatrix() const override { return {}; }

    SlotCharacter* TakeCharacter(CastRole role, bool kluft) override
    {
        if (role == CastRole::None)
            return nullptr;
        // A pooled character is reused when both role and hero match; a pooled computer player,
        // for example, is not handed out for another role.
        for (auto& actor : actors)
            if (actor.pooled && actor.role == role && actor.kluft == kluft) {
                // Clearing this mark is the whole reset: flags, position, spoken lines and the
                // other recorded values stay from the earlier use.
                actor.pooled = false;
                ++reused;
                return actor.character.get();
            }
        // Growing the vector can move the records, so a reference obtained from Of must not be
        // kept across this call. The character itself lives on the heap and its pointer stays
        // valid.
        Actor& actor = actors.emplace_back();
        actor.character = std::make_unique<FakeCharacter>();
        actor.character->computer = role == CastRole::Computer;
        actor.role = role;
        actor.kluft = kluft;
        return actor.character.get();
    }
    void PoolCharacters() override
    {
        for (Actor& actor : actors)
            actor.pooled = true;
    }
    void DeleteCharacter(SlotCharacter* character) override
    {
        // A pointer that belongs to no record removes nothing. For a match, the character is
        // destroyed together with its record.
        std::erase_if(actors, [character](const Actor& a) { return a.character.get() == character; });
    }
    void EnterLevel(SlotCharacter& character, bool, std::uint32_t) override { Of(character).entered = true; }
    void UseVirtualJoystick(SlotCharacter& character) override { Of(character).virtualJoystick = true; }
    void UpdateCharacter(SlotCharacter& character, std::uint32_t) override { ++Of(character).updates; }
    void SetMuted(SlotCharacter& character, bool muted) override { Of(character).muted = muted; }
    void Say(SlotCharacter& character, GoalVoice line) override { Of(character).lines.push_back(line); }
    std::uint32_t GetFlags(const SlotCharacter& character) const override { return Of(character).flags; }
    void SetFlags(SlotCharacter& character, std::uint32_t flags) override { Of(character).flags = flags; }
    void GetPosition(const SlotCharacter& character, float& x, float& y) const override
    {
        x = Of(character).x;
        y = Of(character).y;
    }
    std::uint32_t GetCheeseStart(const SlotCharacter& character) const override { return Of(character).cheeseStart; }
    void SetCheeseStart(SlotCharacter& character, std::uint32_t time) override { Of(character).cheeseStart = time; }
    std::uint32_t GetFrameTime(const SlotCharacter& character) const override { return Of(character).frameTime; }
    void SetFrameTime(SlotCharacter& character, std::uint32_t time) override { Of(character).frameTime = time; }

    CheeseState GetCheeseState() const override { return cheese; }
    SlotCharacter* GetCheeseCarrier() const override { return carrier; }
    void GetCheeseCell(std::uint32_t& column, std::uint32_t& row) const override
    {
        column = cheeseColumn;
        row = cheeseRow;
    }
    void PlaceCheese(std::uint32_t column, std::uint32_t row) override
    {
        cheese = CheeseState::Lying;
        cheeseColumn = column;
        cheeseRow = row;
    }
    void GiveCheese(SlotCharacter& character) override
    {
        cheese = CheeseState::Carried;
        carrier = &character;
    }
    // Counts the claim and leaves state and carrier alone; a test that wants the cheese to change
    // hands calls GiveCheese.
    void ClaimCheese(SlotCharacter&) override { ++cheeseClaims; }
    void UpdateCheese() override { ++cheeseUpdates; }
    void RemoveCheese() override
    {
        cheese = CheeseState::None;
        carrier = nullptr;
    }

    std::unique_ptr<GameObject3D> MakePowerUp(std::uint16_t classId) override
    {
        auto item = std::make_unique<GameObject3D>();
        // The requested class is kept in the item's kind, where a test can read back what was
        // asked for.
        item->kind = classId;
        return item;
    }
    // Creation adds one and deletion takes one away, so 0 after a level means that the calls were
    // balanced.
    void CreatePowerUpTemplate() override { ++templates; }
    void DeletePowerUpTemplate() override { --templates; }

    // Searches by address. A character that was deleted or never came from this cast throws, so a
    // wrong pointer ends the test with a message instead of changing another record.
    Actor& Of(const SlotCharacter& character)
    {
        for (auto& actor : actors)
            if (actor.character.get() == &character)
                return actor;
        throw std::logic_error("not a character of the cast");
    }
    // Shares the search above; casting away const is harmless here because the search changes
    // nothing and the result is const again.
    const Actor& Of(const SlotCharacter& character) const { return const_cast<FakeLevelCast*>(this)->Of(character); }

    std::vector<Actor> actors;
    std::uint32_t shot = 0;
    double heading = 0.0;
    std::uint32_t reused = 0;
    CheeseState cheese = CheeseState::None;
    SlotCharacter* carrier = nullptr;
    std::uint32_t cheeseColumn = 0;
    std::uint32_t cheeseRow = 0;
    std::uint32_t cheeseClaims = 0;
    std::uint32_t cheeseUpdates = 0;
    int templates = 0;
};

} // namespace game::test
