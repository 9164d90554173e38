/*
 * Checks how a 2D object is built, drawn and stored. Images and animations come from direct calls,
 * from a text block or from a saved file, and a frame refers to its image by name. Activate loads
 * the images and binds the frames to them; after that each Draw shows the current frame and moves
 * the current animation on, so the order of draws matters in the tests. The file tests write one
 * file in the test folder and read it back, either through the object's own Save or field by
 * field, to make records that must be refused.
 */
#include "engine/ui/Object2D.h"

#include "engine/core/BinaryFile.h"
#include "engine/core/File.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/render/Screen.h"
#include "engine/testing/ScreenFixture.h"
#include "engine/testing/TestPlatform.h"
#include "engine/ui/Anim2D.h"
#include "engine/ui/Cel2D.h"
#include "engine/ui/Frame2D.h"
#include "tests/support/BmpFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace engine {
namespace {

// Colours as 16-bit pixels with 5 bits red, 6 green and 5 blue: full red fills the top five bits
// and full green the middle six.
constexpr std::uint16_t kRed = 0xF800;
constexpr std::uint16_t kGreen = 0x07E0;

class Object2DTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The two images differ in width and height (4 by 2 and 3 by 5), so a rectangle shows
        // which of them gave it its size.
        env.folder.Write("RED.bmp", testsupport::Bmp24(4, 2, [](int, int) { return 0xFF0000u; }));
        env.folder.Write("GREEN.bmp", testsupport::Bmp24(3, 5, [](int, int) { return 0x00FF00u; }));
        test::OpenScreen640(env.folder);
    }

    // Image "0" red, image "1" green; animation "BLINK" shows 0 for one tick, then 1 moved
    // right by 10 for one tick, for ever.
    void Build(Object2D& object)
    {
        // The images go in before the frames, because AddFrame returns null for an image name that
        // the object does not know.
        object.AddImage("RED.bmp", "0", 0);
        object.AddImage("GREEN.bmp", "1", 0);
        Anim2D* blink = object.AddAnim("BLINK", -1);
        ASSERT_NE(object.AddFrame(*blink, "0", "0", 0, 0, 1), nullptr);
        ASSERT_NE(object.AddFrame(*blink, "1", "1", 10, 0, 1), nullptr);
    }

    test::TestPlatform env;
};

TEST_F(Object2DTest, DrawingShowsTheFrameAndAdvancesTheAnimation)
{
    Object2D object;
    Build(object);
    object.SetPosition(20, 30);
    object.Activate();
    ASSERT_TRUE(object.IsActive());
    ASSERT_NE(object.CurrentAnim(), nullptr);
    EXPECT_EQ(object.CurrentAnim()->GetName(), "BLINK");

    // Each frame stands for two draws (1 tick left, then 0), then the next one follows.
    const struct {
        int x;
        std::uint16_t colour;
    } draws[] = { { 20, kRed }, { 20, kRed }, { 30, kGreen }, { 30, kGreen }, { 20, kRed } };
    for (const auto& draw : draws) {
        // Clears what the previous draw left, so that an old pixel cannot pass for a new one.
        TheScreen().Fill(0);
        // Read before Draw, which may already step to the next frame. The position includes the
        // frame's offset: 20 for the first frame and 20 + 10 = 30 for the second.
        EXPECT_EQ(object.GetX(), draw.x);
        object.Draw(nullptr);
        EXPECT_EQ(test::BackPixel(draw.x, 30), draw.colour) << draw.x;
    }

    Raster target(64, 64);
    target.Activate();
    object.SetPosition(0, 0);
    // This is the sixth draw. The fifth began the red frame again, so this one is the second of
    // its two draws and still shows red, now at the raster's corner.
    object.Draw(&target);
    const auto& pixels = target.surface->Pixels();
    // Joins two bytes, low byte first, into one pixel: 0x00 and 0xF8 give 0xF800.
    EXPECT_EQ(pixels[0] | pixels[1] << 8, kRed);
}

TEST_F(Object2DTest, RectangleTakesItsSizeFromTheFirstNamedImage)
{
    Object2D empty;
    empty.AddImage("RED.bmp", "0", 0);
    empty.Activate();
    // An image alone gives no size; without a current animation the rectangle is empty.
    EXPECT_EQ(empty.GetRect(), platform::SurfaceRect {});
    empty.Draw(nullptr); // no animation: nothing to draw

    Object2D object;
    object.AddImage("RED.bmp", "NONE", 0); // loaded, but skipped for the size
    object.AddImage("GREEN.bmp", "1", 0);
    object.AddImage("RED.bmp", "0", 0);
    Anim2D* still = object.AddAnim("STILL", 0);
    object.AddFrame(*still, "0", "0", 2, 3, 5);
    object.SetPosition(10, 10);
    object.Activate();
    // The corner is the position plus the frame's offset, 10 + 2 and 10 + 3. The size is that of
    // GREEN, 3 by 5, so the far corner is 15, 18, although the frame itself shows the 4 by 2 image
    // "0".
    EXPECT_EQ(object.GetRect(), (platform::SurfaceRect { 12, 13, 15, 18 }));
    EXPECT_EQ(object.GetWidth(), 3);
    EXPECT_EQ(object.GetHeight(), 5);
}

TEST_F(Object2DTest, FramesNeedAKnownImage)
{
    Object2D object;
    object.AddImage("RED.bmp", "0", 0);
    Anim2D* anim = object.AddAnim("A", -1);
    // An unknown image name is refused and leaves the animation without a frame.
    EXPECT_EQ(object.AddFrame(*anim, "0", "MISSING", 0, 0, 1), nullptr);
    EXPECT_EQ(anim->Frames().Count(), 0u);
    // The name "NONE" is accepted without an image of that name: the frame is added but has no
    // picture.
    Frame2D* blank = object.AddFrame(*anim, "0", "NONE", 0, 0, 1);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->Image(), nullptr);
    EXPECT_EQ(object.ImageCount(), 1u);
    EXPECT_EQ(object.SetAnim("B"), nullptr);
    EXPECT_EQ(object.SetAnim("A"), anim);
    // Choosing an animation makes its first frame current, even one without a picture.
    EXPECT_EQ(anim->CurrentFrame(), blank);
}

TEST_F(Object2DTest, TextBlockReadsImagesAndAnimations)
{
    // The SOUND line must be skipped without disturbing the lines after it. In WAIT the frame "0"
    // shows the image "1", so mixing up the two names would be noticed. Reading stops at the
    // closing brace, which leaves AFTER as the next token.
    env.folder.Write("object.txt",
        "  CEL 0 RED.bmp TRANSPARENT\n"
        "  SOUND ignored\n"
        "  CEL 1 GREEN.bmp OPAQUE\n"
        "  ANIM WAIT 0\n  {\n    FRAME 0 1 0 0 4\n  }\n"
        "  ANIM BLINK -1\n  {\n    FRAME 0 0 0 0 1\n    FRAME 1 1 10 0 1\n  }\n"
        "}\nAFTER\n");
    File file;
    ASSERT_TRUE(file.Open(env.folder.Prefix().c_str(), "object.txt", File::kRead, false));
    Object2D object;
    object.ParseText(file);
    std::string next;
    file.ReadToken(next, true);
    EXPECT_EQ(next, "AFTER");

    EXPECT_EQ(object.ImageCount(), 2u);
    // The first animation is current as read: its frame "0" with its ticks, bound to image "1".
    ASSERT_NE(object.CurrentAnim(), nullptr);
    EXPECT_EQ(object.CurrentAnim()->GetName(), "WAIT");
    ASSERT_NE(object.CurrentAnim()->CurrentFrame(), nullptr);
    ASSERT_NE(object.CurrentAnim()->CurrentFrame()->Image(), nullptr);
    EXPECT_EQ(object.CurrentAnim()->CurrentFrame()->Image()->GetName(), "1");

    object.SetPosition(20, 30);
    object.Activate();
    ASSERT_FALSE(object.HasError());
    // BLINK starts at its first frame, so two red draws come before the green one.
    ASSERT_NE(object.SetAnim("BLINK"), nullptr);
    const struct {
        int x;
        std::uint16_t colour;
    } draws[] = { { 20, kRed }, { 20, kRed }, { 30, kGreen } };
    for (const auto& draw : draws) {
        TheScreen().Fill(0);
        object.Draw(nullptr);
        EXPECT_EQ(test::BackPixel(draw.x, 30), draw.colour) << draw.x;
    }
}

TEST_F(Object2DTest, EmptyTextBlockHasNoCurrentAnimation)
{
    // The block has an image but no animation, so there is no frame to take a position or a size
    // from.
    env.folder.Write("empty.txt", "CEL 0 RED.bmp OPAQUE\n}\n");
    File file;
    ASSERT_TRUE(file.Open(env.folder.Prefix().c_str(), "empty.txt", File::kRead, false));
    Object2D object;
    object.ParseText(file);
    EXPECT_EQ(object.ImageCount(), 1u);
    EXPECT_EQ(object.CurrentAnim(), nullptr);
    EXPECT_EQ(object.GetRect(), platform::SurfaceRect {});
}

class Object2DFileTest : public Object2DTest {
protected:
    void SaveList(kaListNamedSL& list)
    {
        BinaryFile file;
        ASSERT_TRUE(file.Create(folder.c_str(), "objects.bin", "Objects"));
        list.Save(file);
        // Close is checked as well, so that a failed write is noticed here and not later as a
        // wrong load.
        ASSERT_TRUE(file.Close());
    }
    // Writes the body with `write` and loads it back as a list of objects.
    void LoadList(kaListNamedSL& list, ErrorCode& error)
    {
        BinaryFile file;
        ASSERT_TRUE(file.Open(folder.c_str(), "objects.bin"));
        list.Load(file);
        error = file.GetError();
    }
    // Writes the fields one by one, which lets a test make records that Save would not produce.
    void WriteBody(const std::function<void(BinaryFile&)>& write)
    {
        BinaryFile file;
        ASSERT_TRUE(file.Create(folder.c_str(), "objects.bin", "Objects"));
        write(file);
        ASSERT_TRUE(file.Close());
    }

    // Can be set here because env belongs to the base class and is already built.
    std::string folder = env.folder.Prefix();
};

TEST_F(Object2DFileTest, ObjectRoundTripsThroughTheFactory)
{
    {
        kaListNamedSL list(true);
        auto* object = new Object2D();
        object->SetName("EYES");
        Build(*object);
        Cel2D* extra = object->AddImage("GREEN.bmp", "SHUT", 0);
        extra->flags |= Raster::kTransparent;
        Anim2D* shut = object->AddAnim("SHUT", 2);
        Frame2D* hidden = object->AddFrame(*shut, "0", "SHUT", -4, 7, -1);
        hidden->hidden = 1;
        object->AddFrame(*shut, "1", "NONE", 0, 0, 3);
        // SHUT is the second animation, so finding it current after loading shows that the choice
        // is stored and not reset to the first.
        object->SetAnim("SHUT");
        list.Append(object);
        SaveList(list);
    }
    kaListNamedSL list(true);
    ErrorCode error = kNoError;
    LoadList(list, error);
    ASSERT_EQ(error, kNoError);
    ASSERT_EQ(list.Count(), 1u);
    ASSERT_EQ(list.Front()->GetClassId(), Object2D::kClassId);
    auto& object = static_cast<Object2D&>(*list.Front());
    EXPECT_EQ(object.GetName(), "EYES");
    EXPECT_EQ(object.ImageCount(), 3u);
    ASSERT_NE(object.CurrentAnim(), nullptr);
    const Anim2D& shut = *object.CurrentAnim();
    EXPECT_EQ(shut.GetName(), "SHUT");
    EXPECT_EQ(shut.loopCount, 2);
    EXPECT_EQ(shut.ticksLeft, -1);
    ASSERT_EQ(shut.Frames().Count(), 2u);
    const auto& first = static_cast<const Frame2D&>(*shut.Frames().Front());
    // The current frame must be the very object in the loaded list, not a separate copy.
    EXPECT_EQ(shut.CurrentFrame(), &first);
    EXPECT_EQ(first.hidden, 1u);
    EXPECT_EQ(first.x, -4);
    EXPECT_EQ(first.definitionY, 7);
    EXPECT_EQ(first.ticks, -1);
    EXPECT_EQ(first.ImageName(), "SHUT");

    // Activation loads the images again and binds the frames to them; BLINK then draws as built.
    object.SetPosition(20, 30);
    object.Activate();
    ASSERT_FALSE(object.HasError());
    EXPECT_NE(first.Image(), nullptr);
    ASSERT_NE(object.SetAnim("BLINK"), nullptr);
    TheScreen().Fill(0);
    object.Draw(nullptr);
    EXPECT_EQ(test::BackPixel(20, 30), kRed);
}

TEST_F(Object2DFileTest, FrameRecordBytes)
{
    {
        kaListNamedSL list(true);
        auto* frame = new Frame2D("1", "EYE", -2, 3, 5);
        frame->hidden = 1;
        list.Append(frame);
        SaveList(list);
    }
    // Skips the first 128 bytes, so that the comparison begins with the list itself.
    const std::string bytes = env.folder.ReadAll("objects.bin").substr(128);
    std::string expected("\x01\x00\x00\x00\x54\x20", 6); // count 1, class id 0x2054
    // Names fill 32 bytes, padded with zeros: 1 + 31 here and 3 + 29 for "EYE" below.
    expected += std::string("1") + std::string(31, '\0');
    // Four 32-bit values, low byte first: hidden 1, x -2 as FE FF FF FF, y 3 and ticks 5. The
    // explicit length keeps the zero bytes in the literal.
    expected += std::string("\x01\x00\x00\x00\xFE\xFF\xFF\xFF\x03\x00\x00\x00\x05\x00\x00\x00", 16);
    expected += std::string("EYE") + std::string(29, '\0');
    expected += std::string("\x00\x00", 2); // no script, not started
    EXPECT_EQ(bytes, expected);
}

TEST_F(Object2DFileTest, UnreadableOrForeignRecordsAreRefused)
{
    // A frame whose script presence byte is neither 0 nor 1.
    WriteBody([](BinaryFile& file) {
        file.PutU32(1);
        file.PutU16(Frame2D::kClassId);
        file.PutFixedString("0", 32);
        // Hidden, x, y and ticks, all zero, so the presence byte written further down is the one
        // field out of range.
        for (int field = 0; field < 4; ++field)
            file.PutU32(0);
        file.PutFixedString("NONE", 32);
        file.PutU8(2);
        file.PutU8(0);
    });
    kaListNamedSL frames(true);
    ErrorCode error = kNoError;
    LoadList(frames, error);
    EXPECT_EQ(error, kErrorFileInvalid);

    // An animation whose frame list holds a plain named object: the object is dropped, so that
    // nothing treats it as a frame.
    WriteBody([](BinaryFile& file) {
        file.PutU32(1);
        file.PutU16(Anim2D::kClassId);
        file.PutFixedString("A", 32);
        file.PutI32(-1);
        file.PutI32(-1);
        file.PutI32(0);
        // The frame list has one entry, the plain named object whose id and name follow.
        file.PutU32(1);
        file.PutU16(Named::kClassId);
        file.PutFixedString("0", 32);
        file.PutU8(1);
        // The name is that of the dropped object, so no current frame may result from it.
        file.PutFixedString("0", 32);
    });
    kaListNamedSL anims(true);
    // The variable still holds kErrorFileInvalid from the first part; LoadList replaces it with
    // the result of this load.
    LoadList(anims, error);
    EXPECT_EQ(error, kNoError);
    ASSERT_EQ(anims.Count(), 1u);
    const auto& anim = static_cast<const Anim2D&>(*anims.Front());
    EXPECT_TRUE(anim.Frames().IsEmpty());
    EXPECT_EQ(anim.CurrentFrame(), nullptr);

    // Objects nested inside objects without end are refused before they exhaust the stack.
    WriteBody([](BinaryFile& file) {
        file.PutU32(1);
        // Each level is a class id, a name and a count of one, so the next level is read as the
        // content of the one before, 200 deep.
        for (int level = 0; level < 200; ++level) {
            file.PutU16(Object2D::kClassId);
            file.PutFixedString("DEEP", 32);
            file.PutU32(1);
        }
    });
    kaListNamedSL deep(true);
    LoadList(deep, error);
    EXPECT_EQ(error, kErrorFileInvalid);
}

} // namespace
} // namespace engine
