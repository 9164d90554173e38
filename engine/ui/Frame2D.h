#pragma once

#include "engine/core/Named.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {

class Cel2D;
class Script;
class kaListNamedSL;

// One step of a 2D animation: an image shown at an offset from the object's position for a
// number of ticks. Its name is "0", "1", ... in playing order. A frame may own a script, which
// starts when the frame's time has run out and, when it stops before its end (a text shown for
// some frames), goes on by one step at each tick of its animation until it ends.
class Frame2D : public Named {
public:
    static constexpr ClassId kClassId = 0x2054;
    static constexpr std::size_t kImageNameField = 32;

    Frame2D();
    Frame2D(const char* name, const char* imageName, std::int32_t x, std::int32_t y, std::int32_t ticks);
    ~Frame2D() override;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // The rest of a frame line: image name, x, y and ticks.
    void ParseText(File& file) override;
    // The name; hidden, x, y and ticks (4 bytes each); the 32-byte image name; a presence byte
    // for a script (1: the script's record follows; any value but 0 and 1 sets kErrorFileInvalid)
    // and the script-started byte.
    void Load(BinaryFile& file) override;
    void Save(BinaryFile& file) override;

    // Looks the image up by name in the list; "NONE" and unknown names leave the frame empty.
    void BindImage(const kaListNamedSL& images);

    // Starts the script from its first command, without context or argument, and marks it
    // started for this showing of the frame.
    void RunScript();
    // One more step of a script that stopped before its end.
    void ContinueScript();
    bool IsScriptRunning() const;
    Script* GetScript() const { return script_.get(); }
    void SetScript(std::unique_ptr<Script> script);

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
    std::unique_ptr<Script> script_;
    // Where a script that stopped goes on; Script::kNoPosition while none runs.
    std::size_t scriptPosition_;
};

} // namespace engine
