/*
 * Runs the screen where the player picks a hero and a colour. The constructor builds the 2D
 * gadgets once for the menu's whole life, while the models, tile, lights and sounds live only
 * between Activate and Deactivate. Update draws a complete frame before it looks at clicks, so a
 * pick becomes visible in the following frame at the earliest. The bare pointers to the shown and
 * the waiting hero borrow from the two owned models, and a switch swaps them. Hero and colour
 * picks pass through the player preferences and the colour boxes, and in a network game they also
 * go out through the running tournament.
 */
#include "frontend/menus/ChooseCharacterMenu.h"

#include "engine/anim3d/Anim3D.h"
#include "engine/core/DebugTrace.h"
#include "engine/core/ErrorBox.h"
#include "engine/core/FrameClock.h"
#include "engine/core/GlobalLists.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/input/InputGlobals.h"
#include "engine/input/Mouse.h"
#include "engine/net/Connection.h"
#include "engine/net/DirectPlay.h"
#include "engine/net/Session.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Scene.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenDevice3D.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundInstance.h"
#include "engine/sound/SoundMgr.h"
#include "engine/ui/MenuBuilder.h"
#include "engine/ui/Object2D.h"
#include "engine/ui/gadget/Button.h"
#include "engine/ui/gadget/Cursor.h"
#include "engine/ui/gadget/RadioBox.h"
#include "frontend/menus/GameKind.h"
#include "frontend/menus/MenuButtons.h"
#include "frontend/menus/MenuCursor.h"
#include "frontend/menus/MenuHost.h"
#include "frontend/menus/TournamentLink.h"
#include "game/files/SoundKeys.h"
#include "game/maze/GameSession.h"
#include "game/modes/ScreenNames.h"
#include "game/net/GamePacket.h"
#include "game/object3d/GameObject3D.h"
#include "game/settings/GamePrefs.h"
#include "game/settings/PlayerPrefs.h"
#include "game/world/Tile.h"
#include "platform/d3d/Device3D.h"
#include "platform/d3d/Viewport3D.h"
#include "platform/text/AsciiCase.h"

namespace frontend {
namespace {

constexpr const char* kDropIn = "DOWN";
constexpr const char* kLeave = "UP";
constexpr const char* kWaiting = "IDLE";
// Half a turn: the heroes face the camera.
constexpr std::uint8_t kFacingCamera = 128;
// Used for the second directional light and for the tile's material alike, so a change here alters
// both.
constexpr float kLight = 0.4f;

// The frame names are indexes into the pictures: "0" is the checked face, and the click frames run
// through the pictures from "1" on. An unchecked box draws nothing of its own.
HeroCheckBox* MakeHeroBox(const ChooseCharacterMenu* owner, const char* name, std::vector<const char*> pictures,
    std::vector<engine::FrameSpec> click, std::int32_t x, std::int32_t y)
{
    auto* box = engine::WithName(new HeroCheckBox(owner), name);
    box->SetVisual(engine::MakeVisual(name, pictures, true,
        { { engine::CheckBox::kUncheckedAnim, -1, { { "NONE" } } }, { engine::CheckBox::kCheckedAnim, -1, { { "0" } } },
            { engine::CheckBox::kUncheckedHoverAnim, -1, { { "NONE" } } },
            { engine::CheckBox::kCheckedHoverAnim, -1, { { "0" } } },
            { engine::CheckBox::kClickAnim, 1, std::move(click) } }));
    box->SetPosition(x, y);
    return box;
}

// Without a device the call does nothing.
void SetAmbientLight(std::uint32_t value)
{
    if (platform::Device3D* device = engine::TheDevice())
        device->SetLightState(platform::LightState::Ambient, value);
}

} // namespace

// SwitchHero refuses a change while the shown hero is moving. Dropping the click here as well
// keeps the radio box from marking a hero that is not the one on the tile.
void HeroCheckBox::Click()
{
    if (IsEnabled() && IsHovered() && owner_ && owner_->IsHeroIdle())
        CheckBox::Click();
}

ChooseCharacterMenu::ChooseCharacterMenu()
    : engine::kaMenu(game::screen::kChooseCharacter)
{
    backdrop_ = engine::MakeVisual("Backdrop1", { "PS73B000.BMP", "PS73B001.BMP" }, false,
        { { "0", -1, { { "0", 0, 0, 100 } } }, { "1", -1, { { "1", 0, 0, 100 } } } });
    Backdrops().Append(backdrop_);
    back_ = MakeBackButton(400);
    go_ = MakeGoButton(350, false);
    zorby_ = MakeHeroBox(this, "ZorbyCheckBox", { "PS74B010.bmp", "PS74B021.bmp", "PS74B022.bmp", "PS74B023.bmp" },
        { { "1", 0, 0, 5 }, { "2", 0, 0, 10 }, { "3", 0, 0, 15 }, { "2", 0, 0, 10 }, { "1", 0, 0, 5 } }, 74, 132);
    kluft_ = MakeHeroBox(this, "KluftCheckBox",
        { "PS75B010.bmp", "PS75B020.bmp", "PS75B021.bmp", "PS75B022.bmp", "PS75B023.bmp" },
        { { "1", 0, 0, 5 }, { "2", 0, 0, 8 }, { "3", 0, 0, 12 }, { "4", 0, 0, 15 }, { "3", 0, 0, 12 }, { "2", 0, 0, 8 },
            { "1", 0, 0, 5 } },
        88, 60);
    heroes_ = engine::WithName(new engine::RadioBox(), "CharacterRadioBox");
    heroes_->AddGadget(zorby_);
    // Kluft has to come before Zorby, because Activate selects Kluft as entry 0 and Zorby as entry
    // 1.
    heroes_->AddGadgetFirst(kluft_);
    colours_.kluftBox = kluft_;
    // Each goes in front of the chain: heroes, colours, Go, Back.
    AddGadget(back_);
    AddGadget(go_);
    AddGadget(colours_.Group());
    AddGadget(heroes_);
}

ChooseCharacterMenu::~ChooseCharacterMenu()
{
    // The lights must be taken out of the viewport even when the menu is destroyed while shown.
    // The pointers and lights may already be empty here, which Deactivate allows for.
    Deactivate();
}

// The result is never null. A load error is reported, and if the report returns, the model still
// joins the world, so Activate uses the pointer without a test.
std::unique_ptr<game::GameObject3D> ChooseCharacterMenu::MakeHero(const char* name, const char* file)
{
    auto hero = std::make_unique<game::GameObject3D>();
    hero->SetName(name);
    hero->SetFileName(file);
    hero->SetDescription(engine::ArtFolder.c_str());
    hero->Activate();
    if (hero->HasError())
        hero->ShowError(engine::ErrorBox::kStop, engine::ErrorBox::kOk);
    hero->AddToWorld();
    return hero;
}

// The light objects are created even without a viewport, but they are put to use only when there
// is one. Deactivate makes the same viewport test before deleting them.
void ChooseCharacterMenu::MakeLights()
{
    lights_[0] = std::make_unique<engine::DirectionalLight>(
        engine::TheRenderer(), std::array<float, 3> { 0.6f, 0.6f, 0.6f }, std::array<float, 3> { 20, -40, -100 });
    lights_[1] = std::make_unique<engine::DirectionalLight>(
        engine::TheRenderer(), std::array<float, 3> { kLight, kLight, kLight }, std::array<float, 3> { 0, 1, 0 });
    platform::Viewport3D* viewport = engine::TheViewport();
    if (viewport)
        lights_[0]->Use(*viewport);
    SetAmbientLight(kAmbientLight);
    if (viewport)
        lights_[1]->Use(*viewport);
}

void ChooseCharacterMenu::Activate()
{
    // The lobby's messages are handled while the player chooses.
    if (TournamentLink* tournament = RunningTournament())
        tournament->EnablePump();
    // The boxes outlive each visit, so a box disabled or clicked during the last one would
    // otherwise start this one in that state.
    for (std::size_t i = 0; i < CharacterColours::kColours; ++i) {
        colours_.Box(i)->Enable();
        colours_.Box(i)->ClearClick();
    }
    SelectMenuCursor();
    kaMenu::Activate();
    heroWasIdle_ = false;
    backdrop_->SetAnim((GameKind() & kSinglePlayerKinds) != 0 ? "1" : "0");
    game::PlayerPrefs& prefs = game::PlayerPreferences();
    // The file has to be loaded before the saved hero and colour are read below.
    prefs.LoadFile();

    kluftModel_ = MakeHero("Kluft-Menu", kKluftModel);
    zorbyModel_ = MakeHero("Zorby-Menu", kZorbyModel);
    // Any hero code but Zorby's shows Kluft, the preferences' default.
    const bool kluft = prefs.character != game::PlayerPrefs::kZorby;
    heroes_->SetSelection(kluft ? 0 : 1);
    // These two only borrow the models. They always name different ones, and SwitchHero relies on
    // that when it swaps them.
    current_ = kluft ? kluftModel_.get() : zorbyModel_.get();
    other_ = kluft ? zorbyModel_.get() : kluftModel_.get();

    if (engine::TheScene) {
        // The game camera looks at the two heroes from in front of them.
        engine::Camera& camera = engine::TheScene->ViewCamera();
        camera.view = engine::BuildLookAtMatrix({ 0, 40, 100 }, { 0, 2, 0 }, { 0, 1, 0 });
        camera.SetPosition(0, 40, 100);
        camera.SetAngles(0, 0, 0);
    }
    MakeLights();
    for (game::GameObject3D* model : { current_, other_ }) {
        model->SetAngles(kFacingCamera, 0, 0);
        model->SetPosition(-1, 0, 0);
    }
    current_->PlaySnippet(kDropIn);
    current_->SetAnimationName(kDropIn);
    other_->PlaySnippet(kWaiting);
    other_->SetAnimationName(kWaiting);

    // The saved colour counts only outside a network game. A value beyond the last colour falls
    // back to the first: with eight colours, 7 is kept and 8 becomes 0.
    if (!game::NetworkGame) {
        colours_.colour = prefs.colour < CharacterColours::kColours ? prefs.colour : 0;
        colours_.Box(colours_.colour)->Check();
    }

    tile_ = std::make_unique<game::Tile>();
    tile_->SetName("MenuTile");
    tile_->SetFileName(kTileModel);
    tile_->SetDescription(engine::ArtFolder.c_str());
    tile_->Activate();
    if (tile_->HasError())
        tile_->ShowError(engine::ErrorBox::kStop, engine::ErrorBox::kOk);
    tile_->AddToWorld();
    tile_->SetPosition(-1, 0, 0);
    tile_->SetAngles(tile_->angles[0], 8, tile_->angles[2]);
    // The colour must be settled before this line, since the tile takes whatever the colour boxes
    // hold now.
    tile_->SetOwnerColor(colours_.colour);
    tile_->SetAmbientAndEmissive(kLight, kLight, kLight);
    // Borrowed from the owner above, so Deactivate clears it before the tile is destroyed.
    colours_.tile = tile_.get();

    colours_.LoadSounds();
    // Both voices are obtained up front and kept, so that a switch only has to start one from its
    // beginning.
    kluftVoice_ = engine::SoundManager().PlayFile(
        engine::AudioFolder.c_str(), kKluftVoice, engine::Sound::kEffect, false, false);
    zorbyVoice_ = engine::SoundManager().PlayFile(
        engine::AudioFolder.c_str(), kZorbyVoice, engine::Sound::kEffect, false, false);
    // This reads the loaded hero and the current colour, so it has to follow both.
    SendCharacter();
    PlayFromStart(kluft ? kluftVoice_ : zorbyVoice_);
}

void ChooseCharacterMenu::Deactivate()
{
    // The borrowed pointers are cleared before their owners are reset, so nothing called during
    // the teardown can reach a destroyed model or tile.
    colours_.tile = nullptr;
    current_ = nullptr;
    other_ = nullptr;
    kluftModel_.reset();
    zorbyModel_.reset();
    tile_.reset();
    platform::Viewport3D* viewport = engine::TheViewport();
    for (auto& light : lights_) {
        // The viewport needs the light's handle, so the light is deleted there before the object
        // that holds the handle goes.
        if (light && viewport)
            viewport->DeleteLight(light->Handle());
        light.reset();
    }
    kaMenu::Deactivate();
    // The voices and colour sounds must not be used once the manager has freed them, so every
    // pointer to them is dropped right after.
    engine::SoundManager().FreeNonGlobalSounds();
    colours_.ForgetSounds();
    kluftVoice_ = nullptr;
    zorbyVoice_ = nullptr;
}

// A model without an animation or a snippet name counts as busy, which blocks a switch. Letter
// case is ignored in the comparison.
bool ChooseCharacterMenu::IsHeroIdle() const
{
    if (current_ == nullptr)
        return true;
    const engine::Anim3D* anim = current_->GetAnim();
    const char* snippet = anim ? anim->GetSnippetName() : nullptr;
    return snippet && platform::EqualsIgnoreCase(snippet, kIdleSnippet);
}

// The heading is a byte in which 256 steps make a full turn. At 2048 ms it is 2048 / 16 = 128,
// half a turn; at 4096 ms the quotient 256 wraps to 0.
std::uint8_t ChooseCharacterMenu::HeadingAt(std::uint32_t ms)
{
    return static_cast<std::uint8_t>((ms / kMsPerHeadingStep) % 256);
}

// The kind is compared as a whole value, not as a mask, so a combination of bits that is not
// listed gives null.
const char* ChooseCharacterMenu::GoTarget(std::uint32_t gameKind)
{
    if (gameKind == game::Maze::kSeries)
        return game::screen::kRun;
    if (gameKind == game::Maze::kSingleTournament || gameKind == game::Maze::kLocalMultiplayer || gameKind == 0x10
        || gameKind == 0x20 || gameKind == 0x40 || gameKind == 0x80)
        return game::screen::kMazeOptions;
    return nullptr;
}

// This covers the same kinds as GoTarget, but the single tournament leads to a screen of its own
// instead of sharing one with the multiplayer kinds.
const char* ChooseCharacterMenu::BackTarget(std::uint32_t gameKind)
{
    if (gameKind == game::Maze::kSeries)
        return game::screen::kLevelList;
    if (gameKind == game::Maze::kSingleTournament)
        return game::screen::kComputerPlayers;
    if (gameKind == game::Maze::kLocalMultiplayer || gameKind == 0x10 || gameKind == 0x20 || gameKind == 0x40
        || gameKind == 0x80)
        return game::screen::kMultiGames;
    return nullptr;
}

// Update calls this once per hero in each frame. A click on the hero already shown changes nothing
// and returns false, so it causes no network message.
bool ChooseCharacterMenu::SwitchHero(
    const engine::CheckBox& box, const game::GameObject3D* model, std::uint8_t character, engine::SoundInstance* voice)
{
    // The models exist only while the screen is shown.
    if (!box.IsClicked() || model == nullptr || current_ == nullptr || current_ == model || !IsHeroIdle())
        return false;
    game::PlayerPreferences().SetCharacter(character);
    // Both transitions are requested before the swap, while the first pointer still names the hero
    // that leaves.
    current_->RequestTransition(kLeave);
    current_->SetAnimationName(kLeave);
    other_->RequestTransition(kDropIn);
    other_->SetAnimationName(kDropIn);
    // From here on the shown hero is the new one, so the heading, the position and the turning in
    // Update apply to it.
    std::swap(current_, other_);
    current_->SetAngles(kFacingCamera, 0, 0);
    current_->SetPosition(0, 0, 0);
    PlayFromStart(voice);
    return true;
}

void ChooseCharacterMenu::PickColour(std::uint32_t colour)
{
    engine::CheckBox* box = colours_.Box(colour);
    TournamentLink* tournament = RunningTournament();
    // Without a running tournament nobody else could settle the colour, so even a network game
    // then picks it locally.
    if (!game::NetworkGame || tournament == nullptr) {
        box->ProcessClick();
        colours_.SelectColour(colour, true);
    } else if (engine::HostingFlag) {
        // The host settles colours: the roster puts every player's colour back on the boxes.
        colours_.SelectColour(colour, false);
        tournament->SendRoster();
    } else {
        // A joiner asks; its colour changes when the host's roster comes.
        box->ClearClick();
        tournament->SendCharacter(static_cast<std::uint8_t>(colour));
    }
}

// The message carries the state held now, so callers must store a new hero or colour first. It
// does nothing outside a network game or without a running tournament.
void ChooseCharacterMenu::SendCharacter()
{
    TournamentLink* tournament = RunningTournament();
    if (!game::NetworkGame || tournament == nullptr)
        return;
    if (!engine::HostingFlag) {
        tournament->SendCharacter(static_cast<std::uint8_t>(colours_.colour));
        return;
    }
    // The host occupies slot 0. Its hero, colour, id and name are all filled in before the roster
    // goes out.
    game::PlayerSlot& own = game::GameSession().players.slots[0];
    own.hero = game::PlayerPreferences().character == game::PlayerPrefs::kKluft ? 1 : 0;
    own.colour = static_cast<std::uint8_t>(colours_.colour);
    own.networkId = game::TheGamePacket.GetPlayerId();
    own.SetName(game::GamePreferences().GetPlayerName());
    tournament->SendRoster();
}

void ChooseCharacterMenu::Update()
{
    kaMenu::Update();
    // Both models advance, because the hero that has just been replaced still has to play its way
    // out.
    for (game::GameObject3D* model : { current_, other_ }) {
        if (model)
            model->AdvanceAnimation();
    }
    // IsHeroIdle also answers true when no hero is shown, so the pointer is tested separately to
    // keep that case out of the trace.
    const bool heroIdle = current_ != nullptr && IsHeroIdle();
    if (heroIdle && !heroWasIdle_)
        engine::DebugTrace("hero idle");
    heroWasIdle_ = heroIdle;
    if (tile_) {
        tile_->Update();
        tile_->SetAmbient(0, engine::Object3D::kAllParts, 0, 0, 0);
    }
    engine::Screen& screen = engine::TheScreen();
    // The drawing order sets what covers what: first the 2D menu, then the 3D scene, the roster
    // and finally the cursor, which would otherwise vanish behind the heroes.
    screen.ClearViewport();
    Render();
    // The heading is set before the scene is updated. Only the first angle follows the clock; the
    // other two keep their values.
    if (current_)
        current_->SetAngles(HeadingAt(engine::ModeTime), current_->angles[1], current_->angles[2]);
    if (engine::TheScene)
        engine::TheScene->Update();
    if (TournamentLink* tournament = RunningTournament())
        tournament->DrawRoster();
    if (engine::TheMouse && engine::TheMouse->CurrentCursor)
        engine::TheMouse->CurrentCursor->Render();
    screen.Flip();

    bool heroChanged = SwitchHero(*kluft_, kluftModel_.get(), game::PlayerPrefs::kKluft, kluftVoice_);
    // The call stands left of the "or" so that it runs even when the first switch succeeded; the
    // other way round it would be skipped.
    heroChanged = SwitchHero(*zorby_, zorbyModel_.get(), game::PlayerPrefs::kZorby, zorbyVoice_) || heroChanged;
    for (std::uint32_t i = 0; i < CharacterColours::kColours; ++i) {
        if (colours_.Box(i)->IsClicked())
            PickColour(i);
        else if (colours_.Box(i)->Has(engine::Gadget::kRollOnPending))
            colours_.PlayRoll(i);
    }
    // Sent after the colour loop, so the message carries a colour picked in the same frame.
    if (heroChanged)
        SendCharacter();
    // Go's sound depends on where it leads.
    if (TakeClick(*go_, nullptr, kGoRoll)) {
        // Nothing may follow here: Go asks for a screen change, so Back is not tested in the same
        // frame.
        Go();
        return;
    }
    if (TakeClick(*back_, game::kBackSelect, game::kBackRoll))
        Back();
}

void ChooseCharacterMenu::Go()
{
    // The choice is saved whatever the game kind, even when there is no screen to go to.
    game::PlayerPreferences().SaveFile();
    const std::uint32_t kind = GameKind();
    if (kind == game::Maze::kSeries)
        engine::SoundManager().PlayFile(engine::AudioFolder.c_str(), kRunGoSound, engine::Sound::kEffect, true, true);
    else if (GoTarget(kind))
        PlayKey(kGoSelect);
    engine::SwitchToScreen(this, GoTarget(kind));
}

void ChooseCharacterMenu::Back()
{
    const std::uint32_t kind = GameKind();
    const char* target = BackTarget(kind);
    // The session is given up only when the target screen exists; otherwise the player would stay
    // here without a connection. The session is left before the connection under it is shut down.
    if ((kind & kNetworkKinds) != 0 && engine::ScreenList().Find(target)) {
        engine::TheSession.Leave();
        engine::TheConnection.Deactivate();
    }
    engine::SwitchToScreen(this, target);
}

} // namespace frontend
