#pragma once

#include "engine/core/Named.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Texture;
class XWordReader;

// A UV animation read from a text file of the art folder: a list of rectangles inside a texture
// (one per step) and up to 15 textures, each shown for a number of steps. Shared by every
// controller that plays it.
class AnimUV : public Named {
public:
    static constexpr std::size_t kMaxFrames = 15;
    static constexpr std::size_t kMaxTextureName = 127;
    // More steps than any animation needs; a file that claims more is refused.
    static constexpr std::int32_t kMaxSteps = 65536;
    static constexpr const char* kKeyword = "ANIMUV";
    static constexpr const char* kCannotOpen = "Error: cant open AnimUV file %s";
    static constexpr const char* kNotAnimUV = "Error: File is not an AnimUV format '%s' ";

    struct Rect {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
    };

    AnimUV() = default;
    // Reads ArtFolder + name. A file that cannot be opened, does not begin with the keyword, or
    // whose counts do not fit (no steps, 0 or more than 15 frames, frames that last fewer steps in
    // all than the animation has) shows its fatal box and leaves the animation empty.
    explicit AnimUV(const char* name);

    // Reads an animation from its words; false, with the format's fatal box, when refused.
    bool Parse(XWordReader& words);
    // Every frame texture's key colour.
    void SetKeyColor(std::uint32_t colour);

    std::int32_t StepCount() const { return static_cast<std::int32_t>(steps_.size()); }
    std::int32_t FrameCount() const { return static_cast<std::int32_t>(frameEnd_.size()); }
    const Rect& Step(std::int32_t i) const { return steps_[static_cast<std::size_t>(i)]; }
    // The last step that shows frame i.
    std::int32_t FrameEnd(std::int32_t i) const { return frameEnd_[static_cast<std::size_t>(i)]; }
    Texture* FrameTexture(std::int32_t i) const { return textures_[static_cast<std::size_t>(i)]; }
    const std::string& FrameName(std::int32_t i) const { return frameNames_[static_cast<std::size_t>(i)]; }

private:
    bool Refuse();

    std::vector<Rect> steps_;
    std::vector<std::string> frameNames_;
    std::vector<Texture*> textures_;
    std::vector<std::int32_t> frameEnd_;
};

} // namespace engine
