#include "engine/ui/MenuBuilder.h"

#include "engine/core/File.h"
#include "engine/core/KeywordTable.h"
#include "engine/ui/Anim2D.h"
#include "engine/ui/Cel2D.h"
#include "engine/ui/Object2D.h"
#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/CheckBox.h"
#include "engine/ui/kaListFontSL.h"

#include <map>
#include <string>
#include <utility>

namespace engine {
namespace {

// The animation that plays once; every other loops.
constexpr std::string_view kPlayOnceAnim = "4";
constexpr std::int32_t kCheckBoxTicks = 2;

} // namespace

Object2D* MakeVisual(
    std::initializer_list<Picture> pictures, std::int32_t x, std::int32_t y, std::int32_t ticksPerPicture)
{
    auto* visual = new Object2D();
    // Images are named "0", "1", ... in the order given; the frames of each animation likewise,
    // as an animation starts at its frame "0".
    std::map<std::string, std::pair<Anim2D*, int>> anims;
    int image = 0;
    for (const Picture& picture : pictures) {
        const std::string imageName = std::to_string(image++);
        visual->AddImage(picture.file, imageName.c_str(), 0)->flags = Raster::kTransparent;
        auto& [anim, frames] = anims[picture.anim];
        if (anim == nullptr)
            anim = visual->AddAnim(picture.anim, picture.anim == kPlayOnceAnim ? 1 : 0);
        const std::string frameName = std::to_string(frames++);
        visual->AddFrame(*anim, frameName.c_str(), imageName.c_str(), 0, 0, ticksPerPicture);
    }
    visual->SetPosition(x, y);
    return visual;
}

Button* MakeButton(const char* name, const ButtonPictures& pictures, std::int32_t x, std::int32_t y)
{
    auto* button = WithName(new Button(), name);
    button->SetVisual(
        MakeVisual({ { Button::kNormalAnim, pictures.normal }, { Button::kHighlightAnim, pictures.rollover },
                       { Button::kPressedAnim, pictures.pressed }, { Button::kDisabledAnim, pictures.dimmed } },
            x, y));
    return button;
}

CheckBox* MakeCheckBox(const char* name, const char* const (&pictures)[7], std::int32_t x, std::int32_t y)
{
    auto* box = WithName(new CheckBox(), name);
    box->SetVisual(
        MakeVisual({ { CheckBox::kUncheckedAnim, pictures[0] }, { CheckBox::kCheckedAnim, pictures[1] },
                       { CheckBox::kUncheckedHoverAnim, pictures[2] }, { CheckBox::kCheckedHoverAnim, pictures[3] },
                       { CheckBox::kClickAnim, pictures[4] }, { CheckBox::kUncheckedDisabledAnim, pictures[5] },
                       { CheckBox::kCheckedDisabledAnim, pictures[6] } },
            x, y, kCheckBoxTicks));
    return box;
}

bool ReadMenuFile(kaMenu& menu, const char* folder, const char* fileName)
{
    File file;
    if (!file.Open(folder, fileName, File::kRead, false))
        return false;
    static constexpr const char* kSections[] = { "FONTS", "MENU", nullptr };
    enum { kFonts, kMenu };
    const KeywordTable sections(kSections);
    int index = 0;
    while (sections.Read(file, index)) {
        if (index == kFonts) {
            FontList().ParseText(file);
        } else if (index == kMenu) {
            std::string name;
            file.ReadToken(name, true);
            menu.ParseText(file);
        }
    }
    return true;
}

} // namespace engine
