/*
 * Checks the fallback order of the picture count estimate, one source set at a time. The lambda
 * starts from a source of 1,000,000 bytes and changes only the fields a case needs, so the other
 * fields keep their defaults. The cases run from an index answer down to the bit rate formulas,
 * and several also fill in a lower source to show that it loses.
 */
#include "video/seek/FrameCountEstimate.h"

#include <gtest/gtest.h>

namespace video {
namespace {

TEST(FrameCountEstimate, TakesTheBestSourceAndSurvivesZeroRates)
{
    const auto with = [](auto change) {
        FrameCountSources s;
        s.sourceSize = 1'000'000;
        change(s);
        return s;
    };
    struct Case {
        const char* what;
        FrameCountSources sources;
        std::int32_t expected;
    };
    const Case cases[] = {
        { "unusable index", with([](auto& s) { s.indexAnswers = s.indexUnusable = true; }), -1 },
        { "complete index", with([](auto& s) {
             // The decoder's 7 must lose to the index's 480 once the index is complete.
             s.indexAnswers = s.indexComplete = true;
             s.indexPictures = 480;
             s.decoderCount = 7;
         }),
            480 },
        { "decoder's count over an incomplete index", with([](auto& s) {
             s.indexAnswers = true;
             s.decoderCount = 300;
         }),
            300 },
        { "last estimate kept", with([](auto& s) {
             s.useLastEstimate = true;
             s.lastEstimate = 77;
             // Used instead, this position would give 10 pictures in 1,000 bytes, so 10,000 for
             // the whole source.
             s.positionPictures = 9;
             s.positionOffset = 1000;
         }),
            77 },
        // 10 pictures in 50,000 bytes: 5,000 bytes a picture.
        { "from the position", with([](auto& s) {
             s.positionPictures = 9;
             s.positionOffset = 50'000;
         }),
            200 },
        // 1,000,000 bytes at 1,150,000 bit/s (2875 x 400) is 6.956 s; at 25 pictures a second 173.
        { "bare stream by bit rate", with([](auto& s) {
             s.bitRate = 2875;
             s.frameRate100 = 2500;
         }),
            173 },
        // A rate bound of 3,000 is 150,000 bytes a second: 6.67 s, 166 pictures at 25 a second.
        { "system stream by rate bound", with([](auto& s) {
             s.systemLayer = true;
             s.rateBound = 3000;
             // A decoy: 1 x 400 bit/s would stretch the source to 20,000 s and 500,000 pictures.
             s.bitRate = 1;
             s.frameRate100 = 2500;
         }),
            166 },
        { "zero bit rate", with([](auto& s) { s.frameRate100 = 2500; }), 0 },
        { "zero rate bound", with([](auto& s) {
             s.systemLayer = true;
             s.frameRate100 = 2500;
         }),
            0 },
        { "reserved picture rate", with([](auto& s) {
             s.bitRate = 2875;
             s.frameRate100 = -1;
         }),
            0 },
        { "position at offset 0", with([](auto& s) {
             // Offset 0 gives no bytes per picture, so the estimate moves on to the bit rate.
             s.positionPictures = 3;
             s.bitRate = 2875;
             s.frameRate100 = 2500;
         }),
            173 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(EstimateFrameCount(c.sources), c.expected);
    }
}

} // namespace
} // namespace video
