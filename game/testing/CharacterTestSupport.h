#pragma once

#include "engine/core/ErrorBox.h"
#include "engine/core/FrameClock.h"
#include "engine/testing/TestPlatform.h"
#include "game/actors/Character.h"
#include "game/actors/CharacterPowerUp.h"
#include "game/maze/GameSession.h"
#include "game/testing/CellGridPieces.h"
#include "game/world/CellGrid.h"
#include "game/world/Tile.h"
#include "game/world/Wall.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace game::test {

// A character file with every snippet the states play, each `length` frames long (IDLE and RUN
// loop), and one transition from IDLE to RUN over three frames.
inline std::string HeroCharacterText(int length = 4)
{
    const char* const names[]
        = { "IDLE", "IDLE2", "IDLE3", "RUN", "SUPERUN", "STOP", "JUMP", "LEAP", "PUSH", "Push_wall_out", "BREAK",
              "Break_wall", "Break_wall_out", "BUILD", "Build_wall", "Build_wall_out", "Fall", "Slip", "Stick",
              "Power_Up", "Zap_in", "Zap", "Zap_out", "Spew_in", "Spew", "Spew_out", "bomb", "Slippery", "Sticky" };
    std::string text = "CHARACTER HERO\n{\nSNIPPETS\n{\n" + std::to_string(std::size(names)) + "\n";
    int start = 0;
    for (const char* name : names) {
        const std::string n = name;
        const bool loops = n == "IDLE" || n == "RUN" || n == "SUPERUN" || n == "Stick";
        text += "SNIPPET " + n + "\n{\n  START " + std::to_string(start) + " STOP " + std::to_string(start + length - 1)
            + " LOOPMODE " + (loops ? "LOOP" : "NONE") + "\n";
        if (n == "IDLE") {
            text += "  TRANSITIONS\n  {\n";
            for (int f = 0; f < length; ++f)
                text += "    FRAME " + std::to_string(f) + " TRANSITION 0\n";
            text += "  }\n";
        }
        text += "}\n";
        start += length;
    }
    text += "}\nTRANSITIONS\n{\n1\nTRANSITION IDLE_RUN\n{\n  START " + std::to_string(start) + " STOP "
        + std::to_string(start + 2) + " TARGETSNIPPET RUN ENTRYFRAME " + std::to_string(3 * length)
        + "\n  TARGET1 BLANK TARGET2 BLANK TARGET3 BLANK TARGET4 BLANK\n}\n}\n}\n";
    return text;
}

// A power-up that records what its character asks of it.
class FakePowerUp : public CharacterPowerUp {
public:
    FakePowerUp(engine::ClassId classId, std::int32_t kindCode, bool carriedKind)
        : classId_(classId)
        , carriedKind_(carriedKind)
    {
        kind = kindCode;
    }
    engine::ClassId GetClassId() const override { return classId_; }
    void PickUp(Character& owner) override
    {
        ++pickUps;
        this->owner = &owner;
    }
    bool Release() override
    {
        ++releases;
        return letsGo;
    }
    bool Use() override { return usable; }
    void Stop() override { ++stops; }
    void Expire() override { over = true; }
    bool IsOver() const override { return over; }
    bool IsCarriedKind() const override { return carriedKind_; }
    void Merge(CharacterPowerUp&) override { ++merges; }
    void Update() override { ++updates; }

    Character* owner = nullptr;
    int pickUps = 0;
    int releases = 0;
    int stops = 0;
    int merges = 0;
    int updates = 0;
    bool letsGo = true;
    bool usable = true;
    bool over = false;

private:
    engine::ClassId classId_;
    bool carriedKind_;
};

// A maze of side x side cells with plain tiles, which the game session scores claims on, and
// characters that read their snippets from the character file above; the frame factor is 1.
class CharacterTest : public ::testing::Test {
protected:
    explicit CharacterTest(std::uint32_t side = 4)
    {
        env.folder.Write("ART/Hero.met", HeroCharacterText());
        TheCellGrid.SetSize(side, side);
        GameSession().rules.width = GameSession().rules.height = side;
        GameSession().rules.cellCount = side * side;
        GameSession().players.playerCount = 0;
        GameSession().players.colourOwner.fill(Maze::kNoSlot);
        GameSession().SetPieces(std::make_unique<CellGridPieces>());
        for (std::uint32_t i = 0; i < side * side; ++i) {
            tiles[i].SetKind(Tile::kPlain);
            TheCellGrid.SetTile(i, &tiles[i]);
        }
        engine::FrameFactor = 1.0f;
    }
    ~CharacterTest() override { TheCellGrid.Clear(); }

    // A character with the snippets, in the next slot of the session, standing on the cell centre.
    template <typename T = Character> T& Add(std::uint32_t row, std::uint32_t column, std::uint8_t controller = 0)
    {
        return Adopt(std::make_unique<T>(), row, column, controller);
    }
    // The same for a character made elsewhere.
    template <typename T>
    T& Adopt(std::unique_ptr<T> character, std::uint32_t row, std::uint32_t column, std::uint8_t controller = 0)
    {
        character->SetFileName("Hero.x");
        character->SetDescription((env.folder.Prefix() + "ART/").c_str());
        character->engine::Object3D::Activate();
        character->controller = controller;
        character->SetHeroFlags(false);
        character->SetPosition(10.0f * row + 4.5f, 10.0f * column + 4.5f, 0.0f);
        character->UpdateCell();
        character->GoIdle();
        T& added = *character;
        Maze& maze = GameSession();
        maze.players.slots[maze.players.playerCount++].character = character.get();
        characters.push_back(std::move(character));
        return added;
    }
    // Runs the character's frame n times.
    static void Frames(Character& character, int n)
    {
        for (int i = 0; i < n; ++i)
            character.Update();
    }
    Wall* PutWall(bool xWall, std::uint32_t row, std::uint32_t column, std::uint16_t kind, std::uint8_t portal = 0)
    {
        std::unique_ptr<Wall> wall;
        if (xWall)
            wall = CreateWallB(kind);
        else
            wall = CreateWallA(kind);
        wall->portalId = portal;
        Wall* placed = wall.get();
        TheCellGrid.PlaceWall(column, row, std::move(wall), 0);
        return placed;
    }

    engine::test::TestPlatform env;
    std::array<Tile, CellGrid::kMaxCells> tiles;
    std::vector<std::unique_ptr<Character>> characters;
};

// The same maze for characters that leave effects on the cells (portal flashes, power-up blasts):
// the effects' models are not in the test's art folder, so their error boxes are only counted, and
// the effects are deleted with the fixture.
class CharacterEffectsTest : public CharacterTest {
protected:
    explicit CharacterEffectsTest(std::uint32_t side = 4)
        : CharacterTest(side)
    {
        engine::ErrorBox::SetHandler([this](std::uint32_t, std::uint32_t, const std::string&) {
            ++errorBoxes;
            return engine::ErrorBox::kAnswerGoOn;
        });
    }
    ~CharacterEffectsTest() override
    {
        engine::ErrorBox::SetHandler(nullptr);
        GameSession().look.effects.clear();
    }

    int errorBoxes = 0;
};

} // namespace game::test
