/*
 * Runs a small 3D scene whose hero steps through a list of snippets, and logs the state of the
 * figures on each step. Activate opens the display, builds the three figures and starts the first
 * entry; Update then handles keys, advances the animations, logs, moves the play list on and
 * draws. The play list is a small state machine: entry_ picks the wanted snippet, arrived_ tells
 * that it has become current and entryEnded_ that it may be left. Deactivate frees the light and
 * the figures before it closes the scene display.
 */
#include "engine/tests/app/CharacterScreen.h"

#include "engine/app/Application.h"
#include "engine/core/FrameClock.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/input/InputGlobals.h"
#include "engine/input/Keyboard.h"
#include "engine/render/DisplayOptions.h"
#include "engine/render/DisplayState.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenDevice3D.h"
#include "engine/render/TextureManager.h"
#include "engine/testing/SceneDisplay.h"
#include "platform/input/ScanCode.h"
#include "platform/text/AsciiCase.h"

#include <cstdio>

namespace engine {
namespace {

constexpr const char* kHeroFile = "Zorby.x";
constexpr const char* kCheeseFile = "Cheeze01.x";
constexpr const char* kStandingSnippet = "0";
constexpr const char* kTurningSnippet = "1";
// The effect part that H hides and shows: the lowest of the hero's hats.
constexpr const char* kEffectPart = "ZBreak_Hat";
constexpr const char* kCheeseTexture = "MdlChz.bmp";
constexpr const char* kSwappedTexture = "MdlSpool.bmp";
// Byte angles: the figures face -z, so 192 (half a turn from 64) faces the camera.
constexpr std::uint8_t kFacingCamera = 192;
// 256 byte angles make a full turn, so this is an eighth of one; from 192 two presses lead over
// 224 to 0.
constexpr std::uint8_t kCharacterTurnStep = 32;
constexpr float kCheeseOffset = 13.0f;
constexpr Vector3 kCharacterEye { 0.0f, 11.0f, 75.0f };
constexpr Vector3 kLookAt { 0.0f, 10.0f, 0.0f };

// Nine significant digits are enough to tell any two floats apart, so logged frames can be
// compared exactly: 0.1f prints as 0.100000001.
std::string FrameText(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

std::string StateText(const Object3D& object)
{
    const Anim3D* anim = object.GetAnim();
    if (anim == nullptr)
        return "none";
    const char* name = anim->GetSnippetName();
    return std::string(name ? name : "-") + "@" + FrameText(anim->frame);
}

} // namespace

CharacterScreen::CharacterScreen(std::function<void(const std::string&)> log, std::vector<std::string> playList)
    : Menu(kName)
    , log_(std::move(log))
    , playList_(std::move(playList))
{
}

CharacterScreen::~CharacterScreen()
{
    // Covers a screen destroyed without Deactivate: the global must not keep pointing at a scene
    // that dies with this object. Another screen's scene is left alone.
    if (TheScene == scene_.get())
        TheScene = nullptr;
}

void CharacterScreen::Place(Object3D& object, const char* fileName, float x, std::uint8_t heading)
{
    object.SetDescription(ArtFolder.c_str());
    object.SetFileName(fileName);
    object.AddModel(0, fileName);
    object.AddAnimation(0, fileName);
    object.SetAngles(heading, 0, 0);
    object.SetTranslation(x, 0.0f, 0.0f);
}

void CharacterScreen::Activate()
{
    scene_ = OpenSceneDisplay(false);
    const Screen& screen = TheScreen();
    scene_->camera.view = BuildLookAtMatrix(kCharacterEye, kLookAt, { 0.0f, 1.0f, 0.0f });
    TheTextureManager().AddTexture(kSwappedTexture, 0);

    heading_ = kFacingCamera;
    hero_ = std::make_unique<Object3D>();
    Place(*hero_, kHeroFile, 0.0f, heading_);
    hero_->Activate();
    hero_->SelectModel(0, 0);

    cheese_ = std::make_unique<Object3D>();
    Place(*cheese_, kCheeseFile, -kCheeseOffset, kFacingCamera);
    cheese_->Activate();
    cheese_->SelectModel(0, 0);
    cheese_->PlaySnippet(kStandingSnippet);
    // The turning cheese is cloned from the standing one and reads no file.
    spinner_ = std::make_unique<Object3D>();
    Place(*spinner_, kCheeseFile, kCheeseOffset, kFacingCamera);
    // CloneFrom stands in for Activate here, so the standing cheese has to be activated first.
    spinner_->CloneFrom(*cheese_);
    spinner_->SelectModel(0, 0);
    spinner_->PlaySnippet(kTurningSnippet);

    for (Object3D* object : { hero_.get(), cheese_.get(), spinner_.get() })
        scene_->AddObject(&object->Root());

    light_ = std::make_unique<DirectionalLight>(
        TheRenderer(), std::array<float, 3> { 1, 1, 1 }, std::array<float, 3> { 0.3f, -0.6f, -1.0f });
    if (platform::Viewport3D* viewport = TheViewport())
        light_->Use(*viewport);

    entry_ = 0;
    arrived_ = false;
    entryEnded_ = false;
    step_ = 0;
    // The first entry is switched to directly, with arrived_ left false, so the first step that
    // finds it current logs the arrival. An empty list has no entry 0 to play.
    if (!playList_.empty() && hero_->GetAnim() != nullptr) {
        hero_->PlaySnippet(playList_[0]);
        log_("play " + playList_[0]);
    }
    log_("character mode=" + std::to_string(TheDisplayOptions.renderMode) + " display=" + std::to_string(screen.width)
        + "x" + std::to_string(screen.height) + "x" + std::to_string(screen.depth) + " hero=" + StateText(*hero_)
        + " cheese=" + StateText(*cheese_) + " spinner=" + StateText(*spinner_));
}

void CharacterScreen::Deactivate()
{
    Menu::Deactivate();
    // The light and figures were made while the display was open, so they go first and the scene
    // display last.
    light_.reset();
    spinner_.reset();
    cheese_.reset();
    hero_.reset();
    CloseSceneDisplay(scene_);
}

void CharacterScreen::HandleKeys()
{
    if (!TheKeyboard)
        return;
    if (TheKeyboard->WasPressed(platform::dik::kT)) {
        heading_ = static_cast<std::uint8_t>(heading_ + kCharacterTurnStep);
        hero_->SetAngles(heading_, 0, 0);
        log_("turn heading=" + std::to_string(heading_));
    }
    if (TheKeyboard->WasPressed(platform::dik::kH)) {
        hidden_ = !hidden_;
        const std::int32_t result = hero_->GetPartHierarchy(0, kEffectPart, !hidden_);
        log_(std::string(hidden_ ? "hide " : "show ") + kEffectPart + " result=" + std::to_string(result));
    }
    if (TheKeyboard->WasPressed(platform::dik::kX)) {
        // swapped_ tells which texture is on now; that one has to be named as the source, or the
        // swap back would look for the wrong one.
        const char* from = swapped_ ? kSwappedTexture : kCheeseTexture;
        const char* to = swapped_ ? kCheeseTexture : kSwappedTexture;
        cheese_->SwapTextures(0, Object3D::kAllParts, from, to);
        swapped_ = !swapped_;
        log_(std::string("swap ") + from + " " + to);
    }
}

void CharacterScreen::Arrive()
{
    arrived_ = true;
    entryEnded_ = false;
    log_("arrive " + playList_[entry_]);
}

void CharacterScreen::FollowPlayList()
{
    Anim3D* anim = hero_->GetAnim();
    if (anim == nullptr || entry_ >= playList_.size())
        return;
    // Nothing is chosen while a transition is armed or runs: its hand-over decides.
    if (anim->pendingTransition != nullptr || anim->GetSnippetName() == nullptr)
        return;
    // Copied, because a request or PlaySnippet below can change the current snippet; the name is
    // read afresh after a request for the same reason.
    const std::string current = anim->GetSnippetName();
    if (!arrived_) {
        // The step that makes the entry current reports the hand-over, not the snippet's end.
        if (platform::EqualsIgnoreCase(current, playList_[entry_]))
            Arrive();
        return;
    }
    if (entry_ + 1 < playList_.size() && platform::EqualsIgnoreCase(current, playList_[entry_ + 1])) {
        // A transition of the character file led on by itself.
        ++entry_;
        Arrive();
        return;
    }
    if (!platform::EqualsIgnoreCase(current, playList_[entry_]))
        return;
    // The end is remembered, since the event may be gone by the next step while the request below
    // can need several.
    if (hero_->snippetEvent != 0 && !entryEnded_) {
        entryEnded_ = true;
        log_("ended " + playList_[entry_]);
    }
    if (!entryEnded_ || entry_ + 1 >= playList_.size())
        return;
    const std::string& next = playList_[entry_ + 1];
    if (hero_->FindTransition(next, true) != nullptr) {
        // A request succeeds only on a key frame of the current snippet; until then it is made
        // again each step.
        hero_->RequestTransition(next);
        // With neither an armed transition nor the new snippet current, the request was not taken.
        // entry_ and entryEnded_ stay as they are, so the next step can try again.
        if (anim->pendingTransition == nullptr && !platform::EqualsIgnoreCase(anim->GetSnippetName(), next))
            return;
        log_("request " + next);
    } else {
        hero_->PlaySnippet(next);
        log_("play " + next);
    }
    // From here the new entry is awaited: with IDLE, RUN, entry_ goes from 0 to 1 now, and "arrive
    // RUN" is logged once RUN is current.
    ++entry_;
    arrived_ = false;
}

void CharacterScreen::LogStep()
{
    const Anim3D* anim = hero_->GetAnim();
    char line[256];
    // The temporary strings behind c_str() live until the call returns, and a line longer than 255
    // characters is cut.
    std::snprintf(line, sizeof line, "step %u factor=%s hero=%s event=%u running=%u pending=%s cheese=%s spinner=%s",
        step_, FrameText(FrameFactor).c_str(), StateText(*hero_).c_str(), hero_->snippetEvent,
        anim ? anim->transitionRunning : 0,
        anim && anim->pendingTransition ? std::string(anim->pendingTransition->GetName()).c_str() : "-",
        StateText(*cheese_).c_str(), StateText(*spinner_).c_str());
    log_(line);
}

void CharacterScreen::Update()
{
    HandleKeys();
    ++step_;
    hero_->AdvanceAnimation();
    cheese_->AdvanceAnimation();
    spinner_->AdvanceAnimation();
    // Logged before the play list moves on, so the line shows the snippet and event that
    // FollowPlayList then decides on.
    LogStep();
    FollowPlayList();

    Screen& screen = TheScreen();
    // No backdrop: the engine's rasteriser clears only its depth buffer.
    screen.Fill(0);
    screen.ClearViewport();
    scene_->Update();
    screen.Flip();
    // The play list may have switched the snippet since the step line, so the hero's state is
    // written again with the shot.
    if (TheKeyboard && TheKeyboard->WasPressed(Application::kScreenShotKey))
        log_("shot " + std::to_string(ScreenShotCounter) + " step=" + std::to_string(step_) + " hero="
            + StateText(*hero_) + " hidden=" + std::to_string(hidden_) + " swapped=" + std::to_string(swapped_)
            + " heading=" + std::to_string(heading_) + " mode=" + std::to_string(TheDisplayOptions.renderMode));
}

} // namespace engine
