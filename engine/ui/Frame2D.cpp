/*
 * Holds one animation step: an image name with its offset and time, the image found for that name,
 * and perhaps a script. ParseText or Load fills in the name, and BindImage must run afterwards to
 * turn it into an image pointer, which is not saved. RunScript starts the script, and
 * ContinueScript takes further steps for as long as the script leaves a position to go on from.
 */
#include "engine/ui/Frame2D.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/ErrorCode.h"
#include "engine/core/File.h"
#include "engine/core/kaListNamedSL.h"
#include "engine/script/Script.h"
#include "engine/ui/Cel2D.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace engine {

namespace {

constexpr std::size_t kFrameLineSize = 256;

bool IsNoImage(std::string_view name)
{
    return name == Named::kNoName;
}

} // namespace

Frame2D::Frame2D(const char* name, const char* imageName, std::int32_t x, std::int32_t y, std::int32_t ticks)
    : Named(name)
    , x(x)
    , y(y)
    , definitionX(x)
    , definitionY(y)
    , ticks(ticks)
    , scriptPosition_(Script::kNoPosition)
{
    SetImageName(imageName);
}

Frame2D::Frame2D()
    : scriptPosition_(Script::kNoPosition)
{
}

Frame2D::~Frame2D() = default;

bool Frame2D::IsKindOf(std::uint32_t id) const
{
    return id == kClassId || Named::IsKindOf(id);
}

ClassId Frame2D::GetClassId() const
{
    return kClassId;
}

void Frame2D::ParseText(File& file)
{
    std::string line;
    file.ReadLine(line, kFrameLineSize, true);
    char image[kImageNameField] = {};
    unsigned readX = 0;
    unsigned readY = 0;
    unsigned readTicks = 0;
    // %31s leaves room for the terminator in the 32-byte field. Offsets are read as unsigned and
    // cast back, so "-5" still ends up as -5. A short line changes only the fields it has.
    const int fields = std::sscanf(line.c_str(), "%31s %u %u %u", image, &readX, &readY, &readTicks);
    if (fields >= 1)
        SetImageName(image);
    if (fields >= 2)
        x = static_cast<std::int32_t>(readX);
    if (fields >= 3)
        y = static_cast<std::int32_t>(readY);
    if (fields >= 4) {
        ticks = static_cast<std::int32_t>(readTicks);
        // Only a line with all four fields updates the definition offset.
        definitionX = x;
        definitionY = y;
    }
}

void Frame2D::Load(BinaryFile& file)
{
    Named::Load(file);
    hidden = file.GetU32();
    x = file.GetI32();
    y = file.GetI32();
    definitionX = x;
    definitionY = y;
    ticks = file.GetI32();
    SetImageName(file.GetFixedString(kImageNameField).c_str());
    script_.reset();
    // The stop position is not part of the record, so a loaded script is not running, even when
    // scriptStarted is read as true.
    scriptPosition_ = Script::kNoPosition;
    const std::uint8_t hasScript = file.GetU8();
    if (hasScript == 1) {
        script_ = std::make_unique<Script>();
        script_->Load(file);
    } else if (hasScript != 0) {
        file.SetError(kErrorFileInvalid);
    }
    scriptStarted = file.GetU8() != 0;
}

void Frame2D::Save(BinaryFile& file)
{
    Named::Save(file);
    file.PutU32(hidden);
    file.PutI32(x);
    file.PutI32(y);
    file.PutI32(ticks);
    file.PutFixedString(ImageName(), kImageNameField);
    file.PutU8(script_ ? 1 : 0);
    if (script_)
        script_->Save(file);
    file.PutU8(scriptStarted ? 1 : 0);
}

void Frame2D::RunScript()
{
    // Set before the script test, so a frame without a script also counts as started.
    scriptStarted = true;
    scriptPosition_ = Script::kNoPosition;
    if (!script_)
        return;
    script_->Reset();
    script_->Run(nullptr, &scriptPosition_, 0, nullptr);
}

void Frame2D::ContinueScript()
{
    if (IsScriptRunning())
        script_->Run(nullptr, &scriptPosition_, 0, nullptr);
}

bool Frame2D::IsScriptRunning() const
{
    return script_ && scriptPosition_ != Script::kNoPosition;
}

void Frame2D::SetScript(std::unique_ptr<Script> script)
{
    script_ = std::move(script);
    scriptPosition_ = Script::kNoPosition;
}

void Frame2D::BindImage(const kaListNamedSL& images)
{
    if (IsNoImage(ImageName()))
        return;
    image_ = static_cast<Cel2D*>(images.Find(ImageName()));
}

void Frame2D::SetImageName(const char* name)
{
    imageName_.fill('\0');
    // The array was just zeroed and its last byte is not written, so a longer name is cut to 31
    // characters and stays terminated.
    std::strncpy(imageName_.data(), name, kImageNameField - 1);
}

} // namespace engine
