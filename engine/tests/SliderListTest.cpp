#include "engine/render/Font.h"
#include "engine/testing/GadgetTestSupport.h"
#include "engine/tests/TrackSliders.h"
#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/ListBox.h"
#include "engine/ui/gadget/ScrollbarV.h"
#include "engine/ui/gadget/TextBox.h"
#include "platform/input/ScanCode.h"

#include <gtest/gtest.h>
#include <string>

namespace engine {
namespace {

namespace dik = platform::dik;
using test::GadgetRig;

// A 200 x 20 track at (0, 0) with a 12 x 20 thumb: values move the thumb over 184 pixels, and
// offsets map onto values over 188.
class SliderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        slider.SetVisual(g.Visual(200, 20, 0, 0));
        thumb = new Button();
        thumb->SetName(Slider::kThumbName);
        thumb->SetVisual(g.Visual(12, 20, 0, 0));
        slider.AddGadget(thumb);
        slider.maximum = 100;
    }
    GadgetRig g;
    test::TrackSliderH slider;
    Button* thumb = nullptr;
};

TEST_F(SliderTest, ValueAndOffsetMapOntoEachOther)
{
    struct ValueCase {
        std::int32_t value, clamped, offset;
    };
    for (const ValueCase& c : { ValueCase { 0, 0, 0 }, ValueCase { 100, 100, 184 }, ValueCase { 50, 50, 92 },
             ValueCase { 33, 33, 60 }, ValueCase { -5, 0, 0 }, ValueCase { 150, 100, 184 } }) {
        slider.value = c.value;
        slider.SetValue();
        EXPECT_EQ(slider.value, c.clamped) << c.value;
        EXPECT_EQ(slider.ThumbOffset(), c.offset) << c.value;
    }
    // Outside a drag the pointer goes onto the thumb.
    EXPECT_EQ(MousePoint.x, 184 + 6);
    EXPECT_EQ(MousePoint.y, 10);
    struct OffsetCase {
        std::int32_t offset, value;
    };
    for (const OffsetCase& c : { OffsetCase { 0, 0 }, OffsetCase { 94, 50 }, OffsetCase { 188, 100 },
             OffsetCase { 187, 99 }, OffsetCase { 300, 100 }, OffsetCase { -10, 0 } }) {
        slider.SetValueFromOffset(c.offset);
        EXPECT_EQ(slider.value, c.value) << c.offset;
    }
    EXPECT_EQ(slider.GetPixelsPerStep(), 2u);
}

TEST_F(SliderTest, RangeOfOneValueNeverDivides)
{
    for (const auto& [minimum, maximum] : { std::pair { 5, 5 }, std::pair { 0, 0 }, std::pair { 3, -7 } }) {
        slider.minimum = minimum;
        slider.maximum = maximum;
        slider.value = 42;
        slider.SetValue();
        EXPECT_EQ(slider.value, minimum);
        EXPECT_EQ(slider.ThumbOffset(), 0);
        slider.SetValueFromOffset(120);
        EXPECT_EQ(slider.value, minimum);
        EXPECT_EQ(slider.ThumbOffset(), 0);
    }
    slider.maximum = slider.minimum;
    EXPECT_EQ(slider.GetPixelsPerStep(), 0u);
}

TEST_F(SliderTest, DraggingTheThumbClampsAtTheTrackEnd)
{
    MousePoint = { 6, 10 };
    slider.Update(); // the thumb rolls on
    slider.Update(); // and hovers
    g.Frame({}, true);
    slider.Update(); // clicked
    slider.Update(); // the drag starts
    ASSERT_TRUE(slider.IsDragging());
    g.rig.input->Current().mouseX = 50;
    g.Frame({}, true);
    MouseDelta.x = 50;
    slider.Update();
    EXPECT_EQ(slider.value, 26);
    EXPECT_EQ(slider.ThumbOffset(), 47);
    MouseDelta.x = 500;
    slider.Update();
    EXPECT_EQ(slider.value, 100);
    EXPECT_EQ(slider.ThumbOffset(), 184);
    g.Frame({}, false);
    MouseDelta.x = 0;
    slider.Update();
    EXPECT_FALSE(slider.IsDragging());
    EXPECT_EQ(slider.value, 100);
    EXPECT_FALSE(thumb->IsClicked());
}

TEST_F(SliderTest, ClickOnTheTrackJumpsThere)
{
    MousePoint = { 100, 10 };
    slider.Update(); // the slider rolls on
    slider.Update();
    g.Frame({}, true);
    slider.Update(); // clicked: the value follows the pointer
    EXPECT_EQ(slider.value, 53);
    EXPECT_EQ(MousePoint.x, 97 + 6) << "the pointer sits on the thumb";
}

// 25 items "00".."24" of 10 rows, 12 pixels apart, from (100, 50).
class ListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.rowHeight = 12;
        list.SetRect({ 100, 50, 200, 170 });
        for (int i = 0; i < 25; ++i)
            list.AddGadget(Item(i));
    }
    TextBox* Item(int i)
    {
        auto* item = new TextBox();
        item->SetFont(&font);
        char text[8];
        std::snprintf(text, sizeof text, "%02d", i);
        item->SetText(text);
        return item;
    }
    void Key(std::uint32_t key)
    {
        g.Frame({ key });
        list.Update();
        g.Frame({});
    }
    ScrollbarV* AttachBar()
    {
        auto* bar = new ScrollbarV();
        bar->SetVisual(g.Visual(16, 150, 0, 0));
        for (const char* name : { Slider::kThumbName, ScrollbarV::kUpArrowName, ScrollbarV::kDownArrowName }) {
            auto* part = new Button();
            part->SetName(name);
            part->SetVisual(g.Visual(16, 16, 0, 0));
            bar->AddGadget(part);
        }
        list.AttachScrollbar(bar);
        list.Layout();
        return bar;
    }
    GadgetRig g;
    Font font { 7, 9 };
    ListBox list;
};

TEST_F(ListTest, PageKeysPageBothWaysAndReachTheFirstRow)
{
    ScrollbarV* bar = AttachBar();
    MousePoint = { 105, 55 };
    list.Update(); // the first row rolls on
    list.Update();
    struct Step {
        std::uint32_t key;
        std::uint32_t first;
        std::int32_t barValue;
    };
    // Page Down moves towards the last items, Page Up back to the first row.
    const Step steps[] = { { dik::kNext, 10, 10 }, { dik::kNext, 20, 15 }, { dik::kNext, 20, 15 },
        { dik::kPrior, 10, 10 }, { dik::kPrior, 0, 0 }, { dik::kPrior, 0, 0 } };
    for (const Step& step : steps) {
        Key(step.key);
        list.Update(); // the row under the pointer takes the focus again
        list.Update();
        EXPECT_EQ(list.FirstVisible(), step.first);
        EXPECT_EQ(bar->value, step.barValue);
        EXPECT_EQ(MousePoint.x, 105) << "paging leaves the pointer alone";
    }
}

TEST_F(ListTest, SelectingBelowTheWindowScrollsItToTheBottomRow)
{
    list.SelectIndex(10, false);
    EXPECT_EQ(list.FirstVisible(), 1u);
    EXPECT_EQ(list.GetSelectedIndex(), 10u);
    list.SelectIndex(3, false);
    EXPECT_EQ(list.FirstVisible(), 1u) << "a visible item does not scroll";
    list.SelectIndex(3, true);
    EXPECT_EQ(list.FirstVisible(), 0u);
    list.SelectByName("24", false);
    EXPECT_EQ(list.FirstVisible(), 15u);
    EXPECT_STREQ(list.GetSelectedData(), "24");
    list.SelectIndex(99, false);
    EXPECT_EQ(list.GetSelectedIndex(), 24u);
    // Rows outside the window are disabled, those inside placed one under another.
    EXPECT_FALSE(list.At(14)->IsEnabled());
    EXPECT_TRUE(list.At(15)->IsEnabled());
    EXPECT_EQ(static_cast<TextBox*>(list.At(16))->GetRect().top, 50 + 3 + 12);
}

TEST_F(ListTest, RemovingTheSelectionSelectsANeighbour)
{
    list.SelectIndex(5, false);
    Gadget* fifth = list.At(5);
    list.RemoveGadget(fifth);
    delete fifth;
    EXPECT_STREQ(list.GetSelectedData(), "04");
    list.SelectIndex(0, false);
    Gadget* first = list.At(0);
    list.RemoveGadget(first);
    delete first;
    EXPECT_STREQ(list.GetSelectedData(), "01");
    EXPECT_EQ(list.Count(), 23u);
}

TEST_F(ListTest, ShortAndEmptyListsShowFromTheTopWithTheThumbAtTheStart)
{
    ScrollbarV* bar = AttachBar();
    for (std::uint32_t keep : { 10u, 3u, 0u }) {
        while (list.Count() > keep) {
            Gadget* last = list.Tail();
            list.RemoveGadget(last);
            delete last;
        }
        list.AttachScrollbar(bar);
        list.Update();
        EXPECT_EQ(list.FirstVisible(), 0u) << keep;
        EXPECT_EQ(bar->value, bar->minimum) << keep;
        EXPECT_EQ(bar->ThumbOffset(), 0) << keep;
    }
    list.DeleteGadgets();
    EXPECT_EQ(bar->maximum, 0);
    EXPECT_EQ(list.GetSelectedData(), nullptr);
}

TEST_F(ListTest, ItemsOfOtherKindsAreIgnored)
{
    auto* button = new Button();
    EXPECT_EQ(list.AddGadget(button), 25u);
    delete button;
}

} // namespace
} // namespace engine

namespace engine {
namespace {

// A scroll bar of 10 steps over a 100-pixel track: an arrow click steps once; holding the arrow
// scrolls on a pixel a frame once the hold has passed one step's worth of pixels.
TEST(ScrollbarV, ArrowStepsOnceThenScrollsWhileHeld)
{
    test::GadgetRig g;
    ScrollbarV bar;
    bar.SetVisual(g.Visual(16, 138, 0, 0));
    Button* arrows[2] = {};
    for (const char* name : { Slider::kThumbName, ScrollbarV::kUpArrowName, ScrollbarV::kDownArrowName }) {
        auto* part = new Button();
        part->SetName(name);
        part->SetVisual(g.Visual(16, 16, 0, 0));
        bar.AddGadget(part);
        if (std::string(name) == ScrollbarV::kDownArrowName)
            arrows[1] = part;
    }
    bar.SetPosition(0, 0);
    EXPECT_EQ(bar.GetTrackStart(), 19);
    EXPECT_EQ(bar.GetTrackEnd(), 138 - 19);
    EXPECT_EQ(arrows[1]->GetRect().top, 119);
    bar.maximum = 10;
    bar.SetValue();
    ASSERT_EQ(bar.GetPixelsPerStep(), 10u);

    MousePoint = { 8, 125 };
    bar.Update(); // the down arrow rolls on
    bar.Update(); // and hovers
    g.Frame({}, true);
    bar.Update(); // clicked: one step
    EXPECT_EQ(bar.value, 1);
    std::vector<std::int32_t> values;
    for (int frame = 0; frame < 14; ++frame) {
        g.Frame({}, true);
        bar.Update();
        values.push_back(bar.value);
    }
    // The hold counts a pixel a frame from the thumb's place after the step (8 of 84 pixels in);
    // past one step (10 pixels) the value follows: 19 pixels in is value 2.
    const std::vector<std::int32_t> expected { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2 };
    EXPECT_EQ(values, expected);
    EXPECT_EQ(bar.HoldDistance(), 14);
    g.Frame({}, false);
    bar.Update();
    EXPECT_FALSE(arrows[1]->Has(Gadget::kClickTimer)) << "letting go ends the hold";
}

} // namespace
} // namespace engine
