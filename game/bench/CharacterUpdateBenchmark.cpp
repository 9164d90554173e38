// One frame of the characters on a 16 x 16 maze: eight characters running through a maze with
// walls, each through its state, its motion step with the wall and border corrections and the
// bumps between them, and the tile it claims.

#include "engine/core/FrameClock.h"
#include "engine/testing/TestPlatform.h"
#include "game/actors/Character.h"
#include "game/files/WallKinds.h"
#include "game/maze/GameSession.h"
#include "game/testing/CharacterTestSupport.h"
#include "game/world/CellGrid.h"
#include "game/world/Tile.h"
#include "game/world/Wall.h"

#include <array>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr std::uint32_t kMazeSide = 16;
constexpr std::uint32_t kCharacters = 8;
// A character turns to its next direction after this many frames.
constexpr int kFramesPerDirection = 24;

void CharacterFrame(benchmark::State& state)
{
    engine::test::TestPlatform env;
    env.folder.Write("ART/Hero.met", game::test::HeroCharacterText());
    game::CellGrid& grid = game::TheCellGrid;
    grid.SetSize(kMazeSide, kMazeSide);
    game::Maze& maze = game::GameSession();
    maze.rules.width = maze.rules.height = kMazeSide;
    maze.rules.cellCount = kMazeSide * kMazeSide;
    maze.SetPieces(std::make_unique<game::test::CellGridPieces>());
    // The grid is given bare addresses into this array, so the array must outlive the grid's use
    // of it; grid.Clear at the end runs before it is freed.
    auto tiles = std::make_unique<std::array<game::Tile, kMazeSide * kMazeSide>>();
    for (std::uint32_t i = 0; i < kMazeSide * kMazeSide; ++i)
        grid.SetTile(i, &(*tiles)[i]);
    // Walls go into rows 1, 4, 7, 10 and 13 at the eight even columns, 40 in all, and the odd
    // columns stay open.
    for (std::uint32_t row = 1; row + 1 < kMazeSide; row += 3)
        for (std::uint32_t column = 0; column < kMazeSide; column += 2)
            grid.PlaceWall(column, row, game::CreateWallB(game::kPlainWall), -1);
    std::array<std::unique_ptr<game::Character>, kCharacters> characters;
    maze.players.playerCount = kCharacters;
    for (std::uint32_t i = 0; i < kCharacters; ++i) {
        auto& character = characters[i];
        character = std::make_unique<game::Character>();
        character->SetFileName("Hero.x");
        character->SetDescription((env.folder.Prefix() + "ART/").c_str());
        character->engine::Object3D::Activate();
        character->controller = game::Character::kLocalHuman;
        character->colour = i;
        maze.players.colourOwner[i] = static_cast<std::uint8_t>(i);
        // Both axes step by 20, from 4.5 for character 0 to 144.5 for character 7, so they start
        // spread along the diagonal.
        character->SetPosition(10.0f * (2 * i) + 4.5f, 10.0f * (2 * i) + 4.5f, 0.0f);
        character->UpdateCell();
        character->netDirectionValid = 1;
        character->netDirection = i % 8;
        // A heading is one byte for the full turn, so an octant is 32: direction 3 becomes heading
        // 96, matching netDirection.
        character->SetHeading(static_cast<std::uint8_t>(32 * (i % 8)));
        maze.players.slots[i].character = character.get();
    }
    engine::FrameFactor = 1.0f;
    int frame = 0;
    for (auto _ : state) {
        // The first turn comes on frame 24. Steps of 3 modulo 8 take a character from 0 through 3,
        // 6, 1, 4, 7, 2 and 5, so it runs in all eight directions before repeating after 192
        // frames.
        if (++frame % kFramesPerDirection == 0)
            for (auto& character : characters)
                character->netDirection = (character->netDirection + 3) % 8;
        for (auto& character : characters)
            character->Update();
    }
    // Counted after the timed loop; owner colours of 8 and above are left out, as the characters
    // use 0 to 7.
    std::uint32_t claimed = 0;
    for (const game::Tile& tile : *tiles)
        claimed += tile.GetOwnerColor() < 8;
    state.counters["tiles_claimed"] = claimed;
    // The session and grid are global while the characters and tiles die with this function, so
    // the slots and grid must drop their pointers before it returns.
    maze.players.playerCount = 0;
    for (auto& slot : maze.players.slots)
        slot.character = nullptr;
    grid.Clear();
}
BENCHMARK(CharacterFrame)->Unit(benchmark::kMicrosecond);

} // namespace
