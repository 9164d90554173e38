// One frame's thinking of seven computer players on a 16 x 16 maze with walls, where only the far
// corner's tiles are still to claim: each think scores the eight directions from what the player
// sees, its walls and the other players; with planning, each think also plans a fresh route (the
// dearest think there is, as on entering a cell once the re-plan interval has passed).

#include "engine/testing/TestPlatform.h"
#include "game/actors/ComputerPlayer.h"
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

constexpr std::uint32_t kThinkMazeSide = 16;
constexpr std::uint32_t kThinkers = 7;

class ThinkingMaze {
public:
    ThinkingMaze()
    {
        env.folder.Write("ART/Hero.met", game::test::HeroCharacterText());
        game::CellGrid& grid = game::TheCellGrid;
        grid.SetSize(kThinkMazeSide, kThinkMazeSide);
        game::Maze& maze = game::GameSession();
        maze.rules.width = maze.rules.height = kThinkMazeSide;
        maze.rules.cellCount = kThinkMazeSide * kThinkMazeSide;
        for (std::uint32_t i = 0; i < kThinkMazeSide * kThinkMazeSide; ++i) {
            const std::uint32_t row = i / kThinkMazeSide;
            const std::uint32_t column = i % kThinkMazeSide;
            // Claimed by colour 0 but for the far corner's four cells.
            (*tiles)[i].SetOwnerColor(row >= kThinkMazeSide - 2 && column >= kThinkMazeSide - 2 ? 8 : 0);
            grid.SetTile(i, &(*tiles)[i]);
        }
        // Walls across every third row with a gap that moves along, and along every fourth column.
        for (std::uint32_t row = 1; row + 1 < kThinkMazeSide; row += 3)
            for (std::uint32_t column = 0; column < kThinkMazeSide; ++column)
                if (column != (row * 5) % kThinkMazeSide)
                    grid.PlaceWall(column, row, game::CreateWallB(game::kFixedWall), -1);
        for (std::uint32_t column = 3; column + 1 < kThinkMazeSide; column += 4)
            for (std::uint32_t row = 0; row < kThinkMazeSide; row += 2)
                grid.PlaceWall(column, row, game::CreateWallA(game::kFixedWall), 2);
        maze.players.playerCount = kThinkers;
        for (std::uint32_t i = 0; i < kThinkers; ++i) {
            auto& player = players[i];
            player = std::make_unique<game::ComputerPlayer>();
            player->SetFileName("Hero.x");
            player->SetDescription((env.folder.Prefix() + "ART/").c_str());
            player->engine::Object3D::Activate();
            player->controller = 3;
            player->order = static_cast<std::uint8_t>(i);
            player->colour = 0;
            player->SetPosition(10.0f * (2 * i) + 4.5f, 10.0f * (i % 3) + 4.5f, 0.0f);
            player->UpdateCell();
            maze.players.slots[i].character = player.get();
            player->Restart();
            player->SeedRandom(i + 1);
            std::uint8_t heading = 0;
            player->Think(heading);
        }
    }
    ~ThinkingMaze()
    {
        game::Maze& maze = game::GameSession();
        maze.players.playerCount = 0;
        for (auto& slot : maze.players.slots)
            slot.character = nullptr;
        game::TheCellGrid.Clear();
    }

    // Every player thinks once; with planning, each as if it had just entered its cell with its
    // interval over.
    void Frame(bool planning)
    {
        env.clock->Advance(59);
        for (auto& player : players) {
            player->replanRequest = 1;
            if (planning) {
                player->lastCell = player->cellIndex + 1;
                player->planState = game::ComputerPlayer::kWandering;
                player->planTime = env.clock->Milliseconds() - 2 * player->replanInterval;
            }
            std::uint8_t heading = 0;
            player->Think(heading);
        }
    }

    engine::test::TestPlatform env;
    std::unique_ptr<std::array<game::Tile, kThinkMazeSide* kThinkMazeSide>> tiles
        = std::make_unique<std::array<game::Tile, kThinkMazeSide * kThinkMazeSide>>();
    std::array<std::unique_ptr<game::ComputerPlayer>, kThinkers> players;
};

void ThinkOfSevenComputerPlayers(benchmark::State& state)
{
    ThinkingMaze maze;
    const bool planning = state.range(0) != 0;
    for (auto _ : state)
        maze.Frame(planning);
    std::uint32_t following = 0;
    for (const auto& player : maze.players)
        following += player->planState == game::ComputerPlayer::kFollowing;
    state.counters["routes"] = following;
    state.counters["per_think_us"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kThinkers, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ThinkOfSevenComputerPlayers)->ArgName("planning")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
