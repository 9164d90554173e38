#pragma once

#include "engine/core/Resource.h"
#include "game/files/FixedText.h"
#include "game/files/MazeBody.h"
#include "game/maze/LevelLook.h"
#include "game/maze/LevelPieces.h"
#include "game/maze/MazeClock.h"
#include "game/maze/MazePlayers.h"
#include "game/maze/MazeRules.h"
#include "game/object3d/PlayerColours.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class LevelCast;

// The goal kind of a goal word, each bit tested on its own: time 0x1000, share 0x2000, both 0x4000
// or time and share together (a source's "BOTH" is 0x3000, the lobby's 0x7000), cheese 0x8000.
struct GoalKind {
    bool time = false;
    bool share = false;
    bool both = false;
    bool cheese = false;
};
GoalKind DecodeGoal(std::uint32_t goalFlags);

// A player's share of the maze in whole percent, halves rounded up: 32 of 256 tiles is 13. A maze
// without cells gives 0. Every share the game shows is rounded this way; who wins is decided on
// the tile counts themselves.
std::int32_t SharePercent(std::uint32_t score, std::uint32_t cellCount);

// The game session object: the maze being played, in parts that each own one concern (the rules
// and goal, the clock, the players and their scores, the level's look), and, through the level's
// pieces, the grids of tiles and wall pieces. The maze files are read into it and written from it.
class Maze : public engine::Resource {
public:
    // The session answers the class id of the engine's 3D element.
    static constexpr engine::ClassId kClassId = 0x2107;
    static constexpr std::size_t kMaxSlots = MazePlayers::kMaxSlots;
    static constexpr std::size_t kMaxCells = LevelPieces::kMaxCells;
    static constexpr std::size_t kDescriptionField = LevelLook::kDescriptionField;
    static constexpr std::size_t kFileNameField = LevelLook::kFileNameField;
    // Slot index that means "nobody" and the forced colour that means none.
    static constexpr std::uint8_t kNoSlot = MazePlayers::kNoSlot;
    static constexpr std::uint8_t kNoForcedColour = MazePlayers::kNoForcedColour;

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

    // The level build's numbers.
    static constexpr std::uint32_t kAmbientGrey = 0xA0A0A0A0;
    static constexpr std::uint32_t kRailPulseFrames = 20;
    static constexpr std::uint32_t kEffectLifeMs = 500;
    static constexpr std::uint32_t kMarkerLifeMs = 10000;
    static constexpr std::uint32_t kSpinSteps = 3;
    static constexpr int kAmbientStep = 10;
    static constexpr int kAmbientMax = 200;
    // Virtual joystick buttons: 4 and 5 held turn the camera, 6 pressed takes the next shot.
    static constexpr std::uint32_t kTurnLeftButton = 4;
    static constexpr std::uint32_t kTurnRightButton = 5;
    static constexpr std::uint32_t kShotButton = 6;
    static constexpr const char* kCameraSound = "CAMERA";
    static constexpr const char* kRailName = "Rail";
    static constexpr const char* kMarkerName = "Marker";
    static constexpr const char* kMarkerModel = "Marker.x";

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
    void SetTimeLimit(std::uint32_t seconds) { rules.timeLimit = seconds; }
    void ClearScores();
    void RemovePlayerSlot(std::size_t index);
    void AssignColoursAndNames();
    std::uint8_t GetColourOwner(std::uint8_t colour) const { return players.colourOwner.at(colour); }

    // The characters, camera, cheese and power-ups of the level; the build, update and teardown
    // need one.
    void SetCast(LevelCast* cast) { cast_ = cast; }
    LevelCast* Cast() const { return cast_; }

    // Level build and teardown. Prepare loads the maze and chooses the camera shot and the rail;
    // Activate builds the level; Teardown deletes what the build made, whatever step it reached,
    // so building again or tearing down a half-built level leaves nothing behind.
    void Prepare();
    void Activate() override;
    void Teardown();
    void CreateLights();
    void AimLights();
    // Transient effects at a cell, deleted by the update when they are over.
    void SpawnPortalFlash(std::uint32_t column, std::uint32_t row);
    void SpawnZapFlash(std::uint32_t column, std::uint32_t row);
    void SpawnGroundFlash(std::uint32_t column, std::uint32_t row);
    // Each effect's frame; the ones that are over are deleted.
    void UpdateEffects();
    // The goal thresholds of the maze's share: tilesNeeded and nearThreshold.
    void ComputeThresholds();

    // One frame of the running maze; nothing while the session's error word is set.
    void Update();

    // Goal rules and the time limit.
    void StartClock();
    // Seconds left; 0 once the time is up; 1 for a goal without a time limit.
    std::uint32_t UpdateTimeLeft();
    // A character claimed the tile of the cell in the colour.
    void ColourTile(std::size_t cell, std::uint32_t colour);
    std::uint8_t UpdateLeader();
    // The winning slot 0-7; 8 when the time ran out without a single leader; -1 while undecided.
    std::int32_t CheckGameOver(bool final);
    std::int32_t CheckShareGoal();
    void MuteAllCharacters();
    void SetVoiceForLocalPlayers();

    // The effects of power-ups on the other players.
    void SetForcedColour(const SlotCharacter& character);
    void ClearForcedColour();
    void FreezeOthers(const SlotCharacter* owner);
    void UnfreezeOthers(const SlotCharacter* owner);
    void CurseOthersCameras(const SlotCharacter* owner);
    void EndCameraCurses(const SlotCharacter* keep);
    // The character of the slot, null when the slot is not used or has none.
    SlotCharacter* CharacterOf(std::size_t slot) const;
    // Calls fn(slot index, character) for each used slot that has a character, in slot order.
    template <typename Fn> void ForEachCharacter(Fn fn) const
    {
        for (std::uint32_t i = 0; i < players.playerCount && i < kMaxSlots; ++i)
            if (SlotCharacter* character = players.slots[i].character)
                fn(i, *character);
    }

    // Settings of the file apply outside network play; names outside every multiplayer mode.
    bool SettingsApply() const { return (rules.goalFlags & kNetworkModes) == 0; }
    bool NamesApply() const { return (rules.goalFlags & kMultiplayerModes) == 0; }

    // The game world replaces the grid records with its own pieces.
    void SetPieces(std::unique_ptr<LevelPieces> pieces) { pieces_ = std::move(pieces); }
    LevelPieces& Pieces() { return *pieces_; }
    const LevelPieces& Pieces() const { return *pieces_; }

    std::string_view GetDescriptionText() const { return look.description.data(); }
    std::string_view GetThemeFile() const { return look.themeFile.data(); }
    std::string_view GetMovieFile() const { return look.movieFile.data(); }
    void SetDescriptionText(std::string_view text);
    void SetThemeFile(std::string_view name);
    void SetMovieFile(std::string_view name);

    // The parts of the session, each owning one concern's data.
    MazeRules rules;
    MazeClock clock;
    MazePlayers players;
    LevelLook look;

private:
    // The characters of the slots: taken or made for each used slot without one, then given
    // their colours and names and brought into the level.
    void BuildCharacters();
    void UpdateCharacters();
    void UpdateCheeseHolder(std::size_t slot, SlotCharacter& character);
    void UpdateMarker();
    void HandleKeys();
    void UpdateRailGlow();
    // Fades the rail to the leader's colour, the neutral colour while nobody leads.
    void FadeRailToLeader();
    void SpawnEffect(std::uint32_t column, std::uint32_t row, const struct EffectLook& look);
    void DeleteSlotCharacters();
    // Every character but the owner gets its flags changed.
    void ChangeOthersFlags(const SlotCharacter* owner, std::uint32_t (*change)(std::uint32_t));

    // One wall token of the source ("kind.portal") placed in a grid.
    void PlaceSourceWall(WallGrid grid, std::size_t cell, const std::string& token);

    std::unique_ptr<LevelPieces> pieces_;
    LevelCast* cast_ = nullptr;
    bool markerStarted_ = false;
};

// The rail's model for a maze width of 8, 12 or 16; null for any other width.
const char* RailModelFor(std::uint32_t width);
// Where the rail stands, the same along x and y: over the middle of the maze's tiles, around which
// its model is centred.
float RailPosition(std::uint32_t width);

} // namespace game
