#pragma once

// A fake player for the seek machinery, and a small two-group index, shared by the seek tests.
#include "video/index/FrameIndex.h"
#include "video/player/PlayerPorts.h"
#include "video/seek/ExactSeek.h"
#include "video/seek/IndexHooks.h"
#include "video/seek/SeekPorts.h"

#include <memory>
#include <set>
#include <string>

namespace video::test {

// Records every reposition and step; holds the pictures a test names.
class RecordingPorts final : public SeekPorts {
public:
    std::uint32_t Options() const override { return options; }
    void SetOptions(std::uint32_t mask, std::uint32_t values) override
    {
        options = (options & ~mask) | (mask & values);
    }
    void ResetInput() override { }
    void RestartAtStart() override { events += "restart "; }
    void ReadAt(std::uint64_t offset, std::uint32_t) override { events += "read@" + std::to_string(offset) + " "; }
    void ResetAfterSeek() override { }
    void NumberNextFromIndex() override { }
    std::uint32_t Step(WorkReport*) override
    {
        events += "step ";
        return failStep ? 0x800F0010 : 0xF0110;
    }
    // A held picture is taken once, as the real pool hands it over.
    bool TakeCachedNewest(std::int32_t frame) override { return cached.erase(frame) > 0; }
    bool TakeCachedPrevious(std::int32_t frame) override { return cached.erase(frame) > 0; }
    bool TakeCachedTarget(std::int32_t frame) override { return cached.erase(frame) > 0; }
    void InvalidateAfter(std::int32_t) override { }
    std::uint64_t SourceSize() const override { return 2000; }
    std::uint64_t SourcePosition() const override { return 0; }
    std::uint32_t StartOffset() const override { return 0; }
    bool HasSystemLayer() const override { return false; }
    std::int32_t FrameCount() override { return 10; }

    std::set<std::int32_t> cached;
    std::string events;
    std::uint32_t options = 0;
    bool failStep = false;
};

// Two groups; display order I0 B1 B2 P3 B4 B5 P6 | B7 B8 I9, stream order by offset:
//   I0@112 P3@200 B1@300 B2@400 P6@500 B4@600 B5@700 | I9@812 B7@900 B8@1000, end code at 1100.
inline void BuildTwoGroups(FrameIndex& index)
{
    index.SetBuilding(true);
    index.OnSequenceHeader(160, 120, 1, 2500, 1000, 20, true);
    static_cast<void>(index.OnGopStart(104));
    static_cast<void>(index.OnGopStart(104));
    index.OnGop(8, 0, 0, 1, 2);
    for (const auto& [type, offset] :
        { std::pair { 1, 112u }, { 2, 200u }, { 3, 300u }, { 3, 400u }, { 2, 500u }, { 3, 600u }, { 3, 700u } })
        index.OnPicture(type, offset, 0);
    static_cast<void>(index.OnGopStart(800));
    static_cast<void>(index.OnGopStart(800));
    index.OnGop(12, 0, 0, 2, 0);
    for (const auto& [type, offset] : { std::pair { 1, 812u }, { 3, 900u }, { 3, 1000u } })
        index.OnPicture(type, offset, 0);
    static_cast<void>(index.OnEndOfSequence(1100));
    index.OnEndOfStream(1104);
    index.SetBuilding(false);
    index.ClearChanged();
}

// The two-group index, a recording player and the seek session over them.
struct SeekRig {
    SeekRig()
        : index(std::make_unique<FrameIndex>())
    {
        BuildTwoGroups(*index);
        hooks.Bind(index.get());
    }
    std::unique_ptr<FrameIndex> index;
    RecordingPorts ports;
    IndexHooks hooks;
    SeekSession session { index, hooks, ports, "movie.mpg" };
};

} // namespace video::test
