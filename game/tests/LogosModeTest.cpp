#include "game/modes/LogosMode.h"

#include "engine/core/ErrorBox.h"
#include "engine/core/FrameClock.h"
#include "engine/core/GlobalLists.h"
#include "engine/testing/ScreenFixture.h"
#include "game/modes/ScreenNames.h"
#include "tests/support/BmpFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace game::test {
namespace {

// The three logos as plain pictures of their own colours, and the mode between an empty screen
// and a main menu that notes its activation.
class LogosModeTest : public testing::Test {
protected:
    struct MainMenuStandIn : engine::Menu {
        MainMenuStandIn()
            : engine::Menu(screen::kMainMenu)
        {
        }
        void Activate() override { ++activations; }
        int activations = 0;
    };

    LogosModeTest()
    {
        for (const auto& [file, colour] : kLogos)
            env.folder.Write(file, testsupport::Bmp16(640, 480, [colour = colour](int, int) { return colour; }));
        engine::test::OpenScreen640(env.folder);
        // After the screen's own box.
        engine::ErrorBox::SetHandler([this](std::uint32_t, std::uint32_t, const std::string& text) {
            if (text.find(".bmp") != std::string::npos)
                errors.push_back(text);
            return engine::ErrorBox::kAnswerGiveUp;
        });
        engine::ScreenList().Append(menu);
        engine::ScreenList().Append(logos);
        engine::CurrentTime = 1000;
    }
    ~LogosModeTest() override { engine::ErrorBox::SetHandler(nullptr); }

    // Runs a frame at the time and answers the colour of the picture it flipped to the front.
    std::uint16_t FrameAt(std::uint32_t time)
    {
        engine::CurrentTime = time;
        engine::TheScreen().Fill(0);
        logos->Update();
        return engine::test::Pixel16(*engine::TheScreen().primary, 10, 10);
    }

    static constexpr std::pair<const char*, std::uint32_t> kLogos[] = { { LogosMode::kLicensorLogo, 0xF80000 },
        { LogosMode::kPublisherLogo, 0x00F800 }, { LogosMode::kStudioLogo, 0x0000F8 } };
    static constexpr std::uint16_t kRed = 0xF800;
    static constexpr std::uint16_t kGreen = 0x07E0;
    static constexpr std::uint16_t kBlue = 0x001F;

    engine::test::TestPlatform env;
    std::vector<std::string> errors;
    MainMenuStandIn* menu = new MainMenuStandIn();
    LogosMode* logos = new LogosMode();
};

TEST_F(LogosModeTest, TwoSecondsOfNothingThenEachLogoForJustOverTwoSeconds)
{
    logos->Activate();
    EXPECT_TRUE(errors.empty());
    // Frame time, then what the front shows after that frame (0: nothing drawn).
    const std::vector<std::pair<std::uint32_t, std::uint16_t>> frames = {
        { 1000, 0 },
        { 3000, 0 }, // 2000 ms exactly: the step goes on
        { 3001, 0 }, // more than 2000 ms: the step advances after this frame's drawing
        { 3002, kRed },
        { 5001, kRed },
        { 5002, kRed },
        { 5003, kGreen },
        { 7002, kGreen },
        { 7003, kGreen },
        { 7004, kBlue },
        { 9003, kBlue },
        { 9004, kBlue },
    };
    for (const auto& [time, colour] : frames)
        EXPECT_EQ(FrameAt(time), colour) << "at " << time;
    EXPECT_EQ(menu->activations, 0);
    FrameAt(9005);
    EXPECT_EQ(menu->activations, 1);
    EXPECT_EQ(engine::PendingScreen, menu);
}

// The program activates the logos at the end of its start-up, before the frame clock first moves:
// the two blank seconds count from the first frame, however long the start-up took.
TEST_F(LogosModeTest, TheSequenceCountsFromTheFirstFrame)
{
    engine::CurrentTime = 0;
    logos->Activate();
    const std::uint32_t first = 1800;
    EXPECT_EQ(FrameAt(first), 0);
    EXPECT_EQ(FrameAt(first + 2000), 0);
    EXPECT_EQ(FrameAt(first + 2001), 0);
    EXPECT_EQ(FrameAt(first + 2002), kRed);
    std::uint32_t time = first + 2002;
    while (menu->activations == 0 && time < first + 20000)
        FrameAt(time += 58);
    EXPECT_GT(time - first, 8000u) << "two blank seconds and three logos of two seconds";
}

TEST_F(LogosModeTest, AnotherActivationStartsAgain)
{
    logos->Activate();
    FrameAt(1000);
    FrameAt(3001);
    FrameAt(5002);
    ASSERT_EQ(logos->Step(), 2u);
    engine::CurrentTime = 6000;
    logos->Activate();
    EXPECT_EQ(logos->Step(), 0u);
    EXPECT_EQ(FrameAt(7000), 0);
}

// The engine's box offers a retry; giving up leaves the picture out.
TEST_F(LogosModeTest, AMissingLogoIsToldOnceAndItsStepShowsNothing)
{
    std::filesystem::remove(env.folder.Path() / LogosMode::kPublisherLogo);
    logos->Activate();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Cordv"), std::string::npos) << errors[0];
    FrameAt(1000);
    FrameAt(3001);
    FrameAt(5002);
    EXPECT_EQ(FrameAt(5003), 0);
    EXPECT_EQ(errors.size(), 1u);
}

} // namespace
} // namespace game::test
