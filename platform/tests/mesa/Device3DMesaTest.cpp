// The software 3D device against Mesa's fixed-function renderer: the same scenes, matrices,
// lights, material and nearest filtering, compared per pixel. Edges differ by rasterisation
// rules; interiors agree closely.
#include "platform/tests/mesa/ReferenceScene.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using namespace platform::reference;

// A channel more than this many levels (of 255) apart counts as a differing pixel: one step of
// a 5-bit channel is 8 levels.
constexpr int kLevels = 24;

TEST(Device3DAgainstMesa, ScenesAgreeWithTheReference)
{
    // Set from measured figures (PSNR in dB, share of differing pixels) with some room: the
    // textured quad differs most where nearest sampling picks the texel across a square's edge
    // (measured 26.0 dB, 0.9 %); the untextured scenes only along their outlines (measured 37.5 to
    // 42.4 dB, 0.02 to 0.04 %).
    struct Threshold {
        double minimumPsnr;
        double maximumShareDiffering;
    };
    const auto thresholdFor = [](const ReferenceScene& scene) {
        return scene.draws.front().textured ? Threshold { 24.0, 0.02 } : Threshold { 35.0, 0.005 };
    };
    const char* keep = std::getenv("D3D_MESA_PICTURES"); // a folder for the pictures, when set
    for (const ReferenceScene& scene : TestScenes()) {
        SCOPED_TRACE(scene.name);
        const Picture ours = DrawWithDevice(scene);
        const Picture mesa = DrawWithMesa(scene);
        ASSERT_FALSE(mesa.rgb.empty()) << "no off-screen Mesa context";
        const Comparison c = Compare(ours, mesa, kLevels);
        std::printf("%-22s PSNR %6.2f dB, %5.2f %% of pixels differ by more than %d levels\n", scene.name.c_str(),
            c.psnr, 100.0 * c.shareDiffering, kLevels);
        if (keep) {
            WritePpm(ours, std::string(keep) + "/" + scene.name + " device.ppm");
            WritePpm(mesa, std::string(keep) + "/" + scene.name + " mesa.ppm");
        }
        const Threshold threshold = thresholdFor(scene);
        EXPECT_GE(c.psnr, threshold.minimumPsnr);
        EXPECT_LE(c.shareDiffering, threshold.maximumShareDiffering);
    }
}

} // namespace
