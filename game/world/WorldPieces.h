#pragma once

#include "game/maze/LevelPieces.h"
#include "game/world/Tile.h"

#include <array>
#include <functional>
#include <memory>

namespace game {
class MazeFloor;
}

namespace game {

class Maze;

// The level's pieces as the game world's objects: loading a maze makes real tiles (taken from the
// tile pool first) in the cell grid, real wall and portal pieces in the wall grids, and records
// the power-up places; sounds go to the engine's sound manager.
class WorldPieces : public LevelPieces {
public:
    explicit WorldPieces(const Maze& maze);
    // The tiles go back to the tile pool.
    ~WorldPieces() override;

    void PrepareTile(std::size_t cell, const char* modelFile) override;
    void SetTileKind(std::size_t cell, std::uint8_t kind) override;
    bool PlacePowerUp(std::size_t cell, std::uint16_t classId) override;
    bool PlaceWall(WallGrid grid, std::size_t cell, std::uint16_t kind, std::uint8_t portal) override;
    void ClearWall(WallGrid grid, std::size_t cell) override;
    CellPieces GetCell(std::size_t cell) const override;
    void EnsureSounds(std::span<const SoundFile> group) override { RegisterSoundGroup(group); }
    void ShowProgress() override
    {
        if (progress)
            progress();
    }
    // Deletes every wall piece, every item and the floor node, deactivates the tiles and gives
    // them back to the pool.
    void Clear() override;
    void BuildFloor() override;
    // The wall template, the tiles, the wall pieces and the power-ups of the cells; the maze's
    // theme becomes the current one.
    void BuildCells(LevelCast& cast) override;
    // The wall pieces (deleting those whose BREAK ended) and the tiles.
    void UpdateCells() override;
    bool HasTile(std::size_t cell) const override { return TileAt(cell) != nullptr; }
    std::uint32_t GetTileColour(std::size_t cell) const override;
    void SetTileColour(std::size_t cell, std::uint32_t colour) override;

    // The class of the power-up laid on the cell by the maze, 0 for none.
    std::uint16_t PowerUpAt(std::size_t cell) const { return cell < kMaxCells ? powerUps_[cell] : 0; }
    Tile* TileAt(std::size_t cell) const { return cell < kMaxCells ? tiles_[cell].get() : nullptr; }

    std::function<void()> progress;

private:
    // The cell grid takes the maze's size before a cell is addressed.
    bool SyncSize();

    const Maze& maze_;
    std::array<std::unique_ptr<Tile>, kMaxCells> tiles_;
    std::array<std::uint16_t, kMaxCells> powerUps_ {};
    std::unique_ptr<MazeFloor> floor_;
};

} // namespace game
