/*
 * Plays a movie against a scripted fake of the movie library and checks which library calls come
 * out, in what order and with what arguments. The fake's export functions are plain functions, so
 * they find their state through one global pointer, which the fixture sets before a play and
 * clears afterwards. Each work call moves the manual clock, so input scripted by time falls due
 * while Play is still looping, and the statuses it returns steer that loop. Screen flips, the
 * release of the sound and the message boxes are read from the test platform around the play. The
 * last test leaves the library aside and checks how a list of movies is read and played by name.
 */
#include "engine/ui/MovieMPEG.h"

#include "engine/core/File.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/sound/MovieLibrary.h"
#include "engine/sound/SoundMgr.h"
#include "engine/tests/InputTestSupport.h"
#include "engine/tests/ScreenFixture.h"
#include "engine/ui/Movies.h"
#include "platform/draw/headless/HeadlessPresenter.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

// Statuses that the scripts return from Work. The first three keep the loop going, and of these
// kShown is the one that must cause a flip; kEnd ends the loop.
constexpr std::int32_t kShown = 0x000F0103;
constexpr std::int32_t kNothingDue = 0x000F0106;
constexpr std::int32_t kProgress = 0x000F010B;
constexpr std::int32_t kEnd = 0x400F0012;

// A movie library that records every call with its arguments and answers from a script. Each
// work call moves the test clock on by 10 ms, so that scripted input arrives during the movie.
struct FakeLibrary {
    std::int32_t openResult = 0;
    // One status for each work call in turn. When it runs out Work answers kEnd, so a script of 50
    // entries that never ends by itself gives 51 work calls.
    std::vector<std::int32_t> workScript;
    std::vector<std::string> calls;
    std::vector<bool> releasedDuringWork;
    // The handle seen by Open; Record compares the handle of each later call with it.
    void* handle = nullptr;
    bool handleZeroAtOpen = false;
    bool workInfoZeroAtFirstWork = false;
    const void* windowTarget = nullptr;
    std::size_t worked = 0;
    // Not owned. Work dereferences it, so it must be set before a play.
    platform::ManualClock* clock = nullptr;
};

// The exports have no argument that could carry test state, so they share this pointer. It is null
// outside the life of a fixture, and calling an export then would dereference null.
FakeLibrary* fake = nullptr;

// Upper case without a prefix or leading zeros, so 0x490 becomes "490" and zero becomes "0".
std::string Hex(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%X", value);
    return text;
}

// A call with a handle other than the opened one gets a suffix, which makes any comparison with
// the expected text fail.
void Record(void* handle, const std::string& call)
{
    fake->calls.push_back(handle == fake->handle ? call : call + " (another handle)");
}

std::int32_t Open(void* handle, const char* path, std::uint32_t offset, std::uint32_t options, const char* index,
    std::int32_t subfile)
{
    // Set before Record runs, so that the open call itself is compared with its own handle.
    fake->handle = handle;
    const auto* bytes = static_cast<const std::uint8_t*>(handle);
    // Looked at here because the caller must hand over a cleared handle; the fake itself never
    // writes into it.
    fake->handleZeroAtOpen
        = std::all_of(bytes, bytes + video::kSessionHandleSize, [](std::uint8_t b) { return b == 0; });
    Record(handle,
        "open " + std::string(path) + " " + std::to_string(offset) + " " + std::to_string(options) + " "
            + (index ? index : "null") + " " + std::to_string(subfile));
    return fake->openResult;
}

std::int32_t SetOptions(void* handle, std::uint32_t mask, std::uint32_t values, void* sink)
{
    // A sink would add a word to the text, so the expected "options 490 480" also shows that none
    // was passed.
    Record(handle, "options " + Hex(mask) + " " + Hex(values) + (sink ? " sink" : ""));
    return 0;
}

std::int32_t DefineWindow(void* handle, const QstWindowSpec* spec)
{
    // Kept as a pointer beside the text, since an address differs from run to run and cannot stand
    // in the expected strings.
    fake->windowTarget = spec->target;
    Record(handle, "window " + std::to_string(spec->flags));
    return 0;
}

std::int32_t DefineView(void* handle, const QstRect* view, std::int32_t reserved)
{
    Record(handle,
        "view " + std::to_string(view->left) + "," + std::to_string(view->top) + "," + std::to_string(view->right) + ","
            + std::to_string(view->bottom) + " " + std::to_string(reserved));
    return 0;
}

std::int32_t SetPlaySpeed(void* handle, std::int32_t speed, std::int32_t value)
{
    Record(handle, "speed " + std::to_string(speed) + " " + std::to_string(value));
    return 0;
}

std::int32_t Work(void* handle, void* info)
{
    // The block can be checked on the first call alone, because the write below leaves it non-zero
    // from then on.
    if (fake->worked == 0) {
        const auto* words = static_cast<const std::uint32_t*>(info);
        fake->workInfoZeroAtFirstWork = std::all_of(words, words + 5, [](std::uint32_t w) { return w == 0; });
    }
    static_cast<std::uint32_t*>(info)[0] = 0xFFFF; // the library writes into the block
    // Sampled inside the call, because the sound is back by the time Play returns and a test could
    // no longer see the release.
    fake->releasedDuringWork.push_back(SoundManager().IsReleased());
    // The clock moves before the status goes back, so after the third call it stands at 30 ms and
    // input scripted for 25 ms is due.
    fake->clock->Advance(10);
    const std::int32_t status = fake->worked < fake->workScript.size() ? fake->workScript[fake->worked] : kEnd;
    ++fake->worked;
    Record(handle, "work");
    return status;
}

std::int32_t Close(void* handle)
{
    Record(handle, "close");
    return 0;
}

constexpr MovieLibraryExports kFakeExports { Open, SetOptions, DefineWindow, DefineView, SetPlaySpeed, Work, Close };

class MovieMPEGTest : public ::testing::Test {
protected:
    // The input script has to come in through the constructor, because rig_ takes it when it is
    // built.
    explicit MovieMPEGTest(const std::string& script = {})
        : rig_(script)
    {
        test::OpenScreen640(rig_.test.folder);
        MoviesFolder = "MOVIES\\";
        library_.clock = rig_.test.clock;
        fake = &library_;
        SetMovieLibraryForTest(&kFakeExports);
        rig_.FrameAt(0); // the main loop's last frame before the movie
    }
    ~MovieMPEGTest() override
    {
        // The globals point at this fixture's library_ and must be cleared before it goes, or a
        // later play would reach a dead object.
        SetMovieLibraryForTest(nullptr);
        fake = nullptr;
    }

    // A fresh library for the next play.
    void Reset(std::int32_t openResult, std::vector<std::int32_t> workScript)
    {
        // Assigning in place keeps the address that the global pointer holds, but it also clears
        // the clock, which is therefore set again below.
        library_ = FakeLibrary();
        library_.openResult = openResult;
        library_.workScript = std::move(workScript);
        library_.clock = rig_.test.clock;
    }

    std::uint64_t Presented() const { return rig_.test.presenter->PresentCount(); }
    // Matches the whole text, so a work call recorded with another handle is not counted.
    std::size_t Works() const { return std::count(library_.calls.begin(), library_.calls.end(), "work"); }

    void PlayMovie()
    {
        movie_.SetFileName("INTRO.MPG");
        // The count before the play is kept because frames were presented earlier; tests compare
        // the difference.
        presentedBefore_ = Presented();
        movie_.Play();
    }

    // Declared first, so it is built before library_, which borrows its clock, and destroyed after
    // it.
    test::InputRig rig_;
    FakeLibrary library_;
    MovieMPEG movie_;
    std::uint64_t presentedBefore_ = 0;
};

TEST_F(MovieMPEGTest, CallsTheLibraryInOrderAndFlipsOnlyOnADrawnPicture)
{
    // Six statuses give six work calls. The single kShown is the fourth, so neither kNothingDue
    // nor kProgress may flip.
    library_.workScript = { kNothingDue, kNothingDue, kNothingDue, kShown, kProgress, kEnd };
    PlayMovie();
    const std::vector<std::string> expected = {
        "open MOVIES\\INTRO.MPG 0 0 null -1",
        "options 490 480",
        "window 2",
        "view 16,0,336,240 0",
        "speed 100 9999",
        "work",
        "work",
        "work",
        "work",
        "work",
        "work",
        "close",
    };
    EXPECT_EQ(library_.calls, expected);
    EXPECT_TRUE(library_.handleZeroAtOpen);
    EXPECT_TRUE(library_.workInfoZeroAtFirstWork);
    EXPECT_EQ(library_.windowTarget, static_cast<platform::Surface*>(TheScreen().back.get()));
    EXPECT_EQ(Presented() - presentedBefore_, 1u); // one flip, for the one drawn picture
    // One sample for each of the six work calls: the sound is released before the first and not
    // taken back until the last is over.
    EXPECT_EQ(library_.releasedDuringWork, std::vector<bool>(6, true));
    EXPECT_FALSE(SoundManager().IsReleased());
}

TEST_F(MovieMPEGTest, AnyOtherWorkStatusEndsTheLoop)
{
    // The last two values are not negative, and 0x000F0100 differs from kShown only in its low
    // digits, so neither the sign nor the upper half of a status may decide whether the loop goes
    // on.
    const std::int32_t endings[] = { kEnd, static_cast<std::int32_t>(0x800F001A), 0x000F0100, 0 };
    for (const std::int32_t ending : endings) {
        SCOPED_TRACE(Hex(static_cast<std::uint32_t>(ending)));
        // The ending comes third, after two pictures, which gives 3 work calls and 2 flips. If the
        // loop ran on, the kShown behind it would raise both counts.
        Reset(0, { kShown, kShown, ending, kShown });
        PlayMovie();
        EXPECT_EQ(Works(), 3u);
        EXPECT_EQ(library_.calls.back(), "close");
        EXPECT_EQ(Presented() - presentedBefore_, 2u);
    }
}

// Nothing that the movie object did not open is closed, whatever the open answered; only the one
// failure status is reported, with the path; the sound comes back every time.
TEST_F(MovieMPEGTest, AFailedOpenClosesNothing)
{
    struct Case {
        std::int32_t result;
        bool reported;
    };
    const Case cases[] = {
        { static_cast<std::int32_t>(0x800F0014), false }, // a missing file
        { static_cast<std::int32_t>(0x800F010E), false }, // no stream to play
        { 0x400F0019, false }, // the handle held a stream already
        { static_cast<std::int32_t>(0x80000000), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Hex(static_cast<std::uint32_t>(c.result)));
        Reset(c.result, {});
        // The message box belongs to the rig and not to library_, so Reset leaves it alone and the
        // messages of the previous case must be cleared here.
        rig_.test.messageBox->shown.clear();
        PlayMovie();
        // Comparing the whole list shows that after a failed open no options, window, work or
        // close call follows. This holds for 0x400F0019 too, although it is positive as a signed
        // number.
        EXPECT_EQ(library_.calls, std::vector<std::string> { "open MOVIES\\INTRO.MPG 0 0 null -1" });
        EXPECT_FALSE(SoundManager().IsReleased());
        if (c.reported) {
            ASSERT_EQ(rig_.test.messageBox->shown.size(), 1u);
            EXPECT_EQ(rig_.test.messageBox->shown[0].text, "There was a problem opening MOVIES\\INTRO.MPG.");
            EXPECT_EQ(rig_.test.messageBox->shown[0].icon, platform::MessageIcon::Exclamation);
        } else {
            EXPECT_TRUE(rig_.test.messageBox->shown.empty());
        }
    }
}

// Stop keys and buttons pressed during the movie end it after the pass of the loop in which they
// are seen; the work call at 30 ms is the third.
struct StopCase {
    const char* name;
    // Input for the rig, one event to a line, beginning with its time in milliseconds.
    std::string script;
    // Expected work calls: 3 when the input at 25 ms stops the movie, 51 when nothing does.
    std::size_t works;
};

class MovieStopTest : public MovieMPEGTest, public ::testing::WithParamInterface<StopCase> {
protected:
    // GetParam is static and googletest sets the parameter before it builds the fixture, so it can
    // be used while the first base is still being constructed.
    MovieStopTest()
        : MovieMPEGTest(GetParam().script)
    {
    }
};

TEST_P(MovieStopTest, EndsAfterThePassThatSawIt)
{
    // With 10 ms for each call the script lasts 500 ms, well past the input at 25 ms.
    library_.workScript = std::vector<std::int32_t>(50, kNothingDue);
    PlayMovie();
    EXPECT_EQ(Works(), GetParam().works);
    EXPECT_EQ(library_.calls.back(), "close");
    EXPECT_FALSE(SoundManager().IsReleased());
}

// Put in front of the joystick cases so that the device exists from time 0, before its button goes
// down.
constexpr const char* kJoystick = "0 joystick plain 4 Pad\n";

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(StopKeys, MovieStopTest,
    ::testing::Values(StopCase { "Space", "25 keydown SPACE\n", 3 }, StopCase { "Escape", "25 keydown ESCAPE\n", 3 },
        StopCase { "MouseLeft", "25 mousedown 0\n", 3 }, StopCase { "MouseRight", "25 mousedown 1\n", 3 },
        StopCase { "JoystickButton0", std::string(kJoystick) + "25 joydown 0 0\n", 3 },
        StopCase { "JoystickButton1", std::string(kJoystick) + "25 joydown 0 1\n", 3 },
        // Held from before the movie: never pressed during it, so the movie plays to its end.
        StopCase { "SpaceHeldFromBefore", "0 keydown SPACE\n", 51 },
        // Other keys and buttons do not stop it.
        StopCase { "OtherKeyAndButton", "25 keydown RETURN\n25 mousedown 2\n", 51 }),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

TEST_F(MovieMPEGTest, WithoutTheLibraryOneErrorAndTheGameGoesOn)
{
    // Takes away the table that the fixture installed, so Play has to look for the real library.
    SetMovieLibraryForTest(nullptr); // the test program's folder holds no movie library
    PlayMovie();
    PlayMovie();
    EXPECT_EQ(MovieLibrary(), nullptr);
    // Two plays give one message: the failed load is reported the first time and not repeated.
    ASSERT_EQ(rig_.test.messageBox->shown.size(), 1u);
    EXPECT_NE(rig_.test.messageBox->shown[0].text.find("libQuilst32.so"), std::string::npos);
    EXPECT_EQ(rig_.test.messageBox->shown[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_FALSE(SoundManager().IsReleased());
    EXPECT_TRUE(library_.calls.empty());
}

// A movie that counts its plays.
class CountingMovie final : public Movie {
public:
    std::uint32_t Play() override
    {
        ++plays;
        return 0;
    }
    int plays = 0;
};

TEST(Movies, TextMakesNoMoviesAndPlayFindsByName)
{
    test::TestPlatform env;
    env.folder.Write("movies.txt", "{\nMOVIESMACKER intro.smk 3\nMOVIEMCI\n}\nNEXT\n");
    File text;
    ASSERT_TRUE(text.Open(env.folder.Prefix().c_str(), "movies.txt", File::kRead, false));
    Movies list;
    // The block names two movies, yet the list stays empty, because the text is read past without
    // making any.
    list.ParseText(text);
    EXPECT_TRUE(list.IsEmpty());
    std::string next;
    ASSERT_TRUE(text.ReadToken(next, true));
    EXPECT_EQ(next, "NEXT"); // read to its "}" and no further

    auto* intro = new CountingMovie();
    intro->SetName("INTRO");
    auto* ending = new CountingMovie();
    ending->SetName("ENDING");
    list.Append(intro);
    list.Append(ending);
    // The lower-case name finds ENDING. The unknown name after it plays nothing and leaves both
    // counts as they are.
    list.Play("ending");
    list.Play("NOSUCH");
    EXPECT_EQ(intro->plays, 0);
    EXPECT_EQ(ending->plays, 1);
    // Adds one play to each movie, so the counts go from 0 and 1 to 1 and 2.
    list.PlayAll();
    EXPECT_EQ(intro->plays, 1);
    EXPECT_EQ(ending->plays, 2);
}

} // namespace
} // namespace engine
