#include "video/strategy/StrategyManager.h"

#include "platform/WinError.h"
#include "video/api/ProductKey.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <string>
#include <vector>

namespace video {

namespace {

using platform::RegistryRoot;

std::string StrategyKey()
{
    return std::string(kProductKey) + StrategyManager::kStrategySubkey;
}

// The span the filter takes, in ms, is clamped to at least kSpanFloorBase plus kSpanFloorPerLevel
// for each strategy level (a level that skips more is allowed a shorter span), and to at most
// kSpanCeiling.
constexpr std::int64_t kSpanFloorBase = 800;
constexpr std::int64_t kSpanFloorPerLevel = 67;
constexpr std::int64_t kSpanCeiling = 1200;
// Weight of the audio queue level against the span in stage 1.
constexpr std::int64_t kQueueLevelWeight = 79;
// Each step an integrator leaks 1/32 of itself.
constexpr int kIntegratorLeakShift = 5;
// Stage 1's integrator (scaled back) above this: playback is falling behind.
constexpr std::int32_t kFallingBehind = 16;
// Stage 2's integrator (scaled back) above this: playback is steady enough to try a better level;
// one within a level of the best reached must be steadier still.
constexpr std::int32_t kSteady = 45;
constexpr std::int32_t kSteadyNearBest = 90;
// Stage 1 restarts from these: at construction and after a speed change, and after a step worse.
constexpr std::int32_t kStage1Start = -700;
constexpr std::int32_t kStage1AfterWorse = -67;

// The filters compute in 32-bit signed arithmetic that wraps; done in 64 bits and cut back so
// that an extreme queue level cannot overflow into undefined behaviour.
std::int32_t Wrap(std::int64_t value)
{
    return static_cast<std::int32_t>(value);
}

} // namespace

StrategyManager::StrategyManager(platform::RegistryStore& registry, DebuggerText& debugger)
    : registry_(registry)
    , debugger_(debugger)
{
    ResetFilters();
    const int general = ReadSavedLevel(kGenericValue, kStartLevel);
    savedGeneral_ = static_cast<std::uint8_t>(general);
    savedSmall_ = static_cast<std::uint8_t>(ReadSavedLevel(kSmallValue, general));
}

StrategyManager::~StrategyManager()
{
    magic_ = 0;
}

int StrategyManager::ReadSavedLevel(const char* name, int fallback) const
{
    platform::RegistryType type {};
    std::vector<std::uint8_t> data;
    if (registry_.ReadRaw(RegistryRoot::LocalMachine, StrategyKey(), name, type, data) != platform::winerror::kSuccess
        || type != platform::RegistryType::Binary || data.size() != 1)
        return fallback;
    return std::min<int>(data[0], kHighestSavedLevel);
}

void StrategyManager::Filter(int queueLevel)
{
    if (magic_.load() != kMagic) {
        debugger_.Write(kBadManagerText);
        return;
    }
    std::int32_t span = span_.exchange(kNoSpan);
    if (span == kNoSpan)
        span = lastSpan_;
    else
        lastSpan_ = span;
    const std::int64_t floor = kSpanFloorPerLevel * Level() + kSpanFloorBase;
    const std::int64_t b = std::min(std::max(std::int64_t { span }, floor), kSpanCeiling);
    const std::int64_t q = queueLevel;

    std::lock_guard lock(filterMutex_);
    FilterStage& s1 = stage1_;
    const std::int32_t p1 = s1.output;
    s1.output = Wrap(s1.bias + b + s1.output - kQueueLevelWeight * q - (s1.integrator >> s1.shift) - (b >> 2));
    s1.integrator = Wrap(std::int64_t { s1.integrator } - (s1.integrator >> kIntegratorLeakShift) - p1 + s1.output);
    s1.previousOutput = p1;

    FilterStage& s2 = stage2_;
    const std::int32_t p2 = s2.output;
    s2.output
        = Wrap(std::int64_t { s2.bias } + s2.output - (s2.integrator >> s2.shift) - (s1.output >> (s1.shift + 1)));
    s2.integrator = Wrap(std::int64_t { s2.integrator } - (s2.integrator >> kIntegratorLeakShift) - p2 + s2.output);
    s2.previousOutput = p2;
}

void StrategyManager::Adjust()
{
    std::unique_lock lock(filterMutex_);
    if ((stage1_.integrator >> (stage1_.shift + 1)) > kFallingBehind) {
        if (hold_)
            return;
        ResetLocked(Stage::One, kStage1AfterWorse);
        ResetLocked(Stage::Two, 0);
        lock.unlock();
        Worse();
        return;
    }
    const std::int32_t steadiness = stage2_.integrator >> (stage2_.shift + 1);
    if (steadiness <= kSteady)
        return;
    const int level = Level();
    if (level <= best_ + 1 && steadiness <= kSteadyNearBest)
        return;
    ResetLocked(Stage::One, 0);
    ResetLocked(Stage::Two, 0);
    lock.unlock();
    if (level > best_) {
        BetterAndReport();
        return;
    }
    // Already at the best level reached: try one better than that.
    best_ = (*table_)[best_].better;
    SetLevel(best_);
}

void StrategyManager::SetLevel(int level)
{
    assert(level >= 0 && level < kStrategyLevelCount);
    const StrategyLevel& row = (*table_)[level];
    level_ = level;
    bSkipStartBit_ = row.bSkipStartBit;
    bSkipMask_ = row.bSkipMask;
    if (level < best_)
        best_ = level;
}

void StrategyManager::Better()
{
    SetLevel((*table_)[Level()].better);
    lastImproved_ = Level();
}

void StrategyManager::Worse()
{
    if (lastImproved_ > best_)
        best_ = lastImproved_;
    SetLevel((*table_)[Level()].worse);
}

void StrategyManager::BetterAndReport()
{
    Better();
    debugger_.Write(kImprovingText);
}

void StrategyManager::PickLevelForSpeed(int newSpeed, int oldSpeed)
{
    const int present = Level();
    const std::int64_t wanted = std::int64_t { newSpeed } * (*table_)[present].cost / oldSpeed;
    int pick = 0;
    if (wanted > (*table_)[0].cost) {
        std::int64_t nearest = -1;
        for (int level = 0; level < kStrategyLevelCount; ++level) {
            const std::int64_t distance = std::llabs(wanted - (*table_)[level].cost);
            if (nearest < 0 || distance < nearest) {
                nearest = distance;
                pick = level;
            }
        }
    }
    if (present <= kSkipBLevel && pick > kSkipBLevel)
        pick = kSkipBLevel;
    SetLevel(pick);
}

void StrategyManager::LoadLevel(int width)
{
    const int saved = SavedLevel(width);
    SetLevel(saved);
    best_ = saved;
}

void StrategyManager::SaveLevel(int width)
{
    const auto level = static_cast<std::uint8_t>(Level());
    if (width == kSmallWidth)
        savedSmall_ = level;
    else
        savedGeneral_ = level;
}

void StrategyManager::Save()
{
    if (noSave_)
        return;
    const std::string key = StrategyKey();
    // A store that cannot be written only loses the remembered levels; playback is unaffected.
    (void)registry_.WriteBinary(RegistryRoot::LocalMachine, key, kGenericValueWritten, { savedGeneral_ });
    (void)registry_.WriteBinary(RegistryRoot::LocalMachine, key, kSmallValue, { savedSmall_ });
}

void StrategyManager::ResetLocked(Stage stage, std::int32_t value)
{
    FilterStage& s = StageOf(stage);
    const std::int32_t scaled = Wrap(std::int64_t { value } * (std::int64_t { 1 } << (s.shift + 1)));
    s.previousOutput = scaled;
    s.integrator = scaled;
    s.output = scaled;
}

void StrategyManager::ResetFilter(Stage stage, std::int32_t value)
{
    std::lock_guard lock(filterMutex_);
    ResetLocked(stage, value);
}

void StrategyManager::ResetFilters()
{
    std::lock_guard lock(filterMutex_);
    ResetLocked(Stage::One, kStage1Start);
    ResetLocked(Stage::Two, 0);
}

void StrategyManager::RecordSpan(std::int32_t spanMs)
{
    std::int32_t current = span_.load();
    while (spanMs < current && !span_.compare_exchange_weak(current, spanMs)) { }
}

const char* StrategyManager::LevelName(int level) const
{
    if (level < 0 || level >= kStrategyLevelCount)
        return kUnknownStrategyName;
    return (*table_)[level].name;
}

StrategyManager::FilterStage StrategyManager::StageState(Stage stage) const
{
    std::lock_guard lock(filterMutex_);
    return stage == Stage::One ? stage1_ : stage2_;
}

} // namespace video
