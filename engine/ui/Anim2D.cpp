/*
 * Plays a named sequence of frames, each shown for a number of ticks and able to run a script when
 * its time is up. The frames come from a text definition or a binary file, and Show starts one by
 * setting the tick counter and rearming its script. Advance is the step of the clock: it counts
 * down, runs the script, then lets NextFrame move on or handle the end of a loop.
 */
#include "engine/ui/Anim2D.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/File.h"
#include "engine/core/NamedReference.h"
#include "engine/script/Script.h"
#include "engine/ui/Frame2D.h"

#include <cstdio>
#include <string>

namespace engine {

namespace {

constexpr std::size_t kAnimLineSize = 256;

} // namespace

Anim2D::Anim2D(const char* name, std::int32_t loopCount)
    : Named(name)
    , loopCount(loopCount)
    , loopsLeft(loopCount)
{
}

bool Anim2D::IsKindOf(std::uint32_t id) const
{
    return id == kClassId || Named::IsKindOf(id);
}

ClassId Anim2D::GetClassId() const
{
    return kClassId;
}

void Anim2D::ParseText(File& file)
{
    std::string token;
    file.ReadToken(token, true);
    SetName(token.c_str());
    std::string line;
    file.ReadLine(line, kAnimLineSize, true);
    // Without a readable loop count the parse ends here, with the name set, no frames added and
    // the rest of the block unread.
    if (std::sscanf(line.c_str(), "%d", &loopCount) != 1)
        return;
    loopsLeft = loopCount;
    file.ReadLine(line, kAnimLineSize, true);
    Frame2D* last = nullptr;
    while (file.ReadToken(token, true) && token.find('}') == std::string::npos) {
        if (token == kFrameWord) {
            file.ReadToken(token, true);
            last = new Frame2D();
            last->SetName(token.c_str());
            last->ParseText(file);
            ++frameCount;
            AppendFrame(last);
            // Repeated after each frame, so the animation ends up on its first frame whatever the
            // number of frames. The frame must be parsed before this, because Show copies its
            // ticks.
            Show(static_cast<Frame2D*>(frames_.Front()));
        } else if (token == kMovieWord) {
            file.ReadLine(line, kAnimLineSize, true);
        } else if (last != nullptr && last->GetScript() == nullptr) {
            // Any other word after a frame opens that frame's script block.
            auto script = std::make_unique<Script>();
            script->ParseText(file);
            last->SetScript(std::move(script));
        }
    }
}

void Anim2D::Load(BinaryFile& file)
{
    Named::Load(file);
    loopCount = file.GetI32();
    loopsLeft = file.GetI32();
    ticksLeft = file.GetI32();
    // The frames must be loaded before the current frame, which is stored as a name and looked up
    // among them.
    frames_.LoadOfKind(file, Frame2D::kClassId);
    current_ = static_cast<Frame2D*>(LoadNamedReference(file, frames_));
}

void Anim2D::Save(BinaryFile& file)
{
    Named::Save(file);
    file.PutI32(loopCount);
    file.PutI32(loopsLeft);
    file.PutI32(ticksLeft);
    frames_.Save(file);
    SaveNamedReference(file, current_);
}

void Anim2D::AppendFrame(Frame2D* frame)
{
    frames_.Append(frame);
}

// The frame must not be null. Clearing scriptStarted lets the script run again each time the frame
// comes round.
void Anim2D::Show(Frame2D* frame)
{
    current_ = frame;
    ticksLeft = frame->ticks;
    frame->scriptStarted = false;
}

Frame2D* Anim2D::SetFrame(std::string_view name)
{
    auto* frame = static_cast<Frame2D*>(frames_.Find(name));
    // A missing frame leaves the animation as it was rather than pointing at nothing.
    if (frame != nullptr)
        Show(frame);
    return frame;
}

// Looks for the frame named kFirstFrame, not the front of the list. Without such a frame it
// returns null and changes nothing.
Frame2D* Anim2D::Restart()
{
    return SetFrame(kFirstFrame);
}

bool Anim2D::Advance()
{
    // Scripts that stopped before their end, on this frame or an earlier one, take their step.
    frames_.ForEach([](Object* item) { static_cast<Frame2D*>(item)->ContinueScript(); });
    // A frame with 2 ticks uses two calls to count down; the third runs its script and moves on. A
    // negative count holds the frame until another one is shown.
    if (ticksLeft > 0) {
        --ticksLeft;
        return true;
    }
    if (ticksLeft < 0)
        return false;
    if (current_ != nullptr && current_->GetScript() != nullptr && !current_->scriptStarted)
        current_->RunScript();
    // With a loop count of 0 the animation never leaves its frame by itself.
    if (loopsLeft != 0)
        return NextFrame();
    return false;
}

bool Anim2D::NextFrame()
{
    Frame2D* next = nullptr;
    bool afterCurrent = false;
    frames_.ForEach([&](Object* item) {
        // Tested before the comparison with current_, so that the frame after the current one is
        // taken and not the current one itself. ForEach visits the whole list, hence the check
        // that next is still null.
        if (next == nullptr && afterCurrent)
            next = static_cast<Frame2D*>(item);
        if (item == current_)
            afterCurrent = true;
    });
    if (next != nullptr) {
        Show(next);
        return true;
    }
    // With a loop count of 2, the first end leaves 1 and restarts; the second reaches 0, refills
    // the counter for another run and returns false with the last frame still showing. A negative
    // count is never lowered: it restarts at every end, and that call returns false.
    if (loopsLeft > 0)
        --loopsLeft;
    if (loopsLeft == 0) {
        loopsLeft = loopCount;
        return false;
    }
    Restart();
    return loopsLeft >= 0;
}

void Anim2D::BindImages(const kaListNamedSL& images)
{
    frames_.ForEach([&images](Object* item) { static_cast<Frame2D*>(item)->BindImage(images); });
}

} // namespace engine
