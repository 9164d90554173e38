#pragma once

#include "engine/core/Named.h"
#include "engine/core/kaListNamedSL.h"

#include <cstdint>
#include <string_view>

namespace engine {

class Frame2D;

// A named list of frames played in order, one tick per draw of the owning object, with a loop
// count: -1 repeats for ever, 0 stands on its frame, n plays n passes.
class Anim2D : public Named {
public:
    static constexpr ClassId kClassId = 0x2050;
    static constexpr const char* kFirstFrame = "0";
    static constexpr const char* kFrameWord = "FRAME";
    static constexpr const char* kMovieWord = "MOVIE";

    Anim2D() = default;
    Anim2D(const char* name, std::int32_t loopCount);

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // Name, loop count on the same line, then a "{" block of "FRAME" lines up to "}"; any other
    // word after a frame line is followed by that frame's script block (the first one only).
    void ParseText(File& file) override;
    // The name; loop count, loops left and ticks left (4 bytes each); the frames; the current
    // frame as a named reference into them.
    void Load(BinaryFile& file) override;
    void Save(BinaryFile& file) override;

    void AppendFrame(Frame2D* frame);
    // Makes the named frame current with its full time; null when there is no such frame.
    Frame2D* SetFrame(std::string_view name);
    Frame2D* Restart();
    // One tick; true while the animation runs. Scripts of its frames that stopped before their
    // end take one step first; a frame whose time has run out starts its script, once for each
    // time the frame is shown, before the step to the next frame.
    bool Advance();
    // Steps to the next frame, wrapping at the end of a pass as the loop count asks.
    bool NextFrame();
    void BindImages(const kaListNamedSL& images);

    const kaListNamedSL& Frames() const { return frames_; }
    Frame2D* CurrentFrame() const { return current_; }

    std::uint32_t frameCount = 0;
    std::int32_t loopCount = 0;
    std::int32_t loopsLeft = 0;
    std::int32_t ticksLeft = 0;

private:
    void Show(Frame2D* frame);

    kaListNamedSL frames_ { true };
    Frame2D* current_ = nullptr;
};

} // namespace engine
