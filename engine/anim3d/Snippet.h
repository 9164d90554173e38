#pragma once

#include "engine/core/Named.h"

#include <cstdint>
#include <vector>

namespace engine {

// One key of a snippet: at this whole frame, the transition at this index of the table may hand
// over.
struct TransitionKey {
    std::uint16_t frame = 0;
    std::uint16_t transition = 0;
};

// How a snippet plays past its last frame; any other value plays as kNone.
enum class LoopMode : std::uint32_t {
    kNone = 0,
    kLoop = 1,
    kPingPong = 2,
};

// A named span of frames of a character's animation timeline, with its loop mode and the keys
// at which transitions may start.
class Snippet : public Named {
public:
    static constexpr ClassId kClassId = 0x2071;
    static constexpr const char* kRecordTag = "Snippet";
    // Closes a key list in the binary form, and ends the walk of a list at a frame word.
    static constexpr std::uint16_t kEndOfKeys = 0xFFFF;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // The snippet block: START, STOP, LOOPMODE and a TRANSITIONS list of FRAME/TRANSITION pairs,
    // in any order up to "}". Mistakes are reported as syntax errors and reading goes on.
    void ParseText(File& file) override;
    // Name, tag, START, STOP, loop mode, word count and key words. A wrong tag, a key list that
    // does not end in kEndOfKeys or a word count that cannot hold pairs sets kErrorWrongRecord
    // on the file, so that the caller stops reading.
    void Load(BinaryFile& file) override;
    void Save(BinaryFile& file) override;

    void CopyFrom(const Snippet& other);

    // The number of 16-bit words of the stored key list, its closing word included.
    std::uint16_t KeyWordCount() const;

    float start = 0.0f;
    float stop = 0.0f;
    std::vector<TransitionKey> keys;
    LoopMode loopMode = LoopMode::kNone;
};

} // namespace engine
