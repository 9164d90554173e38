// How a character moves through the maze: the motion step with its corrections against the
// border, walls, false walls, portals and other characters; running, slipping, sticking and
// pushing; and the tiles it claims on its way.
#include "engine/core/FrameClock.h"
#include "engine/input/Input.h"
#include "engine/net/DirectPlay.h"
#include "game/actors/Character.h"
#include "game/actors/CharacterContacts.h"
#include "game/actors/Cheese.h"
#include "game/actors/VoiceLines.h"
#include "game/files/WallKinds.h"
#include "game/maze/GameSession.h"
#include "game/net/GameNetwork.h"
#include "game/net/GamePacket.h"
#include "game/net/MessageKinds.h"
#include "game/net/PacketHeader.h"
#include "game/object3d/GameClock.h"
#include "game/powerups/PowerUpKinds.h"
#include "game/world/CellGrid.h"
#include "game/world/Tile.h"
#include "game/world/Wall.h"
#include "game/world/WallChanges.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace game {

namespace {

// Unit steps for heading / 32: direction 0 is +x, 2 is +y, 4 is -x, 6 is -y, and the odd ones are
// diagonals of the same length.
constexpr float kCos[8] = { 1.0f, 0.7071068f, 0.0f, -0.7071068f, -1.0f, -0.7071068f, 0.0f, 0.7071068f };
constexpr float kSin[8] = { 0.0f, 0.7071068f, 1.0f, 0.7071068f, 0.0f, -0.7071068f, -1.0f, -0.7071068f };
constexpr float kBorderLow = 4.0f;
constexpr float kCellUnits = 10.0f;
constexpr float kCentre = 4.5f;
// Sub-slots of a cell: at or above the high mark near the next edge, at or below the low mark near
// the previous one.
constexpr std::int32_t kHigh = 3;
constexpr std::int32_t kLow = 1;
constexpr float kBumpBox = 6.0f;
constexpr float kFallingSpeed = 4.2f;
constexpr float kBumpedSpeed = 2.0f;
constexpr std::uint32_t kHandOverPause = 2000;
constexpr float kRunStart = 1.4f;
constexpr float kSkidSpeed = 3.5f;
constexpr int kTurnStep = 8;
constexpr int kRunAngle = 96;
constexpr float kSlipSpeed = 2.0f;
constexpr float kSlipFallSpeed = 3.0f;
constexpr float kStickySpeed = 0.3f;
constexpr float kStickyBrake = 0.25f;
constexpr float kSlipDecay = 0.4f;
constexpr float kSlipMaxSpeed = 0.5f;

float HighX()
{
    return kCellUnits * static_cast<float>(TheCellGrid.Height()) - 5.0f;
}

float HighY()
{
    return kCellUnits * static_cast<float>(TheCellGrid.Width()) - 5.0f;
}

bool IsPortalEntrance(const Wall& wall)
{
    return (wall.kind & kPortalInBit) != 0 && wall.portalId != 0;
}

bool IsPortalExit(const Wall& wall)
{
    return (wall.kind & kPortalOutBit) != 0 && (wall.kind & kPortalInBit) == 0;
}

// Entrances 0x84 and 0x88 are entered moving in the + direction, 0x85 and 0x89 in the - one;
// exits 0x47 and 0x4B release toward the + neighbour.
bool TurnedKind(const Wall& wall)
{
    return (wall.kind & kTurnedBit) != 0;
}

// The wall of a cell of the grid, looked at only inside the maze.
Wall* WallOf(bool xWall, std::int32_t cx, std::int32_t cy)
{
    if (cx < 0 || cy < 0 || static_cast<std::uint32_t>(cx) >= TheCellGrid.Height()
        || static_cast<std::uint32_t>(cy) >= TheCellGrid.Width())
        return nullptr;
    const std::size_t index = static_cast<std::size_t>(cx) * TheCellGrid.Width() + static_cast<std::size_t>(cy);
    return xWall ? TheCellGrid.WallBAt(index) : TheCellGrid.WallAAt(index);
}

// Uses the same rounding as the cell, so the offset can be slightly negative: 49.6 already belongs
// to cell 5 and gives -0.4.
float CellOffset(float v)
{
    return v - kCellUnits * static_cast<float>(HalfUnits(v) / 5);
}

} // namespace

// Derives the cell fields from the position; it has to follow a position change, since tiles and
// walls are looked up through these fields. At x 47.3 and y 12 on a grid 15 wide: cellX 4, subX 3,
// cellY 1, subY 1 and cellIndex 61.
void Character::UpdateCell()
{
    halfX = HalfUnits(position[0]);
    halfY = HalfUnits(position[1]);
    cellX = halfX / 5;
    cellY = halfY / 5;
    cellIndex = cellX * TheCellGrid.Width() + cellY;
    subX = halfX % 5;
    subY = halfY % 5;
}

bool Character::PlaceAtCell(std::uint32_t cellYIndex, std::uint32_t cellXIndex)
{
    motion.prev = { position[0], position[1] };
    motion.velocity = {};
    // The target is set before the test because CheckCharacterContacts reads it. On refusal the
    // position and cell stay, while prev, velocity and target keep their new values.
    motion.target = { kCellUnits * static_cast<float>(cellXIndex) + kCentre,
        kCellUnits * static_cast<float>(cellYIndex) + kCentre };
    if (CheckCharacterContacts(*this))
        return false;
    SetPosition(motion.target.x, motion.target.y, 0.0f);
    UpdateCell();
    return true;
}

bool Character::CentreInCell()
{
    return PlaceAtCell(cellY, cellX);
}

bool Character::AlignToCell()
{
    if (!CentreInCell())
        return false;
    const std::uint8_t h = Heading();
    if (h > 32 && h <= 96)
        SetHeading(64);
    else if (h > 96 && h <= 160)
        SetHeading(128);
    else if (h > 160 && h <= 224)
        SetHeading(192);
    else
        SetHeading(0);
    return true;
}

bool Character::HoldsDirection() const
{
    if (input)
        return input->GetDirection() != engine::direction::kNone;
    return netDirectionValid != 0;
}

void Character::Move()
{
    motion.direction = Heading() / 32u;
    const bool netTarget = netTargetX != 0.0f || netTargetY != 0.0f;
    // A standing character jumps straight to a network target, without collision tests, but only
    // in Idle. The target is not consumed here, so it holds for the following idle frames too.
    if (motion.speed == 0.0f) {
        if (netTarget && action.state == State::Idle) {
            motion.target = { netTargetX, netTargetY };
            SetPosition(motion.target.x, motion.target.y, position[2]);
            UpdateCell();
        }
        return;
    }
    motion.prev = { position[0], position[1] };
    const float f = motion.speed / (NetworkedGame ? 5.0f : 4.0f);
    motion.velocity = { kCos[motion.direction] * f, kSin[motion.direction] * f };
    motion.target = { motion.prev.x + motion.velocity.x * engine::FrameFactor,
        motion.prev.y + motion.velocity.y * engine::FrameFactor };
    // A received position replaces the computed one for a single step. The velocity stays, as the
    // slides at corners and characters are built from it.
    if (netTarget) {
        motion.target = { netTargetX, netTargetY };
        netTargetX = netTargetY = 0.0f;
    }
    motion.rawTarget = motion.target;
    ResolveCollisions();
    motion.finalPosition = motion.target;
    SetPosition(motion.target.x, motion.target.y, position[2]);
    // Claims the cell the step started from, because cellIndex is refreshed only afterwards by
    // UpdateCell.
    if (controller != kRemote)
        ClaimTile(cellIndex);
    UpdateCell();
    // Back to normal after each moving step, so whatever raises the factor must set it again every
    // frame.
    motion.speedFactor = 1.0f;
}

// Pins the target to the border rectangle. The heading is read as signed, -128 to 127, and one
// less than 45 degrees off the outward direction cancels the whole step. At the upper y limit, 64
// cancels, while the diagonal 32 loses only its y part and slides along the border. True means the
// border was touched, even when sliding.
bool Character::ClampToMaze()
{
    const int h = static_cast<std::int8_t>(Heading());
    bool touched = false;
    if (motion.target.x < kBorderLow) {
        motion.target.x = kBorderLow;
        touched = true;
        if (std::abs(h) > 96)
            Cancel();
    }
    if (motion.target.x > HighX()) {
        motion.target.x = HighX();
        touched = true;
        if (std::abs(h) < 32)
            Cancel();
    }
    if (motion.target.y < kBorderLow) {
        motion.target.y = kBorderLow;
        touched = true;
        if (h > -96 && h < -32)
            Cancel();
    }
    if (motion.target.y > HighY()) {
        motion.target.y = HighY();
        touched = true;
        if (h >= 33 && h <= 95)
            Cancel();
    }
    return touched;
}

// Corrects the target in a fixed order: border, walls, then characters. Ghosts obey the border
// alone. Once a portal has been taken the remaining corrections are skipped, since a Cancel would
// bring the character back from the exit.
void Character::ResolveCollisions()
{
    throughPortal_ = false;
    const bool touched = ClampToMaze();
    const bool ghost = (kindFlags & kGhost) != 0;
    if (ghost)
        return;
    if (CheckWalls()) {
        if (throughPortal_)
            return;
        if (touched)
            Cancel();
        // The first pass may have slid the target along a wall or around a corner, which can run
        // it into another; a target still blocked gives up the step.
        if (CheckWalls()) {
            if (throughPortal_)
                return;
            Cancel();
        }
    }
    if (throughPortal_)
        return;
    if (!CollideCharacters(*this))
        return;
    // A slide past a character knows nothing of walls, so its result is checked again and dropped
    // if it hits one.
    if (!(motion.target == motion.prev)) {
        if (CheckWalls() || ClampToMaze()) {
            if (!throughPortal_)
                Cancel();
        }
    } else if (NetworkedGame && HoldsDirection()) {
        // With the step fully cancelled by a character while a direction is still held, a network
        // game goes to the uncorrected target instead of standing still.
        motion.target = motion.rawTarget;
    }
}

Character::WallHit Character::CheckWallSide(Wall* wall, bool plusDirection, bool aligned, bool acrossX)
{
    if (!wall)
        return WallHit::None;
    if (wall->kind == kFalseWall) {
        if (!falseWallSound)
            falseWallSound = PlayKey("FALSEWALL", true);
        return WallHit::None;
    }
    // An entrance on the wrong side, or met outside the middle sub-slots 1 to 3 across the
    // opening, blocks like a wall.
    if (IsPortalEntrance(*wall) && TurnedKind(*wall) != plusDirection && aligned) {
        PlayKey("PORTALIN");
        wall->StartPortalInAnimation();
        ExitPortal(wall->portalId);
        return WallHit::Portal;
    }
    // Only the coordinate across the wall is put back, so the other one still advances and the
    // character slides along it.
    if (acrossX)
        motion.target.x = position[0];
    else
        motion.target.y = position[1];
    return WallHit::Blocked;
}

// Splits the target into cell and sub-slot and tests the sides it is near. For x 47.3, y 14 that
// is cell 4, 1 with sub-slots 3 and 2: only the +x wall is tested, and the character is aligned
// for a portal there. Sub-slot 2 is near no side.
bool Character::CheckWalls()
{
    const std::uint32_t hx = HalfUnits(motion.target.x);
    const std::uint32_t hy = HalfUnits(motion.target.y);
    const auto cx = static_cast<std::int32_t>(hx / 5);
    const auto cy = static_cast<std::int32_t>(hy / 5);
    const auto sx = static_cast<std::int32_t>(hx % 5);
    const auto sy = static_cast<std::int32_t>(hy % 5);
    const bool alignedForX = sy >= 1 && sy <= 3;
    const bool alignedForY = sx >= 1 && sx <= 3;
    struct Side {
        bool near;
        Wall* wall;
        bool plus;
        bool acrossX;
        bool aligned;
    };
    // The walls on the four sides of the target's cell, each only where the target is near it.
    // The previous row's and column's walls are looked at only inside the maze.
    const Side sides[] = {
        { sx >= kHigh, WallOf(true, cx, cy), true, true, alignedForX },
        { sy >= kHigh, WallOf(false, cx, cy), true, false, alignedForY },
        { sx <= kLow, WallOf(true, cx - 1, cy), false, true, alignedForX },
        { sy <= kLow, WallOf(false, cx, cy - 1), false, false, alignedForY },
    };
    bool blocked = false;
    for (const Side& side : sides) {
        if (!side.near)
            continue;
        const WallHit hit = CheckWallSide(side.wall, side.plus, side.aligned, side.acrossX);
        if (hit == WallHit::Portal) {
            throughPortal_ = true;
            return true;
        }
        blocked = blocked || hit == WallHit::Blocked;
    }
    if (blocked)
        return true;
    return CheckCorners(cx, cy, sx, sy);
}

// Catches the ends of walls that belong to neighbouring cells, reached only when no side blocked.
// With sx 3 and sy 0 the +x, -y corner is tested: the y wall of cell cx + 1, cy - 1 and the x wall
// of cell cx, cy - 1. The first wall found decides.
bool Character::CheckCorners(std::int32_t cx, std::int32_t cy, std::int32_t sx, std::int32_t sy)
{
    enum Corner { PlusXMinusY, PlusXPlusY, MinusXMinusY, MinusXPlusY };
    struct Test {
        Corner corner;
        bool xWall;
        std::int32_t dx;
        std::int32_t dy;
    };
    // The wall ends that meet at the cell's corners, in the order they are tested.
    static constexpr Test kTests[] = {
        { PlusXMinusY, false, 1, -1 },
        { PlusXPlusY, false, 1, 0 },
        { PlusXMinusY, true, 0, -1 },
        { MinusXMinusY, true, -1, -1 },
        { MinusXMinusY, false, -1, -1 },
        { MinusXPlusY, false, -1, 0 },
        { PlusXPlusY, true, 0, 1 },
        { MinusXPlusY, true, -1, 1 },
    };
    const bool highX = sx >= kHigh;
    const bool lowX = sx <= kLow;
    const bool highY = sy >= kHigh;
    const bool lowY = sy <= kLow;
    for (const Test& test : kTests) {
        const bool inRegion = test.corner == PlusXMinusY ? highX && lowY
            : test.corner == PlusXPlusY                  ? highX && highY
            : test.corner == MinusXMinusY                ? lowX && lowY
                                                         : lowX && highY;
        if (!inRegion)
            continue;
        const Wall* wall = WallOf(test.xWall, cx + test.dx, cy + test.dy);
        if (!wall || wall->kind == kFalseWall)
            continue;
        // The slide writes one coordinate at most, so the other has to be back at prev first.
        Cancel();
        SlideAtCorner(test.corner);
        return true;
    }
    return false;
}

// Turns a step blocked by a wall end into a step along one axis, away from the corner or past it.
// The corner numbers follow the Corner enum of CheckCorners. At corner 0, running +x with vx 1.35,
// y grows by 1.35 and x stays. Directions without a branch leave the step cancelled.
void Character::SlideAtCorner(int corner)
{
    const float px = motion.prev.x;
    const float py = motion.prev.y;
    const float vx = motion.velocity.x;
    const float vy = motion.velocity.y;
    const float ox = CellOffset(px);
    const float oy = CellOffset(py);
    const auto setX = [this](float x) { motion.target.x = x; };
    const auto setY = [this](float y) { motion.target.y = y; };
    const std::uint32_t d = motion.direction & 7;
    switch (corner) {
    case 0: // +x, -y
        if (d == 0)
            setY(py + vx);
        else if (d == 1)
            setY(py + vy);
        else if (d == 5)
            setX(px + vx);
        else if (d == 6)
            setX(px + vy);
        else if (d == 7)
            9.0f - oy < ox ? setX(px + vx) : setY(py + vy);
        break;
    case 1: // +x, +y
        // Running diagonally into the corner, the side of the cell's diagonal decides: offsets 6
        // in x and 5 in y let x advance. Corners 0 and 3 mirror y with 9 - oy.
        if (d == 0)
            setY(py - vx);
        else if (d == 1)
            oy <= ox ? setX(px + vx) : setY(py + vy);
        else if (d == 2)
            setX(px - vy);
        else if (d == 3)
            setX(px + vx);
        else if (d == 7)
            setY(py + vy);
        break;
    case 2: // -x, -y
        if (d == 3)
            setY(py + vy);
        else if (d == 4)
            setY(py - vx);
        else if (d == 5)
            oy <= ox ? setY(py + vy) : setX(px + vx);
        else if (d == 6)
            setX(px - vy);
        else if (d == 7)
            setX(px + vx);
        break;
    default: // -x, +y
        if (d == 1)
            setX(px + vx);
        else if (d == 2)
            setX(px + vy);
        else if (d == 3)
            9.0f - oy < ox ? setY(py + vy) : setX(px + vx);
        else if (d == 4)
            setY(py + vx);
        else if (d == 5)
            setY(py + vy);
        break;
    }
}

// Finds the first exit with this id, scanning row by row, and moves the target to the centre of
// the cell it opens to. Move still applies that target although GoIdle sets the speed to zero,
// because it tests the speed only at its start.
void Character::ExitPortal(std::uint8_t portalId)
{
    Say(voice::kPortal);
    const std::uint32_t w = TheCellGrid.Width();
    const std::uint32_t h = TheCellGrid.Height();
    for (std::uint32_t cx = 0; cx < h; ++cx) {
        for (std::uint32_t cy = 0; cy < w; ++cy) {
            for (const bool xWall : { true, false }) {
                Wall* wall = WallOf(xWall, static_cast<std::int32_t>(cx), static_cast<std::int32_t>(cy));
                if (!wall || !IsPortalExit(*wall) || wall->GetPortalOutId() != portalId)
                    continue;
                const bool toNeighbour = TurnedKind(*wall);
                const std::uint32_t ex = cx + (xWall && toNeighbour ? 1 : 0);
                const std::uint32_t ey = cy + (!xWall && toNeighbour ? 1 : 0);
                if (wall->kind == 0x4A || wall->kind == 0x4B)
                    wall->StartPortalOutAnimation();
                const std::uint32_t row = std::min(ex, h - 1);
                const std::uint32_t column = std::min(ey, w - 1);
                motion.target = { kCellUnits * static_cast<float>(row) + kCentre,
                    kCellUnits * static_cast<float>(column) + kCentre };
                GoIdle();
                SetHeading(xWall ? (toNeighbour ? 0 : 128) : (toNeighbour ? 64 : 192));
                GameSession().SpawnPortalFlash(column, row);
                return;
            }
        }
    }
    PlayKey("PORTALOUT");
}

// Boxes meet when both distances are at most 6. A passive bump only cancels the step; an active
// one then slides across the axis on which the two are further apart.
bool Character::BumpCharacter(Character& other, bool passive)
{
    const float ox = other.position[0];
    const float oy = other.position[1];
    if (std::fabs(motion.target.x - ox) > kBumpBox || std::fabs(motion.target.y - oy) > kBumpBox)
        return false;
    Cancel();
    if (passive)
        return true;
    const float px = motion.prev.x;
    const float py = motion.prev.y;
    const float vx = motion.velocity.x;
    const float vy = motion.velocity.y;
    const std::uint32_t d = motion.direction & 7;
    // Head-on, the slide goes away from the other's centre: running +x at y 20 into a character at
    // y 22 lowers y by vx. On a diagonal the character keeps the sideways part of its own run.
    if (std::fabs(ox - px) >= std::fabs(oy - py)) {
        if (ox <= px) {
            if (d == 3)
                motion.target.y = py - vx;
            else if (d == 4)
                motion.target.y = py < oy ? py + vx : py - vx;
            else if (d == 5)
                motion.target.y = py + vx;
        } else {
            if (d == 0)
                motion.target.y = py < oy ? py - vx : py + vx;
            else if (d == 1)
                motion.target.y = py + vx;
            else if (d == 7)
                motion.target.y = py - vx;
        }
    } else if (oy <= py) {
        if (d == 5)
            motion.target.x = px + vy;
        else if (d == 6)
            motion.target.x = px < ox ? px + vy : px - vy;
        else if (d == 7)
            motion.target.x = px - vy;
    } else {
        if (d == 1)
            motion.target.x = px + vy;
        else if (d == 2)
            motion.target.x = px < ox ? px - vy : px + vy;
        else if (d == 3)
            motion.target.x = px - vy;
    }
    if (SnippetEnded() && motion.stunned) {
        motion.stunned = 0;
        motion.maxSpeed = kMaxSpeed;
    }
    if (HandOverCheese(*this, other))
        return true;
    // Above 4.2 the other one falls; this one falls too only if both were that fast and it is not
    // stunned already. With speeds 5 and 3 the slower one alone is knocked down.
    if (motion.speed > kFallingSpeed) {
        other.SetAnimation("Fall", State::Fall, true);
        if (!motion.stunned && other.motion.speed > kFallingSpeed) {
            SetAnimation("Fall", State::Fall, true);
            motion.stunned = 1;
        }
    }
    motion.speed = kBumpedSpeed;
    Replan();
    other.Replan();
    return true;
}

// Scores the tile with the session and, in a network game, announces it. The message goes out only
// when the owner's colour differs, so staying on an own tile sends nothing.
void Character::ClaimTile(std::uint32_t cell)
{
    Tile* tile = TheCellGrid.TileAt(cell);
    if (!tile)
        return;
    const bool remote = IsRemote();
    if (NetworkedGame && (GameSession().rules.playFlags & Maze::kMazeOver) == 0 && !remote
        && tile->GetOwnerColor() != colour) {
        std::uint8_t* message = TheGamePacket.Buffer();
        PacketHeader { static_cast<std::uint8_t>(MessageKind::TileClaim), 0, 8 }.Write(message);
        message[4] = static_cast<std::uint8_t>(cell);
        message[5] = static_cast<std::uint8_t>(colour);
        message[6] = message[7] = 0;
        if (engine::HostingFlag)
            TheGamePacket.SendToAll(true);
        else
            TheGamePacket.SendTo(engine::HostPlayerId, true);
    }
    // The session scores the claim (and paints a forced colour instead while one is in force).
    if (!remote)
        GameSession().ColourTile(cell, colour);
}

void Character::MoveState()
{
    if ((SnippetIs("RUN") && action.ticks > 10.0f) || (SnippetIs("STICK") && action.ticks > 25.0f))
        action.ticks = 0.0f;
    if (action.started)
        return;
    std::uint8_t wanted = 0;
    const bool held = GetDirectionAngle(wanted);
    // The difference wraps as a signed byte: heading 10 and wanted 250 are 16 apart, not 240. More
    // than 96 ends the run instead of turning.
    const int d = static_cast<std::int8_t>(static_cast<std::uint8_t>(Heading() - wanted));
    if (!held || std::abs(d) > kRunAngle) {
        StopRunning();
        return;
    }
    RunToward(wanted, "Run");
}

void Character::StopRunning()
{
    if (motion.speed > kSkidSpeed)
        SetAnimation("STOP", State::Skid, false);
    else
        SetAnimation("IDLE", State::Idle, false);
}

// At a factor of 1 the speed starts at 1.4 and is multiplied by 1.2 a frame: 1.68, 2.02, and so on
// to the cap of 5.4 on the eighth increase.
void Character::RunToward(std::uint8_t wanted, std::string_view runSnippet)
{
    const int d = static_cast<std::int8_t>(static_cast<std::uint8_t>(Heading() - wanted));
    SetHeading(static_cast<std::uint8_t>(Heading() - std::clamp(d, -kTurnStep, kTurnStep)));
    // The start speed obeys the cap as well: a sticky tile keeps the character at its crawl.
    if (motion.speed < kRunStart)
        motion.speed = std::min(kRunStart, motion.speedFactor * motion.maxSpeed);
    else
        motion.speed
            = std::min(motion.speed * motion.speedFactor * motion.acceleration, motion.speedFactor * motion.maxSpeed);
    const Tile* tile = TheCellGrid.TileAt(cellIndex);
    const std::int32_t floor = tile ? tile->kind : Tile::kPlain;
    if (floor == Tile::kSlippery && motion.slipCount == 0) {
        // Speed decides the slip: up to 2.0 nothing happens, 2.5 gives one slip, 5.4 gives two and
        // then a fall.
        if (motion.speed > kSlipSpeed) {
            motion.slipCount = 1;
            if (motion.speed > kSlipFallSpeed) {
                motion.slipCount = 2;
                motion.fallAfterSlip = 1;
            }
            SetAnimation("Slip", State::Slip, true);
        }
        return;
    }
    if (floor == Tile::kSticky) {
        // The first contact brakes; on later frames the crawl's snippet keeps playing.
        if (!motion.onSticky) {
            if (motion.maxSpeed > kStickySpeed) {
                motion.speed = std::min(motion.speed * kStickyBrake, kStickySpeed);
                motion.maxSpeed = kStickySpeed;
                motion.onSticky = 1;
                SetAnimation("Stick", State::Move, false);
            }
        } else if (!SnippetIs("Stick")) {
            SetAnimation("Stick", State::Move, true);
        }
        return;
    }
    if (motion.onSticky) {
        motion.onSticky = 0;
        motion.maxSpeed = kMaxSpeed;
        motion.skidDecay = kSkidDecay;
        SetAnimation("RUN", State::Move, true);
        return;
    }
    // On ordinary floor the snippet's end starts it again, as SUPERUN while a factor above 1 is in
    // force, and lifts a lower speed cap.
    if (SnippetEnded()) {
        if (motion.speedFactor > 1.0f)
            SetAnimation("SUPERUN", State::Move, true);
        else
            SetAnimation(runSnippet, State::Move, false);
        motion.maxSpeed = kMaxSpeed;
    }
}

// Each ended slip halves the speed and uses up one count: 5.4 becomes 2.7, then 1.35. A fall is
// entered with the slip's low cap and decay still set; only the way to Idle restores them here.
void Character::SlipState()
{
    if (action.entered && SnippetIs("Slip"))
        PlayKey(IsKluft() ? "KSLIDE" : "ZSLIDE");
    if (!SnippetEnded() || !SnippetIs("Slip"))
        return;
    motion.speed *= 0.5f;
    motion.skidDecay = kSlipDecay;
    motion.maxSpeed = kSlipMaxSpeed;
    if (motion.slipCount > 0)
        --motion.slipCount;
    if (motion.slipCount > 0) {
        SetAnimation("Slip", State::Slip, true);
        return;
    }
    if (motion.fallAfterSlip) {
        SetAnimation("Fall", State::Fall, true);
        return;
    }
    motion.maxSpeed = kMaxSpeed;
    motion.skidDecay = kSkidDecay;
    SetAnimation("IDLE", State::Idle, false);
}

// action.stamp counts ended push snippets here instead of holding a time. With the usual 2
// repeats, the first end plays Push again and the second tries the wall; with the strength
// power-up the first end tries it at once.
void Character::PushState()
{
    namespace wc = wall_changes;
    const std::uint8_t heading = Heading();
    if (action.entered) {
        motion.speed = 0.0f;
        action.stamp = 0;
        motion.pushRepeats = FindPowerUpById(kStrengthClass) ? 0 : kPushRepeats;
        if (wc::FindPushableWall(TheCellGrid, cellY, cellX, heading))
            Say(voice::kPushStart);
    }
    if (!SnippetEnded())
        return;
    if (SnippetIs("Push_wall_out")) {
        ReleaseSound(pushSound, 0);
        PlayWav(kWallDoneSound);
        voices.saidBits &= ~voice::kPushBits;
        SetAnimation("Idle", State::Idle, false);
        return;
    }
    ++action.stamp;
    if (action.stamp < motion.pushRepeats) {
        if (action.stamp == 1) {
            const Wall* wall = TheCellGrid.GetWallOnSide(cellY, cellX, heading);
            if (wall && wall->kind != kFalseWall && !wc::FindPushableWall(TheCellGrid, cellY, cellX, heading))
                Say(voice::kPushStuck);
        }
        SetAnimation("Push", State::Push, false);
        return;
    }
    if (TryPushWall(cellY, cellX, heading)) {
        SetAnimation("Push_wall_out", State::Push, false);
        Say(voice::kPushMoves);
        // An earlier sound must be let go before the pointer is overwritten, or it could no longer
        // be stopped through it.
        ReleaseSound(pushSound, 0);
        pushSound = PlayKey("PUSH", true);
    } else {
        voices.saidBits &= ~voice::kPushBits;
        SetAnimation("Idle", State::Idle, true);
    }
}

} // namespace game
