#pragma once

#include "platform/registry/RegistryStore.h"
#include "video/audio/StrategyFilter.h"
#include "video/player/DebuggerText.h"
#include "video/strategy/StrategyLevelTables.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace video {

// The adaptive playback strategy: the level of picture skipping in force, stepped better or worse
// by two filters that the audio output feeds and the display decision reads, and remembered in
// the registry per picture width (176-pixel-wide pictures and all others).
//
// Filter runs on the audio completion thread; everything else on the host thread. The filter
// state is guarded by a mutex, the span hand-over and the level are atomic. The owner must detach
// the manager from the audio output (whose detach waits for a running Filter) before destroying it.
class StrategyManager final : public StrategyFilter {
public:
    static constexpr std::uint32_t kMagic = 0xC001BEEF;
    static constexpr std::int32_t kNoSpan = 2'147'483'647;
    static constexpr int kStartLevel = 9;
    static constexpr int kHighestSavedLevel = 17;
    static constexpr int kSkipBLevel = 17;
    static constexpr int kSkipPLevel = 21;
    static constexpr int kSmallWidth = 176;
    // Scale shifts of the two filter stages: their outputs and integrators carry that many
    // fraction bits.
    static constexpr int kStage1Shift = 4;
    static constexpr int kStage2Shift = 6;
    static constexpr const char* kStrategySubkey = "Playback Strategy";
    static constexpr const char* kGenericValue = "generic";
    static constexpr const char* kGenericValueWritten = "Generic";
    static constexpr const char* kSmallValue = "176x112";
    static constexpr const char* kImprovingText = "Improving strategy...\n";
    static constexpr const char* kBadManagerText = "StrategyManager::filter: Bad g_SM!!!\n";

    enum class Stage { One = 1, Two = 2 };

    // Reads the saved levels from the registry; starts at level 0 with the normal table.
    StrategyManager(platform::RegistryStore& registry, DebuggerText& debugger);
    ~StrategyManager() override;
    StrategyManager(const StrategyManager&) = delete;
    StrategyManager& operator=(const StrategyManager&) = delete;

    // Audio thread: the audio queue level after a finished audio buffer.
    void Filter(int queueLevel) override;
    // Host thread, while audio plays: steps the level by the filters' outputs.
    void Adjust();

    void SetLevel(int level);
    void Better();
    void Worse();
    // Better, and the improvement is reported to the debugger.
    void BetterAndReport();
    // After a speed change from oldSpeed to newSpeed (both nonzero): the level whose cost is
    // nearest to the present cost scaled by the speed ratio, never past 17 from 17 or below.
    void PickLevelForSpeed(int newSpeed, int oldSpeed);

    void LoadLevel(int width);
    void SaveLevel(int width);
    // Writes the two saved levels, unless saving is stopped.
    void Save();

    // Sets a stage's previous output, integrator and output to value scaled by the stage's shift.
    void ResetFilter(Stage stage, std::int32_t value);
    // Both stages as after a speed change.
    void ResetFilters();

    // The player's smallest queue span since the filter last took one; keeps the smaller value.
    void RecordSpan(std::int32_t spanMs);

    void UseFastTable(bool fast) { table_ = fast ? &kFastStrategyLevels : &kNormalStrategyLevels; }
    void StopSaving(bool stop) { noSave_ = stop; }
    // While held, Adjust never makes the level worse (set at the end of the stream).
    void SetHold(bool hold) { hold_ = hold; }

    int Level() const { return level_.load(std::memory_order_relaxed); }
    int BestLevel() const { return best_; }
    void SetBestLevel(int best) { best_ = best; }
    std::uint32_t BSkipMask() const { return bSkipMask_; }
    std::uint32_t BSkipStartBit() const { return bSkipStartBit_; }
    // The name of a level in the table in force; "????" outside it.
    const char* LevelName(int level) const;
    int SavedLevel(int width) const { return width == kSmallWidth ? savedSmall_ : savedGeneral_; }

    struct FilterStage {
        std::int32_t bias = 0;
        std::int32_t previousOutput = 0;
        std::int32_t output = 0;
        std::int32_t integrator = 0;
        int shift = 0;
    };
    FilterStage StageState(Stage stage) const;

private:
    FilterStage& StageOf(Stage stage) { return stage == Stage::One ? stage1_ : stage2_; }
    void ResetLocked(Stage stage, std::int32_t value);
    int ReadSavedLevel(const char* name, int fallback) const;

    std::atomic<std::uint32_t> magic_ = kMagic;
    platform::RegistryStore& registry_;
    DebuggerText& debugger_;
    std::atomic<std::int32_t> span_ = kNoSpan;
    std::uint32_t bSkipStartBit_ = 0;
    std::uint32_t bSkipMask_ = 0;
    std::atomic<int> level_ = 0; // read by the filter's clamp
    int best_ = 0;
    int lastImproved_ = 0;
    bool noSave_ = false;
    const StrategyLevelTable* table_ = &kNormalStrategyLevels;
    std::uint8_t savedGeneral_ = 0;
    std::uint8_t savedSmall_ = 0;
    bool hold_ = false;
    mutable std::mutex filterMutex_;
    FilterStage stage1_ { .shift = kStage1Shift };
    FilterStage stage2_ { .shift = kStage2Shift };
    std::int32_t lastSpan_ = 0; // only the filter touches it
};

} // namespace video
