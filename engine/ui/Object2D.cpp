/*
 * Draws a 2D object from a list of images and a list of animations, whose frames refer to images
 * by name. Parsing, loading or the Add methods fill the lists, binding turns the names into
 * pointers, and Activate must ready the images before Draw shows anything. While active, Draw
 * shows the current frame and then moves the current animation on by a tick, so drawing sets the
 * pace.
 */
#include "engine/ui/Object2D.h"

#include "engine/core/File.h"
#include "engine/core/KeywordTable.h"
#include "engine/core/NamedReference.h"
#include "engine/ui/Anim2D.h"
#include "engine/ui/Cel2D.h"
#include "engine/ui/Frame2D.h"

#include <string>

namespace engine {

Object2D::~Object2D()
{
    // Done in the destructor body, while the image list still exists.
    Deactivate();
}

bool Object2D::IsKindOf(std::uint32_t id) const
{
    return id == kClassId || Element::IsKindOf(id);
}

ClassId Object2D::GetClassId() const
{
    return kClassId;
}

void Object2D::ParseText(File& file)
{
    Element::ParseText(file);
    if (HasError())
        return;
    static constexpr const char* kWords[] = { kCelWord, kAnimWord, nullptr };
    enum { kCel, kAnim };
    const KeywordTable keywords(kWords);
    int index = 0;
    while (keywords.Read(file, index)) {
        if (index == kCel) {
            std::string name;
            file.ReadToken(name, true);
            auto* image = new Cel2D();
            image->ParseText(file);
            // Set after ParseText, so the name from this line wins over any that parsing may give
            // the image.
            image->SetName(name.c_str());
            images_.Append(image);
            ++imageCount_;
        } else if (index == kAnim) {
            auto* anim = new Anim2D();
            anim->ParseText(file);
            anims_.Append(anim);
        }
    }
    // Bound only after the whole block, so an animation may stand in the text before the images it
    // uses.
    BindAll();
    current_ = anims_.IsEmpty() ? nullptr : static_cast<Anim2D*>(anims_.Front());
}

void Object2D::Load(BinaryFile& file)
{
    if (HasError())
        return;
    Named::Load(file);
    images_.LoadOfKind(file, Cel2D::kClassId);
    imageCount_ = static_cast<std::uint32_t>(images_.Count());
    anims_.LoadOfKind(file, Anim2D::kClassId);
    // The reference is looked up in anims_, so the animations must be loaded first. Frames get
    // their image pointers later, in Activate.
    current_ = static_cast<Anim2D*>(LoadNamedReference(file, anims_));
}

void Object2D::Save(BinaryFile& file)
{
    Named::Save(file);
    images_.Save(file);
    anims_.Save(file);
    SaveNamedReference(file, current_);
}

void Object2D::Activate()
{
    if (active_)
        return;
    bool failed = false;
    images_.ForEach([this, &failed](Object* item) {
        // After the first failure the rest of the walk does nothing, so that image's error is the
        // one kept.
        if (failed)
            return;
        auto* image = static_cast<Cel2D*>(item);
        image->Activate();
        if (image->HasError()) {
            SetError(image->GetError());
            failed = true;
        }
    });
    if (failed)
        return;
    BindAll();
    active_ = true;
    if (current_ == nullptr && !anims_.IsEmpty())
        SetAnim(static_cast<Anim2D*>(anims_.Front())->GetName());
}

void Object2D::Deactivate()
{
    if (!active_)
        return;
    images_.ForEach([](Object* item) { static_cast<Cel2D*>(item)->Deactivate(); });
    active_ = false;
}

void Object2D::Draw(Raster* target)
{
    Frame2D* frame = active_ ? CurrentFrame() : nullptr;
    if (frame == nullptr)
        return;
    if (frame->hidden == 0 && frame->Image() != nullptr) {
        if (target != nullptr)
            frame->Image()->BlitToRaster(*target, GetX(), GetY(), true);
        else
            frame->Image()->DrawAt(GetX(), GetY(), true);
    }
    // Reached for a hidden or imageless frame too, so its time still runs out; an inactive object
    // returns earlier and stands still.
    Advance();
}

void Object2D::SetPosition(std::int32_t x, std::int32_t y)
{
    x_ = x;
    y_ = y;
}

Cel2D* Object2D::AddImage(const char* fileName, const char* imageName, std::uint32_t)
{
    auto* image = new Cel2D();
    image->SetFileName(fileName);
    image->SetName(imageName);
    images_.Append(image);
    ++imageCount_;
    return image;
}

Anim2D* Object2D::AddAnim(const char* name, std::int32_t loopCount)
{
    auto* anim = new Anim2D(name, loopCount);
    anims_.Append(anim);
    return anim;
}

Frame2D* Object2D::AddFrame(
    Anim2D& anim, const char* frameName, const char* imageName, std::int32_t x, std::int32_t y, std::int32_t ticks)
{
    auto* frame = new Frame2D(frameName, imageName, x, y, ticks);
    frame->BindImage(images_);
    // With images "0" and "1", a frame asking for "2" is deleted and the answer is null. A "NONE"
    // frame is kept and takes up time without a picture.
    if (frame->ImageName() != Named::kNoName && frame->Image() == nullptr) {
        delete frame;
        return nullptr;
    }
    anim.AppendFrame(frame);
    return frame;
}

Anim2D* Object2D::SetAnim(std::string_view name)
{
    Anim2D* anim = nullptr;
    anims_.ForEach([&anim, name](Object* item) {
        auto* candidate = static_cast<Anim2D*>(item);
        // Among duplicate names the first in the list wins.
        if (anim == nullptr && candidate->GetName() == name)
            anim = candidate;
    });
    if (anim == nullptr)
        return nullptr;
    current_ = anim;
    anim->loopsLeft = anim->loopCount;
    // With a loop count of 0 the animation keeps the frame it already stands on and restarts only
    // if it has none.
    if (anim->loopCount != 0 || anim->CurrentFrame() == nullptr)
        anim->Restart();
    return anim;
}

bool Object2D::Advance()
{
    return current_ != nullptr && current_->Advance();
}

Frame2D* Object2D::CurrentFrame() const
{
    return current_ == nullptr ? nullptr : current_->CurrentFrame();
}

std::int32_t Object2D::GetX() const
{
    const Frame2D* frame = CurrentFrame();
    // An object at 280 with a frame offset of 16 gives 296. Without a frame the answer is 0, not
    // x_.
    return frame == nullptr ? 0 : x_ + frame->x;
}

std::int32_t Object2D::GetY() const
{
    const Frame2D* frame = CurrentFrame();
    return frame == nullptr ? 0 : y_ + frame->y;
}

platform::SurfaceRect Object2D::GetRect() const
{
    if (current_ == nullptr)
        return {};
    // The size comes from the first image not named "NONE", not from the one on show, so it does
    // not change from frame to frame; only the corner moves with the frame's offset.
    const Cel2D* sized = nullptr;
    images_.ForEach([&sized](const Object* item) {
        const auto* image = static_cast<const Cel2D*>(item);
        if (sized == nullptr && image->GetName() != Named::kNoName)
            sized = image;
    });
    if (sized == nullptr)
        return {};
    const std::int32_t left = GetX();
    const std::int32_t top = GetY();
    return { left, top, left + static_cast<std::int32_t>(sized->Width()),
        top + static_cast<std::int32_t>(sized->Height()) };
}

std::int32_t Object2D::GetWidth() const
{
    return static_cast<std::int32_t>(GetRect().Width());
}

std::int32_t Object2D::GetHeight() const
{
    return static_cast<std::int32_t>(GetRect().Height());
}

void Object2D::BindAll()
{
    anims_.ForEach([this](Object* item) { static_cast<Anim2D*>(item)->BindImages(images_); });
}

} // namespace engine
