#pragma once

#include "video/index/FrameIndex.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class MessageBox;
class ProgressDialog;
} // namespace platform

namespace video {

class IndexHooks;
class SeekPorts;

// What a stream's seeks share: its frame index (null for none), the hooks that connect the index
// to the video parser, the player's parts, and how to tell the user.
struct SeekSession {
    std::unique_ptr<FrameIndex>& index;
    IndexHooks& hooks;
    SeekPorts& ports;
    std::string moviePath;
    platform::ProgressDialog* dialog = nullptr; // null: the index is extended without a dialog
    platform::MessageBox* messageBox = nullptr;
    // Bytes from the end of the source within which an index build runs on to the end.
    std::uint64_t runToEndBytes = 512'001;
};

// Picture-exact seeking with the frame index: decodes silently only the pictures needed to rebuild
// the target, reusing pictures still held, and extends the index by decoding forward when it does
// not reach the target yet.
class ExactSeek {
public:
    explicit ExactSeek(SeekSession& session)
        : session_(session)
    {
    }

    // Positions the stream so that the next decoded picture shows `target`. Answers 0, 0x000F010F
    // when a complete index ends before the target (the last picture is shown), 0x800F0108
    // without a usable index, or 0 with exact seeking switched off after a cancel or a failed
    // build (the caller then seeks approximately).
    [[nodiscard]] std::int32_t Run(std::int32_t target);
    // Decodes the plan's entries from `first` on silently and positions at its last entry.
    void Replay(const std::vector<ReadPlanItem>& plan, std::size_t first);
    // Rebuilds the target from pictures still held where it can; false when nothing useful is held.
    bool ReuseBuffers(std::int32_t target, const std::vector<ReadPlanItem>& plan);
    // Moves the stream to a plan entry and numbers from it.
    void Reposition(const ReadPlanItem& entry);
    // After an approximate seek, held pictures no longer match the numbers the index gives them.
    void ForgetCachedPictures() { reuseAllowed_ = false; }
    // The index was bound to another aggregate sub-file: it is read on the next exact seek.
    void ReloadAggregate() { aggregateLoaded_ = false; }
    std::int32_t LastTarget() const { return lastTarget_; }

private:
    // Decodes forward with the index recording until it reaches the target (or the end).
    [[nodiscard]] std::int32_t Extend(std::int32_t target, std::int32_t last);
    void DropIndex();

    SeekSession& session_;
    bool reuseAllowed_ = true;
    bool aggregateLoaded_ = false;
    std::int32_t lastTarget_ = -1;
};

// Pictures in the index's first sequence, the one a built index holds.
std::int32_t IndexedPictures(const FrameIndex& index);
// Whether the index is present and will change no more.
bool IndexComplete(const FrameIndex& index);

} // namespace video
