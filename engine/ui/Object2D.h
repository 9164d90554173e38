#pragma once

#include "engine/core/Element.h"
#include "engine/core/kaListNamedSL.h"
#include "platform/draw/SurfaceRect.h"

#include <cstdint>
#include <string_view>

namespace engine {

class Anim2D;
class Cel2D;
class Frame2D;

// An animated picture: images, named animations made of frames that show those images, the
// current animation and a position. Each draw shows the current frame and advances one tick.
class Object2D : public Element {
public:
    static constexpr ClassId kClassId = 0x2056;

    Object2D() = default;
    ~Object2D() override;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    static constexpr const char* kCelWord = "CEL";
    static constexpr const char* kAnimWord = "ANIM";
    // A block of "CEL" name entries (the image's raster text) and "ANIM" blocks up to "}"; then
    // the frames are bound to the images and the first animation is current as it stands.
    void ParseText(File& file) override;
    // The name, the images, the animations, then the current animation as a named reference.
    void Load(BinaryFile& file) override;
    void Save(BinaryFile& file) override;
    // Loads every image and binds the frames to them; selects the first animation when none is.
    void Activate() override;
    void Deactivate() override;
    void Update() override { }
    void Draw(Raster* target) override;
    virtual void SetPosition(std::int32_t x, std::int32_t y);

    // A new image reading the bitmap file; the caller sets its transparent flag.
    Cel2D* AddImage(const char* fileName, const char* imageName, std::uint32_t unused);
    Anim2D* AddAnim(const char* name, std::int32_t loopCount);
    // A frame of the animation showing the named image ("NONE" for none); null when the object
    // has no image of that name.
    Frame2D* AddFrame(
        Anim2D& anim, const char* frameName, const char* imageName, std::int32_t x, std::int32_t y, std::int32_t ticks);
    // Makes the named animation current and restarts it; null when there is none of that name.
    Anim2D* SetAnim(std::string_view name);
    bool Advance();

    // The position plus the current frame's offset; 0 without a current frame.
    std::int32_t GetX() const;
    std::int32_t GetY() const;
    // At (GetX, GetY), as large as the first image that is not "NONE"; empty without one.
    platform::SurfaceRect GetRect() const;
    std::int32_t GetWidth() const;
    std::int32_t GetHeight() const;

    bool IsActive() const { return active_; }
    Anim2D* CurrentAnim() const { return current_; }
    std::uint32_t ImageCount() const { return imageCount_; }

private:
    Frame2D* CurrentFrame() const;
    void BindAll();

    bool active_ = false;
    std::uint32_t imageCount_ = 0;
    kaListNamedSL images_ { true };
    kaListNamedSL anims_ { true };
    Anim2D* current_ = nullptr;
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
};

} // namespace engine
