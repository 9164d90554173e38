#pragma once

#include "engine/core/Named.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

class Cel2D;
class kaListNamedSL;

// One step of a 2D animation: an image shown at an offset from the object's position for a
// number of ticks. Its name is "0", "1", ... in playing order.
class Frame2D : public Named {
public:
    static constexpr ClassId kClassId = 0x2054;
    static constexpr std::size_t kImageNameField = 32;

    Frame2D() = default;
    Frame2D(const char* name, const char* imageName, std::int32_t x, std::int32_t y, std::int32_t ticks);

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // The rest of a frame line: image name, x, y and ticks.
    void ParseText(File& file) override;
    // The name; hidden, x, y and ticks (4 bytes each); the 32-byte image name; a presence byte
    // for a script and the script-started byte. Frames here carry no script: a stored one cannot
    // be read, and sets kErrorFileInvalid on the file.
    void Load(BinaryFile& file) override;
    void Save(BinaryFile& file) override;

    // Looks the image up by name in the list; "NONE" and unknown names leave the frame empty.
    void BindImage(const kaListNamedSL& images);

    std::string_view ImageName() const { return imageName_.data(); }
    Cel2D* Image() const { return image_; }

    std::uint32_t hidden = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t definitionX = 0;
    std::int32_t definitionY = 0;
    std::int32_t ticks = 0;
    bool scriptStarted = false;

private:
    void SetImageName(const char* name);

    std::array<char, kImageNameField> imageName_ {};
    Cel2D* image_ = nullptr;
};

} // namespace engine
