// Every model file that the build generates into the art folder, drawn by the engine with the
// game's render states from above, from the side and from below: the picture is the one drawn
// without culling from only the faces whose outward normals turn towards the eye. So the device
// culls no face that the game shows, and each face winds the way its normals point.
#include "engine/model/Model.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Render3DHooks.h"
#include "engine/render/Scene.h"
#include "engine/render/ScreenDevice3D.h"
#include "engine/tests/ModelFixture.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine {
namespace {

struct View {
    const char* name;
    Vector3 direction; // from the model's centre towards the eye, in units of the model's size
};

// Slightly off the axes, so that no face of a box is seen exactly edge on.
constexpr std::array kViews {
    View { "above", { 0.3f, 1.0f, 0.45f } },
    View { "side", { 1.0f, 0.12f, 0.55f } },
    View { "below", { 0.35f, -1.0f, 0.4f } },
};

Vector3 ToVector(const Vector4& v)
{
    return { v.x, v.y, v.z };
}

class GeneratedModelViews : public test::ModelDeviceFixture {
protected:
    GeneratedModelViews() { TextureFolder = ENGINE_ART_DIR; }

    std::vector<std::uint8_t> Draw(Scene& scene, std::uint32_t cullMode)
    {
        TheDevice()->SetRenderState(platform::RenderState::CullMode, cullMode);
        TheScreen().ClearViewport();
        scene.Update();
        const auto& pixels = TheScreen().back->Pixels();
        return { pixels.begin(), pixels.end() };
    }

    static std::vector<std::uint8_t> Blank()
    {
        TheScreen().ClearViewport();
        const auto& pixels = TheScreen().back->Pixels();
        return { pixels.begin(), pixels.end() };
    }

    // Keeps the triangles whose outward normal (the winding's normal, turned to the side of the
    // vertices' normals) turns towards the eye.
    static void KeepFacing(BRep& part, const Vector3& eye)
    {
        for (std::uint32_t g = 0; g < part.GetGroupCount(); ++g) {
            std::vector<std::uint16_t> kept;
            const std::uint32_t count = part.GetIndexCount(g);
            for (std::uint32_t i = 0; i + 3 <= count; i += 3) {
                const std::uint16_t* corner = part.GetIndices(g, i);
                const Vector3 a = ToVector(*part.GetSourceVertices(corner[0]));
                const Vector3 wound = (ToVector(*part.GetSourceVertices(corner[1])) - a)
                                          .Cross(ToVector(*part.GetSourceVertices(corner[2])) - a);
                Vector3 stored;
                for (int k = 0; k < 3; ++k) {
                    const Vector4& n = *part.GetSourceNormals(corner[k]);
                    stored = { stored.x + n.x, stored.y + n.y, stored.z + n.z };
                }
                const float outward = wound.Dot(stored) < 0 ? -1.0f : 1.0f;
                if (outward * wound.Dot(eye - a) > 0)
                    kept.insert(kept.end(), corner, corner + 3);
            }
            part.AllocGroupIndices(g, static_cast<std::uint32_t>(kept.size()));
            std::copy(kept.begin(), kept.end(), part.GroupIndices(g));
        }
    }
};

TEST_F(GeneratedModelViews, EveryFaceTheGameShowsIsDrawnFromEverySide)
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(ENGINE_ART_DIR))
        if (entry.path().extension() == ".x")
            files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 12u) << "the build writes the model set into " << ENGINE_ART_DIR;

    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        std::filesystem::copy_file(std::string(ENGINE_ART_DIR) + file, env.folder.Path() / file);
        Model model(env.folder.Prefix().c_str(), file.c_str());
        model.Activate();
        ASSERT_GT(model.PartCount(), 0u);
        Vector3 low { 1e9f, 1e9f, 1e9f }, high { -1e9f, -1e9f, -1e9f };
        for (std::size_t p = 0; p < model.PartCount(); ++p) {
            BRep& part = *model.Part(p);
            part.CalcBounds();
            low = { std::min(low.x, part.BoundsMin().x), std::min(low.y, part.BoundsMin().y),
                std::min(low.z, part.BoundsMin().z) };
            high = { std::max(high.x, part.BoundsMax().x), std::max(high.y, part.BoundsMax().y),
                std::max(high.z, part.BoundsMax().z) };
        }
        const Vector3 centre { (low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2 };
        // The whole model in the picture: the field is 35 degrees across.
        const float distance = 1.8f * (high - low).Length();

        for (const View& view : kViews) {
            SCOPED_TRACE(view.name);
            const Vector3 towards = view.direction.Normalised();
            const Vector3 eye { centre.x + towards.x * distance, centre.y + towards.y * distance,
                centre.z + towards.z * distance };
            Model shown(env.folder.Prefix().c_str(), file.c_str());
            shown.Activate();
            Scene scene(640, 480);
            TheScene = &scene;
            scene.ApplyViewMode();
            Camera& camera = scene.camera;
            scene.perspectiveNode.matrix.SetFrustum(
                camera.left, camera.right, camera.bottom, camera.top, camera.nearPlane, 4 * distance);
            scene.camera.view = BuildLookAtMatrix(eye, centre, { 0, 1, 0 });
            DirectionalLight light(TheRenderer(), { 1, 1, 1 }, { -0.4f, -1.0f, -0.6f });
            light.Use(*TheViewport());
            AnimateTransform root { "ObjectRoot" };
            for (std::size_t p = 0; p < shown.PartCount(); ++p)
                root.AddChild(shown.Part(p));
            scene.AddObject(&root);

            const std::vector<std::uint8_t> culled = Draw(scene, platform::cull::kClockwise);
            for (std::size_t p = 0; p < shown.PartCount(); ++p)
                KeepFacing(*shown.Part(p), eye);
            const std::vector<std::uint8_t> facing = Draw(scene, platform::cull::kNone);
            EXPECT_TRUE(culled == facing) << "the game's culling differs from the faces that turn to the eye";
            // The game shows every model from above and from the side.
            if (view.direction.y > 0) {
                EXPECT_TRUE(culled != Blank()) << "nothing drawn";
            }

            scene.RemoveObject(&root, nullptr);
            for (RenderNode* child = root.FirstChild(); child; child = root.FirstChild())
                root.RemoveChild(child);
            TheScene = nullptr;
        }
        SetScreenRenderStates();
    }
}

} // namespace
} // namespace engine
