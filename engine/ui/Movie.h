#pragma once

#include "engine/core/Recipient.h"

#include <cstdint>

namespace engine {

// The engine's movie object: a movie file of the movies folder with an attribute word and a
// zoom, which the engine keeps and stores but does not interpret. This base plays nothing; the
// MPEG movie derived from it does the playing.
class Movie : public Recipient {
public:
    static constexpr ClassId kClassId = 0x2055;
    static constexpr std::uint32_t kDefaultAttributes = 0x3;
    static constexpr std::uint32_t kDefaultZoom = 1;

    Movie() = default;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // One token, the file name.
    void ParseText(File& file) override;
    // The attributes, then the zoom (4 bytes each); the file name is not stored.
    void Load(BinaryFile& file) override;
    void Save(BinaryFile& file) override;

    // Plays the movie and answers a status; the base has nothing to play and answers 0.
    virtual std::uint32_t Play();

    std::uint32_t attributes = kDefaultAttributes;
    std::uint32_t zoom = kDefaultZoom;
};

} // namespace engine
