/*
 * Builds gadgets and visuals from lists of picture names and checks what each of their animations
 * would show. The builders return raw pointers, which the tests take into unique_ptr. FramesOf
 * picks one animation by name and copies out its frames, so a wrong or missing animation turns up
 * as a wrong list. The last test starts from menu text instead and looks the gadgets up by name
 * and type.
 */
#include "engine/ui/MenuBuilder.h"

#include "engine/testing/GadgetTestSupport.h"
#include "engine/ui/Cel2D.h"
#include "engine/ui/Frame2D.h"
#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/CheckBox.h"
#include "engine/ui/gadget/TextBox.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

struct Shown {
    std::string file;
    std::int32_t ticks;
};

// The bitmap and ticks of each frame of the visual's animation `name`, in order.
std::vector<Shown> FramesOf(Object2D& visual, const char* name, std::int32_t* loopCount = nullptr)
{
    std::vector<Shown> shown;
    // An unknown name gives an empty list and leaves loopCount untouched; the callers assert the
    // size before they index.
    Anim2D* anim = visual.SetAnim(name);
    if (anim == nullptr)
        return shown;
    if (loopCount)
        *loopCount = anim->loopCount;
    anim->Frames().ForEach([&](const Object* item) {
        const auto* frame = static_cast<const Frame2D*>(item);
        shown.push_back({ frame->Image() ? std::string(frame->Image()->GetFileName()) : "", frame->ticks });
    });
    return shown;
}

TEST(MenuBuilder, ButtonShowsEachStatesPictureAndItsDimmedLookPlaysOnce)
{
    std::unique_ptr<Button> button(MakeButton("GO", { "n.bmp", "r.bmp", "p.bmp", "d.bmp" }, 30, 40));
    EXPECT_EQ(button->GetName(), "GO");
    Object2D& visual = *button->Visual();
    const struct {
        const char* anim;
        const char* file;
        std::int32_t loops;
    } cases[] = {
        { Button::kNormalAnim, "n.bmp", 0 },
        { Button::kHighlightAnim, "r.bmp", 0 },
        { Button::kPressedAnim, "p.bmp", 0 },
        { Button::kDisabledAnim, "d.bmp", 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.anim);
        // -1 is none of the expected counts, so a loop count that was never filled in can't pass
        // for 0 or 1.
        std::int32_t loops = -1;
        const std::vector<Shown> frames = FramesOf(visual, c.anim, &loops);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].file, c.file);
        EXPECT_EQ(frames[0].ticks, 1);
        EXPECT_EQ(loops, c.loops);
    }
    EXPECT_EQ(visual.GetX(), 30);
    EXPECT_EQ(visual.GetY(), 40);
}

TEST(MenuBuilder, CheckBoxHasItsSevenAnimationsInOrderTwoTicksEach)
{
    // One index ties a picture to its animation, so MakeCheckBox must assign them in this order:
    // c4.bmp, the fifth, belongs to kClickAnim.
    static constexpr const char* kPictures[7]
        = { "c0.bmp", "c1.bmp", "c2.bmp", "c3.bmp", "c4.bmp", "c5.bmp", "c6.bmp" };
    std::unique_ptr<CheckBox> box(MakeCheckBox("OPT", kPictures, 5, 6));
    EXPECT_EQ(box->GetName(), "OPT");
    const char* anims[7] = { CheckBox::kUncheckedAnim, CheckBox::kCheckedAnim, CheckBox::kUncheckedHoverAnim,
        CheckBox::kCheckedHoverAnim, CheckBox::kClickAnim, CheckBox::kUncheckedDisabledAnim,
        CheckBox::kCheckedDisabledAnim };
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(anims[i]);
        const std::vector<Shown> frames = FramesOf(*box->Visual(), anims[i]);
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].file, kPictures[i]);
        EXPECT_EQ(frames[0].ticks, 2);
    }
}

TEST(MenuBuilder, PicturesOfOneAnimationPlayInTurn)
{
    // Pictures that share a name join one animation in list order: "1" gets b.bmp, then c.bmp, and
    // "0" keeps a.bmp alone. The final 3 is the ticks of the frames.
    std::unique_ptr<Object2D> visual(MakeVisual({ { "0", "a.bmp" }, { "1", "b.bmp" }, { "1", "c.bmp" } }, 0, 0, 3));
    const std::vector<Shown> frames = FramesOf(*visual, "1");
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].file, "b.bmp");
    EXPECT_EQ(frames[1].file, "c.bmp");
    EXPECT_EQ(frames[1].ticks, 3);
}

TEST(MenuBuilder, FramesPlaceAndTimeTheirImagesAndOpaquePicturesHaveNoKeyColour)
{
    // Frames name their picture by its index: "0" is hi.bmp, "1" is down.bmp, and "NONE" leaves
    // the frame without an image. The optional fourth number is the frame's ticks, 5 here, and the
    // number after the animation name is its loop count, 2 for the highlight.
    std::unique_ptr<Button> button(MakeButton("PLAY", { "hi.bmp", "down.bmp" }, false,
        { { Button::kNormalAnim, -1, { { "NONE", 7, 8 } } },
            { Button::kHighlightAnim, 2, { { "0", 7, 8, 5 }, { "1", 9, 10 } } } }));
    Object2D& visual = *button->Visual();
    EXPECT_EQ(visual.GetName(), "PLAY");
    std::int32_t loops = 0;
    const std::vector<Shown> highlight = FramesOf(visual, Button::kHighlightAnim, &loops);
    ASSERT_EQ(highlight.size(), 2u);
    EXPECT_EQ(highlight[0].file, "hi.bmp");
    EXPECT_EQ(highlight[0].ticks, 5);
    EXPECT_EQ(highlight[1].file, "down.bmp");
    EXPECT_EQ(loops, 2);
    const std::vector<Shown> normal = FramesOf(visual, Button::kNormalAnim);
    ASSERT_EQ(normal.size(), 1u);
    EXPECT_EQ(normal[0].file, "") << "a frame that shows nothing";
    // Image() is used without a null test, which holds because both highlight frames have a
    // picture; the "NONE" frame of the normal animation has none.
    visual.SetAnim(Button::kHighlightAnim)->Frames().ForEach([](const Object* item) {
        EXPECT_FALSE(static_cast<const Frame2D*>(item)->Image()->IsTransparent());
    });

    std::unique_ptr<Object2D> backdrop(MakeBackdrop("Backdrop", "back.bmp", true));
    const std::vector<Shown> still = FramesOf(*backdrop, "0");
    ASSERT_EQ(still.size(), 1u);
    EXPECT_EQ(still[0].file, "back.bmp");
    EXPECT_EQ(backdrop->GetX(), 0);
}

TEST(MenuBuilder, MenuFileDefinesGadgetsThatAreFoundByNameAndKind)
{
    test::GadgetRig g;
    // The name after MENU matches the kaMenu made below, and the first number of TEXTOFFSET, 40,
    // comes back as the left edge of the gadget's rectangle.
    g.rig.test.folder.Write(
        "screen.txt", "MENU MENU_TEST\n{\nGADGET TEXTBOX TITLE\n{\nTEXTCHARS 12\nTEXTOFFSET 40 50\n}\n}\n");
    kaMenu menu("MENU_TEST");
    ASSERT_TRUE(ReadMenuFile(menu, g.rig.test.folder.Prefix().c_str(), "screen.txt"));
    auto* title = FindGadget<TextBox>(menu, "TITLE");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetRect().left, 40);
    EXPECT_EQ(FindGadget<Button>(menu, "TITLE"), nullptr) << "a gadget of another kind";
    EXPECT_EQ(FindGadget<TextBox>(menu, "MISSING"), nullptr);
    EXPECT_FALSE(ReadMenuFile(menu, g.rig.test.folder.Prefix().c_str(), "absent.txt"));
}

} // namespace
} // namespace engine
