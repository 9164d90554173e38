/*
 * Leads two characters and a cheese through a fixed series of test stations on a built maze and
 * turns what happens into log lines. Activate registers the sounds, gives the game session
 * pointers to the characters and the cheese, and lays the first station. Update then runs once a
 * frame: keyboard state goes into the hero's buttons and direction, the characters and the cheese
 * advance, and LogChanges compares the outcome with what it logged before. Walls are pushed, built
 * and broken in the shared cell grid, which is cleared between stations. Deactivate must run
 * before destruction, because the session points at objects owned here.
 */
#include "game/tests/app/ViewerHero.h"

#include "engine/core/ProgramGlobals.h"
#include "engine/input/InputGlobals.h"
#include "engine/input/Keyboard.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundInstance.h"
#include "engine/sound/SoundMgr.h"
#include "game/actors/Heroes.h"
#include "game/files/SoundKeys.h"
#include "game/files/WallKinds.h"
#include "game/maze/GameSession.h"
#include "game/maze/LevelPieces.h"
#include "game/object3d/GameClock.h"
#include "game/settings/ControllerConfig.h"
#include "game/world/CellGrid.h"
#include "game/world/Tile.h"
#include "game/world/Wall.h"
#include "game/world/WallChanges.h"

#include <array>

namespace game {

namespace {

namespace wc = wall_changes;

// Indexed by the integer value of Character::State in LogChanges without a bounds check, so the
// order must follow that enum and a new state needs its name at the matching position.
constexpr const char* kStateNames[] = { "Transition", "Wait", "Break", "Build", "Fall", "Idle", "Jump", "Leap",
    "PowerUp", "Push", "Move", "Slip", "Oil", "Spool", "Glue", "Skid", "TileBomb", "Grenade", "Turn", "Zap" };
// Indexed by station_, in the order of the cases in NextStation. The length of this table also
// ends the run: with nine names, station 8 is the last and a further press of N does nothing.
constexpr const char* kStations[] = { "run", "push", "break", "build", "slip", "stick", "bump", "portal", "cheese" };
constexpr std::int32_t kBuilderKind = 0x3A;
constexpr std::int32_t kBreakerKind = 0x3B;
// Given to both walls of the portal station so that the two belong together; walls placed without
// an id get 0.
constexpr std::uint8_t kPortalId = 5;
// Bindings of the keyboard record: jump, use, push, then left, right, up and down.
constexpr std::size_t kLeftBinding = 10;
constexpr std::size_t kRightBinding = 11;
constexpr std::size_t kUpBinding = 12;
constexpr std::size_t kDownBinding = 13;

// The sounds of a maze being played, as the game registers them: its table, the game file's two
// the characters play, and the groups of the pieces they meet.
void RegisterGameSounds()
{
    engine::SoundManager().Activate();
    const auto add = [](const char* key, const char* file, float volume) {
        // A key that is already registered is left alone, so activating the viewer again does not
        // create the same sound twice.
        if (engine::SoundManager().HasSound(key))
            return;
        auto* sound = new engine::Sound(key, engine::AudioFolder.c_str(), file, engine::Sound::kEffect, volume, 0.0f);
        sound->Activate();
    };
    for (const TableSound& entry : kInGameSounds)
        add(entry.key, entry.file, entry.volume);
    add("JUMP", "Jump.wav", 100.0f);
    add("TILE", "Tile.wav", 100.0f);
    for (const std::span<const SoundFile> group : { std::span<const SoundFile>(kSlipperySounds),
             std::span<const SoundFile>(kFalseWallSounds), std::span<const SoundFile>(kPortalSounds),
             std::span<const SoundFile>(kBreakWallSounds), std::span<const SoundFile>(kBuildWallSounds) })
        RegisterSoundGroup(group);
}

// Prints the row before the column. Place derives x from the row, so a character put at row 3,
// column 1 shows up as 3,1.
std::string Cell(const Character& character)
{
    return std::to_string(character.cellX) + "," + std::to_string(character.cellY);
}

// The hero of the viewer: its pushes move the wall ahead as the local player's do.
class PushingHero : public Character {
public:
    explicit PushingHero(ViewerHero::Logger log)
        : log_(std::move(log))
    {
    }
    bool TryPushWall(std::uint32_t cellY, std::uint32_t cellX, std::uint8_t heading) override
    {
        // A hero that cannot be aligned to its cell gives up here, before the grid is touched and
        // without a log line.
        if (!AlignToCell())
            return false;
        const bool moved = wc::PushWall(TheCellGrid, cellY, cellX, heading, false, {}) != nullptr;
        log_(std::string("push ") + (moved ? "moved" : "refused") + " cell=" + Cell(*this));
        return moved;
    }

private:
    ViewerHero::Logger log_;
};

// The wall builder and breaker as carried items: the builder raises its wall when used, the
// breaker breaks the wall ahead when its action ends. Each shows its hat and its hand item while
// carried.
class WallItem : public CharacterPowerUp {
public:
    WallItem(std::int32_t kindCode, ViewerHero::Logger log)
        : log_(std::move(log))
    {
        kind = kindCode;
    }
    void PickUp(Character& owner) override
    {
        // The owner is borrowed, not owned. Until this is set, Use, Stop and Hide do nothing to
        // the character or the walls.
        owner_ = &owner;
        owner.ShowEffect(Effect());
        owner.ShowPart(kind == kBuilderKind ? "BUILD" : "BREAK");
    }
    bool Release() override
    {
        Hide();
        return true;
    }
    bool Use() override
    {
        // The builder acts here, while the breaker waits for Stop. The result is true even when
        // the wall is refused, so only the log line tells the two outcomes apart.
        if (kind == kBuilderKind && owner_) {
            const bool built = wc::BuildWall(TheCellGrid, owner_->cellY, owner_->cellX, owner_->Heading(), false, {});
            log_(std::string("build ") + (built ? "raised" : "refused") + " cell=" + Cell(*owner_));
        }
        return true;
    }
    void Stop() override
    {
        // The wall breaks before the hat and the hand item are hidden. Both kinds end up over,
        // whether or not there was a wall to break.
        if (kind == kBreakerKind && owner_) {
            const bool broken = wc::BreakWall(TheCellGrid, owner_->cellY, owner_->cellX, owner_->Heading());
            log_(std::string("break ") + (broken ? "done" : "none") + " cell=" + Cell(*owner_));
        }
        Hide();
        over_ = true;
    }
    // Only marks the item as over; taking down the hat and the hand item is left to Release and
    // Stop.
    void Expire() override { over_ = true; }
    bool IsOver() const override { return over_; }
    bool IsCarriedKind() const override { return true; }
    void Merge(CharacterPowerUp&) override { }
    void Update() override { }

private:
    const char* Effect() const { return kind == kBuilderKind ? "BUILD" : "BREAK"; }
    void Hide()
    {
        if (!owner_)
            return;
        owner_->HideEffect(Effect());
        owner_->HidePart(kind == kBuilderKind ? "BUILD" : "BREAK");
    }

    ViewerHero::Logger log_;
    Character* owner_ = nullptr;
    bool over_ = false;
};

} // namespace

// The hero's logger is copied from the member log_, not from the parameter, which has been moved
// from by then. This relies on log_ being declared before hero_ in the class.
ViewerHero::ViewerHero(Logger log, bool powerUpRun)
    : log_(std::move(log))
    , powerUpRun_(powerUpRun)
    , hero_(std::make_unique<PushingHero>(log_))
    , other_(std::make_unique<Character>())
    , cheese_(std::make_unique<Cheese>())
{
}

ViewerHero::~ViewerHero() = default;

void ViewerHero::Activate()
{
    RegisterGameSounds();
    for (Character* character : { hero_.get(), other_.get() }) {
        const bool kluft = character == other_.get();
        const game::Hero& looks = HeroOf(kluft ? kKluft : kZorby);
        character->SetCharacterCode(looks.code, looks.model);
        character->SetHeroFlags(kluft);
        character->Activate();
        character->Restart();
        character->GoIdle();
        character->AddToWorld();
    }
    hero_->controller = Character::kLocalHuman;
    hero_->ClearRecentVoiceLines();
    hero_->colour = 0;
    other_->controller = Character::kRemote;
    other_->voices.muted = 1;
    other_->colour = 1;
    Maze& session = GameSession();
    session.players.playerCount = 2;
    // The session borrows these pointers while the unique_ptrs here keep ownership, so Deactivate
    // has to clear them again.
    session.players.slots[0].character = hero_.get();
    session.players.slots[1].character = other_.get();
    cheese_->SetFileName("Cheeze01.x");
    cheese_->SetDescription(engine::ArtFolder.c_str());
    cheese_->Activate();
    // Cells start at 0 and are ten units wide, so this position lies off the maze. The cheese
    // waits there until the last ordinary station brings it in.
    cheese_->SetPosition(-100.0f, -100.0f, 0.0f);
    TheCheese = cheese_.get();
    // Must come after the controllers are set, since the power-up run replaces the second
    // character's, and before NextStation, which already lays a power-up in that run.
    if (powerUpRun_)
        StartPowerUpRun();
    NextStation();
}

void ViewerHero::Deactivate()
{
    // The session and the global cheese pointer let go first, so that neither still refers to the
    // characters or the cheese while these are shut down.
    Maze& session = GameSession();
    session.players.playerCount = 0;
    session.players.slots[0].character = session.players.slots[1].character = nullptr;
    TheCheese = nullptr;
    if (powerUpRun_)
        EndPowerUpRun();
    cheese_->Deactivate();
    hero_->Deactivate();
    other_->Deactivate();
}

// Besides the walls, this turns every existing tile back to plain floor, so slippery or sticky
// lanes do not leak into the next station. Claimed colours stay as they are.
void ViewerHero::ClearWalls()
{
    for (std::size_t i = 0; i < TheCellGrid.CellCount(); ++i) {
        TheCellGrid.TakeWallA(i);
        TheCellGrid.TakeWallB(i);
        if (Tile* tile = TheCellGrid.TileAt(i)) {
            tile->SetKind(Tile::kPlain);
            tile->UpdateOverlay();
        }
    }
}

void ViewerHero::PlaceWall(bool xWall, std::uint32_t row, std::uint32_t column, std::uint16_t kind, std::uint8_t portal)
{
    std::unique_ptr<Wall> wall;
    // An x wall goes into the cell's B slot and stands on its +x side, so a hero placed on the
    // same cell with heading 0 faces it.
    if (xWall)
        wall = CreateWallB(kind);
    else
        wall = CreateWallA(kind);
    wall->portalId = portal;
    wall->Activate();
    wall->Reset();
    wall->AddToWorld();
    // The grid takes the column first, the reverse of this method's own parameters.
    TheCellGrid.PlaceWall(column, row, std::move(wall), 0);
}

void ViewerHero::Place(Character& character, std::uint32_t row, std::uint32_t column, std::uint8_t heading)
{
    // Cells are ten units wide, and 4.5 puts the character near the middle: row 3, column 1 gives
    // x 34.5 and y 14.5. UpdateCell has to follow, so that the cell fields match the new position
    // before anything reads them.
    character.SetPosition(10.0f * row + 4.5f, 10.0f * column + 4.5f, 0.0f);
    character.UpdateCell();
    character.SetHeading(heading);
    // Drops steering left from the station before. A caller that wants the character to run must
    // therefore set its direction after calling Place.
    character.netDirectionValid = 0;
    character.netTargetX = character.netTargetY = 0.0f;
    character.motion.maxSpeed = Character::kMaxSpeed;
    character.motion.skidDecay = Character::kSkidDecay;
    character.motion.slipCount = 0;
    character.motion.fallAfterSlip = character.motion.onSticky = character.motion.stunned = 0;
    character.GoIdle();
}

void ViewerHero::Give(std::int32_t kind)
{
    // The item is handed straight to the hero instead of lying on a tile first, so the station
    // starts with it in hand.
    hero_->GrabPowerUp(std::make_unique<WallItem>(kind, log_), -1);
    log_(std::string("given ") + (kind == kBuilderKind ? "builder" : "breaker"));
}

void ViewerHero::NextStation()
{
    if (powerUpRun_) {
        LayPowerUpStation();
        return;
    }
    // station_ starts at -1, so the first call lays station 0. Past the last station the layout
    // simply stays as it is.
    if (station_ + 1 >= static_cast<int>(std::size(kStations)))
        return;
    ++station_;
    ClearWalls();
    // Parks the second character in row 7, column 7, standing still; the stations that need it
    // move it again below.
    Place(*other_, 7, 7, 128);
    const auto floor = [](std::uint32_t row, std::uint32_t column, std::int32_t kind) {
        if (Tile* tile = TheCellGrid.GetTile(column, row)) {
            tile->SetKind(kind);
            tile->UpdateOverlay();
        }
    };
    switch (station_) {
    case 0: // run, jump and leap along column 0
        Place(*hero_, 0, 0, 0);
        break;
    case 1: // a wall to push ahead
        PlaceWall(true, 3, 1, kPlainWall);
        Place(*hero_, 3, 1, 0);
        break;
    case 2: // a wall to break ahead
        PlaceWall(true, 3, 3, kPlainWall);
        Place(*hero_, 3, 3, 0);
        Give(kBreakerKind);
        break;
    case 3: // a place to build ahead
        Place(*hero_, 3, 5, 0);
        Give(kBuilderKind);
        break;
    case 4: // slippery floor ahead
        for (std::uint32_t row = 2; row <= 4; ++row)
            floor(row, 6, Tile::kSlippery);
        Place(*hero_, 0, 6, 0);
        break;
    case 5: // sticky floor ahead
        for (std::uint32_t row = 2; row <= 5; ++row)
            floor(row, 7, Tile::kSticky);
        Place(*hero_, 0, 7, 0);
        break;
    case 6: // the second character comes the other way
        Place(*hero_, 0, 2, 0);
        // Both stand in column 2, the hero in row 0 facing +x and the other in row 6 facing -x.
        // Direction 4 is half a turn in eighths, matching heading 128 of 256.
        Place(*other_, 6, 2, 128);
        other_->netDirection = 4;
        other_->netDirectionValid = 1;
        break;
    case 7: // a portal pair: in on the +x side of (1, 4), out beyond the +x side of (5, 4)
        PlaceWall(true, 1, 4, 0x84, kPortalId);
        PlaceWall(true, 5, 4, 0x47, kPortalId);
        Place(*hero_, 0, 4, 0);
        break;
    default: // the cheese ahead, and the second character coming for it
        Place(*hero_, 0, 0, 0);
        Place(*other_, 7, 0, 128);
        other_->netDirection = 4;
        other_->netDirectionValid = 1;
        cheese_->PlaceAtCell(0, 2);
        // Clears a holder left from before, so the cheese lies free for whoever reaches it first.
        cheese_->SetHolder(nullptr);
        cheese_->AddToWorld();
        break;
    }
    log_("station " + std::to_string(station_) + " " + kStations[station_] + " cell=" + Cell(*hero_));
}

void ViewerHero::Update()
{
    engine::Keyboard* keyboard = engine::TheKeyboard;
    // Without a keyboard the hero keeps its last buttons and direction, and the rest of the frame
    // still runs.
    if (keyboard) {
        if (keyboard->WasPressed(platform::dik::kN))
            NextStation();
        ControllerConfig keys;
        keys.SetDefaults(true);
        for (std::uint32_t button = 0; button < 3; ++button)
            hero_->buttons[button] = keyboard->IsDown(keys.bindings[button]) ? 1 : 0;
        const int up = keyboard->IsDown(keys.bindings[kUpBinding]) ? 1 : 0;
        const int down = keyboard->IsDown(keys.bindings[kDownBinding]) ? 1 : 0;
        const int right = keyboard->IsDown(keys.bindings[kRightBinding]) ? 1 : 0;
        const int left = keyboard->IsDown(keys.bindings[kLeftBinding]) ? 1 : 0;
        // Up runs +x and right +y; the eight directions are the headings' eighths.
        static constexpr std::array<std::array<int, 3>, 3> kDirections { { { 5, 4, 3 }, { 6, -1, 2 }, { 7, 0, 1 } } };
        // Opposite keys cancel out. Up alone picks row 2, column 1, which is 0 (+x); up with right
        // gives 1, and down with left gives 5. With no net direction the centre gives -1.
        const int direction = kDirections[1 + up - down][1 + right - left];
        // The flag is needed because direction 0 is a real one, +x, and cannot also stand for no
        // key held.
        hero_->netDirectionValid = direction >= 0 ? 1 : 0;
        hero_->netDirection = direction >= 0 ? static_cast<std::uint32_t>(direction) : 0;
    }
    const std::uint32_t now = GameClockNow();
    for (Character* character : { hero_.get(), other_.get() }) {
        // Both characters get the same clock value, stamped before their update. The cheese is
        // offered after each move, so the hero, coming first, has the first chance at it in a
        // frame.
        character->frameStamp = now;
        character->Update();
        OfferLyingCheese(*character);
    }
    cheese_->Update();
    GameSession().UpdateEffects();
    if (powerUpRun_)
        LogPowerUpEffects();
    LogChanges();
}

// Runs last in the frame and logs differences only, keeping the previous values in the logged
// members.
void ViewerHero::LogChanges()
{
    const std::string t = " t=" + std::to_string(GameClockNow());
    const std::string snippet = hero_->action.snippet.data();
    if (hero_->action.state != loggedState_ || snippet != loggedSnippet_) {
        loggedState_ = hero_->action.state;
        loggedSnippet_ = snippet;
        log_(std::string("hero state=") + kStateNames[static_cast<int>(hero_->action.state)] + " snippet=" + snippet
            + " cell=" + Cell(*hero_) + " speed=" + std::to_string(hero_->motion.speed) + t);
    }
    // The remembered line is updated even when it becomes null, so the same line spoken again
    // after a silence is logged again.
    if (hero_->voices.line && hero_->voices.line != loggedVoice_)
        log_("voice " + std::string(hero_->voices.line->GetFileName()) + t);
    loggedVoice_ = hero_->voices.line;
    // The tile count is taken only when the hero changes cell, so a claim made while it stands
    // still appears with its next step. loggedCell_ starts at 0, so a hero starting on cell index
    // 0 is first reported when it enters another cell.
    if (hero_->cellIndex != loggedCell_) {
        loggedCell_ = hero_->cellIndex;
        std::uint32_t claimed = 0;
        for (std::size_t i = 0; i < TheCellGrid.CellCount(); ++i)
            if (const Tile* tile = TheCellGrid.TileAt(i); tile && tile->GetOwnerColor() == hero_->colour)
                ++claimed;
        log_("hero cell=" + Cell(*hero_) + " claimed=" + std::to_string(claimed) + t);
    }
    // Only the newest effect is looked at, so of several flashes added within one frame just the
    // last is logged.
    if (const auto& effects = GameSession().look.effects; !effects.empty() && effects.back().get() != loggedFlash_) {
        loggedFlash_ = effects.back().get();
        log_("flash cell=" + std::to_string(CellGrid::RowFromX(effects.back()->position[0])) + ","
            + std::to_string(CellGrid::ColumnFromY(effects.back()->position[1])) + t);
    }
    if (cheese_->holder != loggedHolder_) {
        loggedHolder_ = cheese_->holder;
        log_(std::string("cheese holder=") + (loggedHolder_ == hero_.get() ? "hero" : "other") + t);
    }
}

} // namespace game
