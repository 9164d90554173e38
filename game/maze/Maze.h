#pragma once

#include "engine/core/Resource.h"
#include "game/files/FixedText.h"
#include "game/files/MazeBody.h"
#include "game/maze/LevelPieces.h"
#include "game/maze/PlayerSlot.h"
#include "game/object3d/PlayerColours.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace game {

// The game session object: the maze being played (size, goal, time limit and share, description,
// theme and movie), the players of the session and, through the level's pieces, the grids of tiles
// and wall pieces. The maze files are read into it and written from it.
class Maze : public engine::Resource {
public:
    // The session answers the class id of the engine's 3D element.
    static constexpr engine::ClassId kClassId = 0x2107;
    static constexpr std::size_t kMaxSlots = maze_body::kSlotCount;
    static constexpr std::size_t kMaxCells = LevelPieces::kMaxCells;
    static constexpr std::size_t kDescriptionField = 128;
    static constexpr std::size_t kFileNameField = 13;
    // Slot index that means "nobody" and the forced colour that means none.
    static constexpr std::uint8_t kNoSlot = 8;
    static constexpr std::uint8_t kNoForcedColour = 9;

    // playFlags bits.
    static constexpr std::uint8_t kShot0 = 0x02;
    static constexpr std::uint8_t kShot1 = 0x04;
    static constexpr std::uint8_t kShot2 = 0x08;
    static constexpr std::uint8_t kShot3 = 0x10;
    static constexpr std::uint8_t kMazeOver = 0x20;
    static constexpr std::uint8_t kCameraKeys = 0x40;
    static constexpr std::uint8_t kForcedColour = 0x80;

    // goalFlags: play mode in bits 0-11, goal kind in bits 12-15.
    static constexpr std::uint32_t kSeries = 0x001;
    static constexpr std::uint32_t kSingleTournament = 0x002;
    static constexpr std::uint32_t kNetworkModes = 0x0F0;
    static constexpr std::uint32_t kLocalMultiplayer = 0x100;
    static constexpr std::uint32_t kMultiplayerModes = 0x1F0;
    static constexpr std::uint32_t kGoalTime = 0x1000;
    static constexpr std::uint32_t kGoalShare = 0x2000;
    static constexpr std::uint32_t kGoalBoth = 0x4000;
    static constexpr std::uint32_t kGoalCheese = 0x8000;
    static constexpr std::uint32_t kGoalBits = 0xF000;

    static constexpr const char* kDefaultDescription = "Maze Description";
    static constexpr const char* kDefaultTheme = "Default.zkt";

    // With the pieces kept as grid records until the game world supplies its own.
    Maze();
    ~Maze() override;

    bool IsKindOf(std::uint32_t id) const override;
    engine::ClassId GetClassId() const override;
    // The comma-separated source.
    void ParseText(engine::File& file) override;
    // The binary body. A body that fails a check is refused whole: the file's error word is set and
    // the session keeps what it held.
    void Load(engine::BinaryFile& file) override;
    void Save(engine::BinaryFile& file) override;

    // Finds the maze named by the resource file name in the maze set folders, reads its cache or,
    // when the source is newer (or asciiOnly is set, or there is no cache), its source, writing the
    // cache when it was missing or stale. Errors go to the fatal file error box.
    void LoadMazeFile(bool asciiOnly);

    void SetDefaults();
    void SetWidth(std::uint32_t w);
    void SetHeight(std::uint32_t h);
    void SetTimeLimit(std::uint32_t seconds) { timeLimit = seconds; }
    void ClearScores();
    void RemovePlayerSlot(std::size_t index);
    void AssignColoursAndNames();
    std::uint8_t GetColourOwner(std::uint8_t colour) const { return colourOwner.at(colour); }

    // Settings of the file apply outside network play; names outside every multiplayer mode.
    bool SettingsApply() const { return (goalFlags & kNetworkModes) == 0; }
    bool NamesApply() const { return (goalFlags & kMultiplayerModes) == 0; }

    // The game world replaces the grid records with its own pieces.
    void SetPieces(std::unique_ptr<LevelPieces> pieces) { pieces_ = std::move(pieces); }
    LevelPieces& Pieces() { return *pieces_; }
    const LevelPieces& Pieces() const { return *pieces_; }

    std::string_view GetDescriptionText() const { return description.data(); }
    std::string_view GetThemeFile() const { return themeFile.data(); }
    std::string_view GetMovieFile() const { return movieFile.data(); }
    void SetDescriptionText(std::string_view text);
    void SetThemeFile(std::string_view name);
    void SetMovieFile(std::string_view name);

    std::uint8_t playFlags = 0;
    std::array<PlayerSlot, kMaxSlots> slots {};
    std::uint32_t localSlot = 0;
    std::int32_t winnerSlot = -1;
    std::uint32_t playerCount = 1;
    std::uint32_t startCellCount = 0;
    std::array<char, kDescriptionField> description {};
    std::array<char, kFileNameField> themeFile {};
    std::array<char, kFileNameField> movieFile {};
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t cellCount = 0;
    std::uint32_t goalFlags = 0;
    std::uint32_t timeLimit = 0;
    std::uint32_t secondsLeft = 0;
    std::uint32_t share = 50;
    std::uint32_t tilesNeeded = 0;
    std::uint32_t nearThreshold = 0;
    std::uint32_t cheeseRow = 0;
    std::uint32_t cheeseColumn = 0;
    std::array<float, 3> railGlow {};
    std::uint32_t railPulseFrame = 0;
    float railPulseStep = 0.025f;
    std::uint8_t leaderSlot = kNoSlot;
    std::uint8_t previousLeader = kNoSlot;
    std::array<std::uint8_t, 9> colourOwner {};
    std::uint8_t forcedColour = kNoForcedColour;
    std::uint8_t spinActive = 0;
    double spinStep = 0.0;
    std::uint8_t spinCount = 0;
    std::uint32_t startTime = 0;

private:
    // One wall token of the source ("kind.portal") placed in a grid.
    void PlaceSourceWall(WallGrid grid, std::size_t cell, const std::string& token);

    std::unique_ptr<LevelPieces> pieces_;
};

} // namespace game
