/*
 * Parses a UV animation word by word: the keyword, the step and frame counts, a length for each
 * frame, a texture name for each frame, then four floats for each step. Lengths are stored as
 * running ends, so a player finds out that a frame is over by comparing its step with one number.
 * A refused file leaves zero steps, which AnimUVController::Apply tests before it touches any
 * table.
 */
#include "engine/model/AnimUV.h"

#include "engine/core/ErrorBox.h"
#include "engine/core/ErrorContext.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/core/TextFormat.h"
#include "engine/model/XWordReader.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureManager.h"

#include <cstdlib>

namespace engine {

namespace {

// A missing or non-numeric word gives 0. For the step and frame counts that leads to refusal in
// Parse, while a frame length of 0 is accepted.
long ReadInteger(XWordReader& words)
{
    return words.NextWord() ? std::strtol(words.Word().c_str(), nullptr, 10) : 0;
}

float ReadFloat(XWordReader& words)
{
    return words.NextWord() ? std::strtof(words.Word().c_str(), nullptr) : 0.0f;
}

} // namespace

AnimUV::AnimUV(const char* name)
    : Named(name)
{
    const std::string path = ArtFolder + (name ? name : "");
    XWordReader words;
    if (!words.Open(path)) {
        ErrorBox::Show(ErrorBox::kStop, ErrorBox::kOk, FormatText(kCannotOpen, { path }));
        return;
    }
    Parse(words);
}

bool AnimUV::Refuse()
{
    // Parse may already have filled part of frameEnd_ when it refuses, and FrameCount is taken
    // from that table.
    steps_.clear();
    frameNames_.clear();
    textures_.clear();
    frameEnd_.clear();
    ErrorBox::Show(ErrorBox::kStop, ErrorBox::kOk, FormatText(kNotAnimUV, { GetName() }));
    return false;
}

bool AnimUV::Parse(XWordReader& words)
{
    if (!words.NextWord() || words.Word() != kKeyword)
        return Refuse();
    const long stepCount = ReadInteger(words);
    const long frameCount = ReadInteger(words);
    if (stepCount < 1 || stepCount > kMaxSteps || frameCount < 1 || frameCount > static_cast<long>(kMaxFrames))
        return Refuse();
    long sum = 0;
    for (long i = 0; i < frameCount; ++i) {
        const long steps = ReadInteger(words);
        if (steps < 0 || steps > kMaxSteps)
            return Refuse();
        sum += steps;
        // The last step of the frame: lengths 3, 2 and 4 give the ends 2, 4 and 8. With at most 15
        // lengths of up to 65536 the sum fits easily in 32 bits.
        frameEnd_.push_back(static_cast<std::int32_t>(sum - 1));
    }
    // Every step must belong to a frame, or the frame index would run past the table.
    if (sum < stepCount)
        return Refuse();
    const ErrorContext reading { std::string(GetName()) };
    for (long i = 0; i < frameCount; ++i) {
        const std::string name = words.NextWord() ? words.Word().substr(0, kMaxTextureName) : std::string();
        frameNames_.push_back(name);
        textures_.push_back(TheTextureManager().AddTexture(name.c_str(), 0));
    }
    steps_.resize(static_cast<std::size_t>(stepCount));
    for (Rect& rect : steps_) {
        rect.left = ReadFloat(words);
        rect.top = ReadFloat(words);
        rect.right = ReadFloat(words);
        rect.bottom = ReadFloat(words);
    }
    return true;
}

void AnimUV::SetKeyColor(std::uint32_t colour)
{
    for (Texture* texture : textures_)
        if (texture)
            texture->SetKeyColor(colour);
}

} // namespace engine
