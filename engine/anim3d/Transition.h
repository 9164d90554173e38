#pragma once

#include "engine/core/Named.h"

#include <array>
#include <cstdint>
#include <string>

namespace engine {

// The words of a transition's TARGET1 to TARGET4 fields, in code order.
enum class TargetCode : std::uint32_t {
    kBlank = 0,
    kAny = 1, // "*": the transition fires by itself at its key frame
    kUp = 2,
    kDown = 3,
    kLeft = 4,
    kRight = 5,
    kNorth = 6,
    kSouth = 7,
    kEast = 8,
    kWest = 9,
    kUnknown = 255, // a word that matched no code
};

// A span of frames that leads from one snippet into another, entered at the target's entry frame.
class Transition : public Named {
public:
    static constexpr ClassId kClassId = 0x2072;
    static constexpr std::size_t kTargetCount = 4;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // The transition block: START, STOP, TARGETSNIPPET, ENTRYFRAME, TARGET1 to TARGET4, in any
    // order up to "}".
    void ParseText(File& file) override;
    // Name, START, STOP, target snippet (32 bytes), entry frame, four target codes: 92 bytes.
    void Load(BinaryFile& file) override;
    void Save(BinaryFile& file) override;

    void CopyFrom(const Transition& other);

    float start = 0.0f;
    float stop = 0.0f;
    std::string targetSnippet;
    float entryFrame = 0.0f;
    std::array<TargetCode, kTargetCount> target {};
};

} // namespace engine
