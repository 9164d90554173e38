/*
 * Shows one model from ArtFolder in a scene and moves its keyframes on by one frame on each
 * Update. Activate opens the scene, hangs the model's parts under their keyframe nodes, and starts
 * a UV animation on the first material with the wanted name. The scene, root_ and the nodes refer
 * to each other by plain pointer while model_ and keys_ own the nodes and parts, so Deactivate
 * unlinks before it frees. The nodes share clock_ as their driver, and its frame wraps at the
 * longest key list met while loading.
 */
#include "engine/tests/app/ModelScreen.h"

#include "engine/app/Application.h"
#include "engine/core/FrameClock.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/input/InputGlobals.h"
#include "engine/input/Keyboard.h"
#include "engine/model/AnimUVController.h"
#include "engine/model/AnimUVLibrary.h"
#include "engine/render/DisplayOptions.h"
#include "engine/render/DisplayState.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenDevice3D.h"
#include "engine/render/TextureManager.h"
#include "engine/testing/SceneDisplay.h"
#include "platform/text/AsciiCase.h"

#include <algorithm>

namespace engine {
namespace {

// The UV animation and the material of the model it plays on (the power-up crate's face).
constexpr const char* kUVAnimation = "PUBuild.uva";
constexpr const char* kAnimatedMaterial = "Shader_3";
constexpr float kStepsPerSecond = 10.0f;
// The camera looks at the model standing on y = 0 at the origin, from the front and above.
constexpr Vector3 kModelEye { 0, 7, 20 };
constexpr Vector3 kTarget { 0, 2.5f, 0 };

} // namespace

ModelScreen::ModelScreen(std::function<void(const std::string&)> log, std::string modelFile)
    : Menu(kName)
    , log_(std::move(log))
    , modelFile_(std::move(modelFile))
{
}

ModelScreen::~ModelScreen()
{
    // TheScene is a plain global pointer, so it is cleared only while it points at this screen's
    // scene; a scene that another screen has opened stays in place.
    if (TheScene == scene_.get())
        TheScene = nullptr;
}

void ModelScreen::Activate()
{
    scene_ = OpenSceneDisplay(false);
    const Screen& screen = TheScreen();
    backdrop_.raster.SetFileName(kBackdropFile);
    backdrop_.Activate();
    scene_->SetBackdrop(&backdrop_);
    if (TheDisplayOptions.renderMode == kRenderHardware)
        TheTextureManager().AddTexture(kBackdropFile, 0);
    scene_->camera.view = BuildLookAtMatrix(kModelEye, kTarget, { 0, 1, 0 });
    light_ = std::make_unique<DirectionalLight>(
        TheRenderer(), std::array<float, 3> { 1, 1, 1 }, std::array<float, 3> { -0.4f, -1.0f, -0.6f });
    if (platform::Viewport3D* viewport = TheViewport())
        light_->Use(*viewport);
    // LoadModel needs scene_, to which it adds root_, and PlayUVAnimation searches the parts that
    // LoadModel has read, so the order is fixed.
    LoadModel();
    PlayUVAnimation();
    log_("model " + modelFile_ + " mode=" + std::to_string(TheDisplayOptions.renderMode) + " display="
        + std::to_string(screen.width) + "x" + std::to_string(screen.height) + "x" + std::to_string(screen.depth));
}

void ModelScreen::LoadModel()
{
    model_ = std::make_unique<Model>(ArtFolder.c_str(), modelFile_.c_str());
    model_->Activate();
    keys_ = std::make_unique<AnimKeys>(ArtFolder.c_str(), modelFile_.c_str());
    keys_->Activate();
    // Every part hangs under the node that names it; the first node under the object's root.
    std::size_t hung = 0;
    for (std::size_t n = 0; n < keys_->NodeCount(); ++n) {
        KeyframeTransform& node = *keys_->Node(n);
        node.SetDriver(&clock_);
        // The longest rotation key list sets the length: nodes with 20, 35 and 30 keys give 35.
        // The length starts at 1, so a model without keys stays on frame 0 and the remainder in
        // Update never divides by zero.
        clock_.length = std::max<std::uint32_t>(clock_.length, static_cast<std::uint32_t>(node.rotationKeys.size()));
        for (std::size_t p = 0; p < model_->PartCount(); ++p) {
            BRep& part = *model_->Part(p);
            // The parent test lets the first matching node keep a part when a later node names the
            // same mesh. A part that no node names stays unhung, which the log shows as hung being
            // smaller than parts.
            if (platform::EqualsIgnoreCase(part.GetName(), node.MeshReference()) && !part.Parent()) {
                node.AddChild(&part);
                ++hung;
            }
        }
    }
    if (keys_->NodeCount() > 0)
        root_.AddChild(keys_->Node(0));
    scene_->AddObject(&root_);
    log_("model parts=" + std::to_string(model_->PartCount()) + " nodes=" + std::to_string(keys_->NodeCount())
        + " hung=" + std::to_string(hung) + " keys=" + std::to_string(clock_.length));
}

void ModelScreen::PlayUVAnimation()
{
    Material* owner = nullptr;
    for (std::size_t p = 0; p < model_->PartCount() && !owner; ++p) {
        const BRep& part = *model_->Part(p);
        for (std::uint32_t g = 0; g < part.GetGroupCount() && !owner; ++g)
            if (Material* material = part.GetMaterial(g);
                material && platform::EqualsIgnoreCase(material->GetName(), kAnimatedMaterial))
                owner = material;
    }
    // Without such a material controller_ stays null, and Update then logs step 0.
    if (!owner)
        return;
    controller_ = TheAnimUVControllerLibrary().Add(kUVAnimation, owner);
    controller_->anim = TheAnimUVLibrary().Add(kUVAnimation);
    controller_->owner = owner;
    controller_->SetFrameRate(kStepsPerSecond);
    controller_->PlayLoop();
    for (std::size_t p = 0; p < model_->PartCount(); ++p)
        model_->Part(p)->SetAnimUVController(controller_);
    log_("uv " + std::string(kUVAnimation) + " on " + std::string(owner->GetName()));
}

void ModelScreen::Deactivate()
{
    Menu::Deactivate();
    if (scene_)
        scene_->RemoveObject(&root_, nullptr);
    // The first child is read anew on each round because the one just visited has left the list.
    // root_ is a member that outlives the model, so it must not keep pointers to freed nodes.
    for (RenderNode* child = root_.FirstChild(); child; child = root_.FirstChild())
        root_.RemoveChild(child);
    keys_.reset();
    model_.reset();
    // The controller stays in its library until the library is cleared.
    controller_ = nullptr;
    light_.reset();
    backdrop_.Deactivate();
    CloseSceneDisplay(scene_);
}

void ModelScreen::Update()
{
    Screen& screen = TheScreen();
    screen.ClearViewport();
    scene_->Update();
    screen.Flip();
    if (TheKeyboard && TheKeyboard->WasPressed(Application::kScreenShotKey))
        log_("shot frame=" + std::to_string(clock_.frame)
            + " step=" + std::to_string(controller_ ? controller_->step : 0)
            + " mode=" + std::to_string(TheDisplayOptions.renderMode));
    // The step comes after the log line, so the log names the frame just drawn. With a length of
    // 35 the frames run from 0 to 34 and start again.
    clock_.frame = (clock_.frame + 1) % clock_.length;
}

} // namespace engine
