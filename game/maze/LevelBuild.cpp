// The level build and teardown: Prepare loads the maze and chooses the camera shot and the rail,
// Activate turns the maze into a playable level, Teardown deletes what the build made.
#include "engine/core/ErrorBox.h"
#include "engine/core/ProgramGlobals.h"
#include "engine/input/InputGlobals.h"
#include "engine/input/JoystickTable.h"
#include "engine/model/AnimUVLibrary.h"
#include "engine/net/DirectPlay.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/Scene.h"
#include "engine/render/ScreenDevice3D.h"
#include "engine/render/TextureManager.h"
#include "engine/sound/SoundMgr.h"
#include "engine/sound/StreamedMusic.h"
#include "game/actors/Heroes.h"
#include "game/files/Theme.h"
#include "game/maze/LevelCast.h"
#include "game/maze/Maze.h"
#include "platform/d3d/Device3D.h"
#include "platform/d3d/Viewport3D.h"

#include <cmath>
#include <cstdio>

namespace game {
namespace {

constexpr double kQuarterTurn = 1.5707963267948966;
// Local multiplayer keeps only the wide shot and switches the camera keys off.
constexpr std::uint8_t kLocalMultiplayerKeep = 0xA3;

void ShowErrors(engine::Base& object)
{
    object.ShowError(engine::ErrorBox::kStop, engine::ErrorBox::kOk);
}

} // namespace

CastRole RoleOfController(std::uint8_t controller)
{
    switch (controller) {
    case 0:
        return CastRole::LocalHuman;
    case 1:
    case 2:
    case 3:
    case 5:
        return CastRole::Computer;
    case 4:
        return CastRole::Remote;
    default:
        return CastRole::None;
    }
}

float RailPosition(std::uint32_t width)
{
    // The division is a whole-number one: widths 12 and 13 both give 6 cells less 0.5. Activate
    // uses the result for x and y alike, so the maze's height plays no part.
    return GameObject3D::kCellSize * static_cast<float>(width / 2) - 0.5f;
}

const char* RailModelFor(std::uint32_t width)
{
    switch (width) {
    case 8:
        return "Rail8.x";
    case 12:
        return "Rail12.x";
    case 16:
        return "Rail16.x";
    default:
        return nullptr;
    }
}

void Maze::ComputeThresholds()
{
    // Adding 0.9 before the cut rounds fractions above 0.1 up: 144 cells at 51 percent make 73.44,
    // then 74.34, so 74 tiles; at 50 percent it is exactly 72.
    rules.tilesNeeded = static_cast<std::uint32_t>(
        static_cast<double>(rules.cellCount) * (static_cast<double>(rules.share) * 0.01) + 0.9);
    // 74 needed tiles give 70.3, cut to 70, so UpdateLeader's voice lines start at 71 tiles.
    rules.nearThreshold = static_cast<std::uint32_t>(static_cast<float>(rules.tilesNeeded) * 0.95f);
}

void Maze::Prepare()
{
    if (cast_)
        cast_->ResetCameraHeading();
    // Pooling comes before the loop that clears the slots, because the cast also collects the
    // characters still in them.
    if (cast_)
        cast_->PoolCharacters();
    for (PlayerSlot& slot : players.slots)
        slot.character = nullptr;
    LoadMazeFile(look.asciiOnly);
    if (rules.goalFlags & kLocalMultiplayer) {
        // Drops every play flag outside the mask and then sets shot 0, so the choice of shot below
        // ends at its first test.
        rules.playFlags = static_cast<std::uint8_t>((rules.playFlags & kLocalMultiplayerKeep) | kShot0);
        const std::uint32_t joysticks = engine::TheJoystickTable.count;
        players.playerCount = std::min<std::uint32_t>(joysticks, kMaxSlots);
    } else {
        rules.playFlags |= kCameraKeys;
    }
    // Several shot flags may be set: the first one found in the order 0, 2, 1, 3 wins, and with
    // none of them the shot stays 0.
    std::uint32_t shot = 0;
    if (rules.playFlags & kShot0)
        shot = 0;
    else if (rules.playFlags & kShot2)
        shot = 2;
    else if (rules.playFlags & kShot1)
        shot = 1;
    else if (rules.playFlags & kShot3)
        shot = 3;
    if (cast_)
        cast_->SetCameraShot(shot);
    look.rail = std::make_unique<ObjectRGB>();
    look.rail->SetFileName(RailModelFor(rules.width));
    look.rail->SetName(kRailName);
    look.rail->SetDescription(engine::ArtFolder.c_str());
}

// Runs after Prepare, which has loaded the maze rules read here and made the rail that is
// activated here. Teardown takes the level down again.
void Maze::Activate()
{
    LevelPieces& pieces = Pieces();
    pieces.ShowProgress();
    engine::SoundManager().EndLeftOver(0);
    const Theme& theme = look.theme.Load(GetThemeFile());

    if (!look.noBackdrop) {
        const std::string name(Text(theme.backdrop));
        look.backdrop.raster.SetFileName(name.c_str());
        look.backdrop.Activate();
        ShowErrors(look.backdrop);
        if (engine::TheScene)
            engine::TheScene->SetBackdrop(&look.backdrop);
        engine::TheTextureManager().AddTexture(name.c_str(), 0);
    }

    pieces.BuildFloor();
    if (look.rail) {
        look.rail->Activate();
        ShowErrors(*look.rail);
        // kNoSlot is not a valid index, so a maze that has no leader starts with a neutral rail.
        look.rail->SetColour(
            players.leaderSlot < kMaxSlots ? players.slots[players.leaderSlot].colour : kNeutralColour);
        const float a = RailPosition(rules.width);
        look.rail->SetPosition(a, a, 0.0f);
        look.rail->AddToWorld();
        look.rail->Reset();
        ShowErrors(*look.rail);
    }
    if (cast_ && (rules.goalFlags & kGoalCheese))
        cast_->PlaceCheese(rules.cheeseColumn, rules.cheeseRow);

    BuildCharacters();
    if (cast_)
        cast_->CreatePowerUpTemplate();
    if (cast_)
        pieces.BuildCells(*cast_);
    pieces.ShowProgress();

    look.marker = std::make_unique<TimedEffect>();
    look.marker->SetName(kMarkerName);
    look.marker->SetFileName(kMarkerModel);
    look.marker->SetDescription(engine::ArtFolder.c_str());
    look.marker->Activate();
    ShowErrors(*look.marker);
    look.marker->Reset();
    ShowErrors(*look.marker);
    look.marker->SetDuration(0);
    markerStarted_ = false;
    pieces.ShowProgress();

    // CheckGameOver names a winner once a score is at least tilesNeeded; if that were left at 0,
    // every player's slot would qualify at once.
    ComputeThresholds();
    CreateLights();
    if (platform::Device3D* device = engine::TheDevice())
        device->SetLightState(platform::LightState::Ambient, kAmbientGrey);
    if (cast_ && cast_->GetCheeseState() != CheeseState::None) {
        for (std::uint32_t i = 0; i < players.playerCount && i < kMaxSlots; ++i) {
            // With kMazeOver set the cheese times already earned are kept; the start times go back
            // to 0 either way.
            if ((rules.playFlags & kMazeOver) == 0)
                players.slots[i].cheeseTime = 0;
            if (SlotCharacter* character = players.slots[i].character)
                cast_->SetCheeseStart(*character, 0);
        }
    }
}

void Maze::BuildCharacters()
{
    if (!cast_)
        return;
    // The count comes from files and the lobby: never more slots than there are.
    const std::uint32_t used = std::min<std::uint32_t>(players.playerCount, kMaxSlots);
    const bool local = (rules.goalFlags & kLocalMultiplayer) != 0;
    for (std::uint32_t i = 0; i < used; ++i) {
        PlayerSlot& slot = players.slots[i];
        // A slot that already has a character keeps it along with its controller, so a further
        // call fills only the empty slots.
        if (slot.character)
            continue;
        if (local) {
            slot.hero = static_cast<std::uint8_t>(i & 1);
            slot.controller = PlayerSlot::kLocalHuman;
            slot.colour = static_cast<std::uint8_t>(i);
            char name[PlayerSlot::kNameField] {};
            // Numbering starts at Player0. snprintf cuts the name to the field and still ends it
            // with a zero.
            std::snprintf(name, sizeof name, "Player%u", i);
            slot.SetName(name);
        }
        // In a network game the controller set so far is replaced: the slot with this machine's id
        // is the local human, and the others are remote.
        if (rules.goalFlags & kNetworkModes)
            slot.controller
                = slot.networkId != engine::LocalPlayerId ? PlayerSlot::kRemotePlayer : PlayerSlot::kLocalHuman;
        const CastRole role = RoleOfController(slot.controller);
        SlotCharacter* character = cast_->TakeCharacter(role, slot.hero == kKluft);
        if (!character)
            continue;
        // In local multiplayer EnterLevel hands out the joysticks. In the other modes the local
        // human gets the virtual one, and the slot becomes the local one that the voice lines and
        // camera curses refer to.
        if (role == CastRole::LocalHuman && !local) {
            cast_->UseVirtualJoystick(*character);
            players.localSlot = i;
        }
        if (rules.goalFlags & kNetworkModes)
            character->SetNetworkOwner(slot.networkId);
        const Hero& hero = HeroOf(slot.hero);
        character->SetCharacterCode(hero.code, hero.model);
        slot.character = character;
    }
    // Stands between the two loops because the characters have been taken by now and EnterLevel
    // has yet to activate them.
    AssignColoursAndNames();
    engine::TheJoystickTable.next = 1;
    // Everybody enters the level silent; SetVoiceForLocalPlayers gives the local humans their
    // voices back.
    MuteAllCharacters();
    for (std::uint32_t i = 0; i < used; ++i) {
        Pieces().ShowProgress();
        if (SlotCharacter* character = players.slots[i].character)
            cast_->EnterLevel(*character, local, i);
    }
}

void Maze::CreateLights()
{
    // The directions given here hold only until AimLights first overwrites them from the camera's
    // matrix.
    look.lightA = std::make_unique<engine::DirectionalLight>(
        engine::TheRenderer(), std::array<float, 3> { 0.5f, 0.5f, 0.5f }, std::array<float, 3> { 1.0f, 0.0f, 0.0f });
    look.lightB = std::make_unique<engine::DirectionalLight>(
        engine::TheRenderer(), std::array<float, 3> { 1.0f, 1.0f, 1.0f }, std::array<float, 3> { 0.0f, 1.0f, 0.0f });
    if (platform::Viewport3D* viewport = engine::TheViewport()) {
        look.lightA->Use(*viewport);
        look.lightB->Use(*viewport);
    }
}

void Maze::AimLights()
{
    if (!look.lightA || !look.lightB || !cast_)
        return;
    const engine::Matrix m = cast_->GetCameraMatrix();
    // Adds two axes of the camera. 0.707 is about 1 / sqrt(2), so for perpendicular unit axes the
    // sum points midway between them with a length near 1; the division below makes it exact, and
    // a zero vector stays zero.
    std::array<float, 3> v { 0.707f * (m[0][0] + m[0][2]), 0.707f * (m[1][0] + m[1][2]), 0.707f * (m[2][0] + m[2][2]) };
    float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length == 0.0f)
        length = 1.0f;
    for (float& c : v)
        c /= length;
    // The two lights point in opposite directions along one line, so surfaces turned away from one
    // face the other.
    look.lightA->record.direction = { .x = -v[0], .y = -v[1], .z = -v[2] };
    look.lightB->record.direction = { .x = v[0], .y = v[1], .z = v[2] };
    for (engine::DirectionalLight* light : { look.lightA.get(), look.lightB.get() }) {
        light->changed = true;
        if (platform::Viewport3D* viewport = engine::TheViewport())
            light->Use(*viewport);
    }
}

void Maze::DeleteSlotCharacters()
{
    for (PlayerSlot& slot : players.slots) {
        // The cast owns the characters, so it does the deleting. The slot's pointer is cleared
        // afterwards so that nothing reaches a deleted character through it.
        if (slot.character && cast_)
            cast_->DeleteCharacter(slot.character);
        slot.character = nullptr;
    }
}

void Maze::Teardown()
{
    rules.goalFlags &= ~kGoalBits;
    look.rail.reset();
    look.backdrop.Deactivate();
    // If another backdrop has taken this one's place in the scene, it is left alone.
    if (engine::TheScene && engine::TheScene->backdrop == &look.backdrop)
        engine::TheScene->SetBackdrop(nullptr);
    if (cast_)
        cast_->RemoveCheese();
    // The grids first: the tiles' items share the power-up template's models.
    Pieces().Clear();
    if (cast_)
        cast_->DeletePowerUpTemplate();
    DeleteSlotCharacters();
    look.marker.reset();
    look.effects.clear();
    // The viewport drops each light by its handle, which comes from the light object, so this must
    // precede the resets below.
    if (platform::Viewport3D* viewport = engine::TheViewport()) {
        for (engine::DirectionalLight* light : { look.lightA.get(), look.lightB.get() })
            if (light)
                viewport->DeleteLight(light->Handle());
    }
    look.lightA.reset();
    look.lightB.reset();
    // The music plays on until the next screen ends it: the menus fade it out, the next maze's
    // build cuts it.
    engine::SoundManager().DeleteAllSoundsBut(look.theme.Music());
    // Dropped only now, because the call above still asks the theme for its music.
    look.theme.Drop();
    engine::TheJoystickTable.next = 1;
    // The shared libraries are emptied last, once the rail, tiles, characters, marker and effects
    // of this level are gone.
    engine::TheMaterialLibrary().Clear();
    engine::TheTextureManager().Clear();
    engine::TheAnimUVLibrary().Clear();
    engine::TheAnimUVControllerLibrary().Clear();
}

} // namespace game
