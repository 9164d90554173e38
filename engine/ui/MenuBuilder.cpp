/*
 * Builds visuals, buttons and check boxes from picture files, and reads a menu's text file. The
 * picture-list form of MakeVisual translates its pictures into image files and animation specs;
 * the longer form makes the Object2D, adding images first and then animations with their frames.
 * The button and check box makers wrap such a visual in a gadget and return it to the caller.
 */
#include "engine/ui/MenuBuilder.h"

#include "engine/core/File.h"
#include "engine/core/KeywordTable.h"
#include "engine/render/kaListFontSL.h"
#include "engine/ui/Anim2D.h"
#include "engine/ui/Cel2D.h"
#include "engine/ui/Object2D.h"
#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/CheckBox.h"

#include <algorithm>
#include <string>
#include <vector>

namespace engine {
namespace {

// The animation that plays once; every other loops.
constexpr std::string_view kPlayOnceAnim = "4";
constexpr std::int32_t kCheckBoxTicks = 2;

} // namespace

Object2D* MakeVisual(
    std::initializer_list<Picture> pictures, std::int32_t x, std::int32_t y, std::int32_t ticksPerPicture)
{
    // Image i shows picture i; each animation plays its pictures in the order given.
    std::vector<std::string> imageNames;
    // All names are made before any frame is built: the frame specs keep c_str pointers into these
    // strings, and a growing vector could move them.
    for (std::size_t i = 0; i < pictures.size(); ++i)
        imageNames.push_back(std::to_string(i));
    std::vector<const char*> files;
    std::vector<AnimSpec> anims;
    for (const Picture& picture : pictures) {
        // Pictures of one name share an animation, made when the name first turns up, so they need
        // not stand side by side.
        auto anim = std::find_if(
            anims.begin(), anims.end(), [&](const AnimSpec& a) { return std::string_view(a.name) == picture.anim; });
        if (anim == anims.end())
            anim = anims.insert(anims.end(), { picture.anim, picture.anim == kPlayOnceAnim ? 1 : 0, {} });
        // files has not grown yet, so its size is this picture's index: the third picture gets
        // image "2".
        anim->frames.push_back({ imageNames[files.size()].c_str(), 0, 0, ticksPerPicture });
        files.push_back(picture.file);
    }
    Object2D* visual = MakeVisual("", files, true, anims);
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

Object2D* MakeVisual(
    const char* name, const std::vector<const char*>& imageFiles, bool transparent, const std::vector<AnimSpec>& anims)
{
    auto* visual = WithName(new Object2D(), name);
    int image = 0;
    for (const char* file : imageFiles) {
        const std::string imageName = std::to_string(image++);
        visual->AddImage(file, imageName.c_str(), 0)->flags = transparent ? Raster::kTransparent : 0;
    }
    // The images must be in place by now, because AddFrame looks each frame's image up at once and
    // drops a frame whose image it cannot find.
    for (const AnimSpec& spec : anims) {
        Anim2D* anim = visual->AddAnim(spec.name, spec.loopCount);
        int frame = 0;
        for (const FrameSpec& f : spec.frames) {
            const std::string frameName = std::to_string(frame++);
            visual->AddFrame(*anim, frameName.c_str(), f.image, f.x, f.y, f.ticks);
        }
    }
    return visual;
}

Object2D* MakeBackdrop(const char* name, const char* file, bool transparent)
{
    // The inner "0" is the image name that MakeVisual gives to the single file.
    return MakeVisual(name, { file }, transparent, { { "0", -1, { { "0", 0, 0, 100 } } } });
}

Button* MakeButton(
    const char* name, const std::vector<const char*>& imageFiles, bool transparent, const std::vector<AnimSpec>& anims)
{
    auto* button = WithName(new Button(), name);
    button->SetVisual(MakeVisual(name, imageFiles, transparent, anims));
    return button;
}

CheckBox* MakeCheckBox(const char* name, const char* const (&pictures)[7], std::int32_t x, std::int32_t y)
{
    auto* box = WithName(new CheckBox(), name);
    // The place in the array picks the animation: pictures[4] is the click, pictures[5] and
    // pictures[6] the disabled looks.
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
    // The enumerators must follow the order of kSections, since index is compared with them.
    enum { kFonts, kMenu };
    const KeywordTable sections(kSections);
    int index = 0;
    while (sections.Read(file, index)) {
        if (index == kFonts) {
            FontList().ParseText(file);
        } else if (index == kMenu) {
            // The name is read only to get past it; the menu's own definition starts after it.
            std::string name;
            file.ReadToken(name, true);
            menu.ParseText(file);
        }
    }
    return true;
}

} // namespace engine
