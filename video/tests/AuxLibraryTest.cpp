/*
 * Exercises UpcodeFrameAux against fixture directories, one without the library and one whose
 * library lacks some entries. A recording message box stands in for the real one, so the tests can
 * check the user-visible errors along with the returned value.
 */
#include "video/display/AuxLibrary.h"

#include "DisplayTestSupport.h"
#include "platform/Environment.h"
#include "video/api/Status.h"

#include <gtest/gtest.h>

namespace {

using namespace video;

// Collects the message boxes shown.
class RecordingBox final : public platform::MessageBox {
public:
    std::vector<std::pair<std::string, std::string>> shown;
    platform::MessageAnswer Show(
        const std::string& title, const std::string& text, platform::MessageButtons, platform::MessageIcon) override
    {
        shown.emplace_back(title, text);
        return platform::MessageAnswer::Ok;
    }
};

// Found relative to the distribution directory named by ZORBY_DIST, so that variable must be set
// for the tests to find the fixtures.
std::string Fixtures()
{
    return platform::Environment::FromProcess().Get("ZORBY_DIST") + "/../tests/fixtures";
}

TEST(AuxLibrary, MissingLibraryIsReportedAtEveryRequest)
{
    AuxLibrary aux;
    RecordingBox box;
    test::PlanarPicture picture(16, 16);
    const DisplayPicture view = picture.View();
    // A failed load is not remembered as already reported: two requests must give two boxes.
    for (int request = 0; request < 2; ++request)
        EXPECT_EQ(UpcodeFrameAux(aux, &view, Fixtures() + "/missing", box, 1, 2, 3), status::kBadArgument);
    ASSERT_EQ(box.shown.size(), 2u);
    EXPECT_EQ(box.shown[1].first, "QuilsAux Error!");
    EXPECT_EQ(box.shown[1].second, "Failed to load QuilsAux.dll, error = 126");
    // A null picture takes precedence over the missing library and changes the status.
    EXPECT_EQ(UpcodeFrameAux(aux, nullptr, Fixtures() + "/missing", box, 1, 2, 3), status::kNotOpen);
}

TEST(AuxLibrary, UpcodingCallsTheEntryWithThePicture)
{
    AuxLibrary aux;
    RecordingBox box;
    test::PlanarPicture picture(32, 16, 7, 11, 13);
    const DisplayPicture view = picture.View();
    // The sum is 714. The unequal weights on 13 and 11 make an exchange of those two values
    // visible: it would give 716.
    EXPECT_EQ(UpcodeFrameAux(aux, &view, Fixtures() + "/aux", box, 100, 200, 300),
        100u + 200 + 300 + 16 + 32 + 7 + 2 * 13 + 3 * 11);
    // Five entries are looked up but missing; each is reported once, at the load.
    ASSERT_EQ(box.shown.size(), 5u);
    EXPECT_EQ(box.shown[0].first, "Bad Function Pointer");
    EXPECT_EQ(box.shown[0].second, "Unable to get address for ShowMotionVectors(), error == 127");
    EXPECT_EQ(box.shown[4].second, "Unable to get address for FormatPictureSized8(), error == 127");
    // Reusing the same AuxLibrary must not repeat the lookup reports.
    UpcodeFrameAux(aux, &view, Fixtures() + "/aux", box, 0, 0, 0);
    EXPECT_EQ(box.shown.size(), 5u);
}

} // namespace
