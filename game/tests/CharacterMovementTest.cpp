/*
 * Places characters at exact positions, gives them a heading and a speed, runs one or more steps
 * and compares where they end up and in which state. The maze is 4 by 4 cells of 10 units, and
 * headings divide the circle into 256 parts: 0 is +x, 64 is +y, 128 is -x and 192 is -y. Where
 * walls or borders matter, UpdateCell follows SetPosition so that the step starts from the right
 * cell. Tests that loop over cases undo their walls, effects and player count after each one,
 * because the grid and the session are shared.
 */
#include "game/actors/Character.h"
#include "game/files/WallKinds.h"
#include "game/net/GameNetwork.h"
#include "game/testing/CharacterTestSupport.h"

namespace game {
namespace {

using test::CharacterTest;
using PortalTest = test::CharacterEffectsTest;
using State = Character::State;

TEST_F(CharacterTest, CellsAndSubSlotsRoundByHalfUnits)
{
    Character& hero = Add(0, 0);
    struct Case {
        float x, y;
        std::uint32_t cellX, cellY, subX, subY;
    };
    // Half a unit is added and the fraction dropped; tens give the cell, and the rest halved gives
    // a sub-slot from 0 to 4. So 5.4 becomes 5, cell 0 and sub-slot 2, while 5.5 becomes 6 and
    // sub-slot 3; 9.5 becomes 10 and already belongs to cell 1.
    const Case cases[] = {
        { 4.5f, 4.5f, 0, 0, 2, 2 },
        { 5.4f, 3.4f, 0, 0, 2, 1 },
        { 5.5f, 3.5f, 0, 0, 3, 2 },
        { 9.4f, 9.5f, 0, 1, 4, 0 },
        { 10.0f, 19.4f, 1, 1, 0, 4 },
        { 35.0f, 4.0f, 3, 0, 2, 2 },
    };
    for (const Case& c : cases) {
        hero.SetPosition(c.x, c.y, 0.0f);
        hero.UpdateCell();
        EXPECT_EQ(hero.cellX, c.cellX) << c.x;
        EXPECT_EQ(hero.cellY, c.cellY) << c.y;
        EXPECT_EQ(hero.subX, c.subX) << c.x;
        EXPECT_EQ(hero.subY, c.subY) << c.y;
        // Cells are numbered with y running fastest, so cell (1, 1) is 5 and cell (3, 0) is 12.
        EXPECT_EQ(hero.cellIndex, c.cellX * 4 + c.cellY);
    }
}

TEST_F(CharacterTest, BorderCancelsStraightStepsAndLetsDiagonalsSlide)
{
    // Positions may run from 4 to 35 on both axes. A straight step that would cross the limit is
    // dropped whole: 5 - 1.35 = 3.65 leaves x at 5, not at 4. A diagonal one is clamped on the
    // axis that crosses and keeps its other half: 4.5 - 0.955 stops at 4 while y still goes from
    // 20 to 19.045.
    Character& hero = Add(0, 0);
    struct Case {
        float x, y;
        std::uint8_t heading;
        float wantX, wantY;
    };
    // A step at speed 5.4 is 1.35 units, 0.9546 along each axis on a diagonal.
    const Case cases[] = {
        { 5.0f, 5.0f, 128, 5.0f, 5.0f }, // straight -x: cancelled
        { 4.5f, 20.0f, 160, 4.0f, 19.045f }, // -x-y diagonal: slides along x = 4
        { 20.0f, 5.0f, 192, 20.0f, 5.0f }, // straight -y: cancelled
        { 34.0f, 20.0f, 0, 34.0f, 20.0f }, // straight +x at the far border: cancelled
        { 20.0f, 34.0f, 64, 20.0f, 34.0f }, // straight +y: cancelled
        { 20.0f, 34.5f, 32, 20.955f, 35.0f }, // +x+y diagonal: slides along y = 35
    };
    for (const Case& c : cases) {
        hero.SetPosition(c.x, c.y, 0.0f);
        hero.UpdateCell();
        hero.SetHeading(c.heading);
        hero.motion.speed = 5.4f;
        hero.Move();
        EXPECT_NEAR(hero.position[0], c.wantX, 0.01f) << int { c.heading };
        EXPECT_NEAR(hero.position[1], c.wantY, 0.01f) << int { c.heading };
    }
}

TEST_F(CharacterTest, NetworkGamesMoveAFifthOfTheSpeed)
{
    Character& hero = Add(1, 1);
    // One step covers a quarter of the speed in a local game, 12 + 4 / 4 = 13, and a fifth in a
    // network game, 12 + 4 / 5 = 12.8.
    for (const bool network : { false, true }) {
        NetworkedGame = network;
        hero.SetPosition(12.0f, 15.0f, 0.0f);
        hero.UpdateCell();
        hero.motion.speed = 4.0f;
        hero.SetHeading(0);
        hero.Move();
        EXPECT_NEAR(hero.position[0], network ? 12.8f : 13.0f, 1e-4f);
    }
}

TEST_F(CharacterTest, ClaimsAreScoredByTheSession)
{
    Character& hero = Add(0, 0);
    Character& rival = Add(3, 3);
    Character& remote = Add(3, 0);
    Maze& maze = GameSession();
    // Each slot's colour equals its index, so a tile's owner colour can be read below as a slot
    // number.
    for (std::uint8_t i = 0; i < 3; ++i)
        maze.players.slots[i].colour = i;
    maze.players.slots[2].controller = Character::kRemote;
    maze.AssignColoursAndNames();

    // Each step claims the cell it starts from for slot 0.
    hero.SetHeading(64);
    hero.motion.speed = 5.4f;
    // Twelve steps of 1.35 make 16.2 units, enough to enter the third cell. That cell is not yet
    // claimed, since no step has started in it, so the score is 2 and not 3.
    for (int i = 0; i < 12; ++i)
        hero.Move();
    EXPECT_EQ(hero.cellY, 2u);
    EXPECT_EQ(maze.players.slots[0].score, 2u);
    EXPECT_EQ(tiles[1].GetOwnerColor(), 0u);

    // A claim of another player's tile moves the point; a remote character's claim is left to the
    // machine that steers it.
    rival.ClaimTile(1);
    remote.ClaimTile(0);
    // The rival's claim takes tile 1, so slot 0 drops from 2 to 1 and slot 1 rises to 1; the
    // remote claim changes neither tile 0 nor a score.
    EXPECT_EQ(maze.players.slots[0].score, 1u);
    EXPECT_EQ(maze.players.slots[1].score, 1u);
    EXPECT_EQ(maze.players.slots[2].score, 0u);
    EXPECT_EQ(tiles[0].GetOwnerColor(), 0u);

    // While a colour is forced every claim paints it.
    maze.rules.playFlags |= Maze::kForcedColour;
    maze.players.forcedColour = 1;
    // The point follows the painted colour and not the claimant: slot 0's character claims the
    // tile, yet slot 1 goes from 1 to 2.
    hero.ClaimTile(5);
    EXPECT_EQ(tiles[5].GetOwnerColor(), 1u);
    EXPECT_EQ(maze.players.slots[1].score, 2u);
}

TEST_F(CharacterTest, SolidWallsStopAndFalseWallsLetThrough)
{
    Character& hero = Add(1, 1);
    PutWall(true, 1, 1, kPlainWall); // the +x side of cell (1, 1)
    // x = 17 rounds to sub-slot 3. The step would end at 18.35, still short of the cell edge at
    // 19.5, so the wall stops a character before it reaches the edge.
    hero.SetPosition(17.0f, 15.0f, 0.0f);
    hero.UpdateCell();
    hero.SetHeading(0);
    hero.motion.speed = 5.4f;
    hero.Move();
    EXPECT_EQ(hero.position[0], 17.0f) << "blocked at sub-slot 3 and more";

    PutWall(true, 1, 1, kFalseWall);
    // The speed is set again so that the blocked step has no effect on this run; three steps of
    // 1.35 lead from 17 to 21.05, past the edge.
    hero.motion.speed = 5.4f;
    for (int i = 0; i < 3; ++i)
        hero.Move();
    EXPECT_GT(hero.position[0], 20.0f) << "through the false wall";
    EXPECT_EQ(hero.cellX, 2u);
}

TEST_F(PortalTest, PortalEntranceOnlyFromItsSideAndAligned)
{
    struct Case {
        std::uint16_t kind;
        float startX; // moving +x when below the wall at 19.5, -x when above
        float y;
        bool entered;
    };
    // The wall lies between cells (1, 1) and (2, 1). Kind 0x84 takes in a character moving +x and
    // 0x85 one moving -x; y = 15 is the middle sub-slot 2, while y = 11 gives sub-slot 0 and is
    // refused.
    const Case cases[] = {
        { 0x84, 17.0f, 15.0f, true }, // + direction from the owning cell
        { 0x84, 23.0f, 15.0f, false }, // from the other side it is a wall
        { 0x85, 23.0f, 15.0f, true }, { 0x85, 17.0f, 15.0f, false },
        { 0x84, 17.0f, 11.0f, false }, // sub-slot 0 across the wall: not lined up
    };
    for (const Case& c : cases) {
        Character& hero = Add(1, 1);
        PutWall(true, 1, 1, c.kind, 7);
        // The shared id 7 ties this exit to the entrance. Arrival is at the middle of cell (3, 1),
        // 30 + 4.5 and 10 + 4.5.
        PutWall(false, 3, 0, 0x47, 7); // exit on the +y side of cell (3, 0) toward (3, 1)
        hero.SetPosition(c.startX, c.y, 0.0f);
        hero.UpdateCell();
        hero.SetHeading(c.startX < 19.5f ? 0 : 128);
        hero.motion.speed = 5.4f;
        // The state is set by hand so that the change to Idle on arrival can be seen.
        hero.action.state = State::Move;
        hero.Move();
        if (c.entered) {
            EXPECT_EQ(hero.position[0], 34.5f) << c.kind;
            EXPECT_EQ(hero.position[1], 14.5f) << c.kind;
            EXPECT_EQ(hero.Heading(), 64) << c.kind;
            EXPECT_EQ(hero.motion.speed, 0.0f);
            EXPECT_EQ(hero.action.state, State::Idle);
        } else {
            // The exit lies at x = 34.5, so staying below 30 proves there was no jump, and the
            // cell check proves the wall was not crossed either.
            EXPECT_LT(hero.position[0], 30.0f) << c.kind;
            EXPECT_EQ(hero.cellX, c.startX < 19.5f ? 1u : 2u) << c.kind;
        }
        // Clearing removes this case's walls, and the tiles are then entered again for the next
        // one.
        TheCellGrid.Clear();
        for (std::uint32_t i = 0; i < 16; ++i)
            TheCellGrid.SetTile(i, &tiles[i]);
        GameSession().players.playerCount = 0;
    }
}

TEST_F(PortalTest, PortalExitsTurnTheCharacterAwayFromTheWallUnderAFlash)
{
    struct Case {
        bool xWall;
        std::uint16_t kind;
        float x, y;
        std::uint8_t heading;
    };
    // The wall belongs to cell (2, 0). Kinds 0x46 and 0x4A let the character out in that cell, and
    // 0x47 and 0x4B in the neighbour across the wall, +x or +y; in each case it faces away from
    // the wall.
    const Case cases[] = {
        { true, 0x46, 24.5f, 4.5f, 128 },
        { true, 0x47, 34.5f, 4.5f, 0 },
        { false, 0x4A, 24.5f, 4.5f, 192 },
        { false, 0x4B, 24.5f, 14.5f, 64 },
    };
    for (const Case& c : cases) {
        // Cell (0, 3) is none of the exit cells, so a target left unchanged would fail the checks.
        Character& hero = Add(0, 3);
        PutWall(c.xWall, 2, 0, c.kind, 9);
        hero.ExitPortal(9);
        EXPECT_EQ(hero.motion.target.x, c.x) << c.kind;
        EXPECT_EQ(hero.motion.target.y, c.y) << c.kind;
        EXPECT_EQ(hero.Heading(), c.heading) << c.kind;
        // The arrival flash stands on the cell the character comes out on.
        ASSERT_EQ(GameSession().look.effects.size(), 1u) << c.kind;
        EXPECT_EQ(GameSession().look.effects[0]->position[0], c.x) << c.kind;
        EXPECT_EQ(GameSession().look.effects[0]->position[1], c.y) << c.kind;
        // Each case expects exactly one effect, so the flash of this one must not remain.
        GameSession().look.effects.clear();
        TheCellGrid.Clear();
        GameSession().players.playerCount = 0;
    }

    Character& stranded = Add(1, 1);
    // The walls of the last case are gone, so id 9 leads nowhere; the old target is kept to show
    // that it is not touched.
    const float targetX = stranded.motion.target.x;
    stranded.ExitPortal(9);
    EXPECT_EQ(stranded.motion.target.x, targetX) << "no exit carries the id: the character stays";
    EXPECT_TRUE(GameSession().look.effects.empty()) << "and nothing flashes";
}

TEST_F(CharacterTest, WallEndsAtTheCellCornersStopAndSlide)
{
    struct Case {
        const char* what;
        bool xWall;
        // The row is the cell's x index and the column its y index, in the order PutWall takes
        // them.
        std::uint32_t row, column;
        float x, y;
        std::uint8_t heading;
        float wantX, wantY;
    };
    const Case cases[] = {
        // Running +x into the +x,-y corner of cell (1, 1) whose +x neighbour has a wall on its -y
        // side (the +y wall of cell (2, 0)): cancelled, moving +y by the step's x instead.
        { "corner slide", false, 2, 0, 15.0f, 11.5f, 0, 15.0f, 12.5f },
        // The x wall of cell (0, 0) ends at the -x,-y corner of cell (1, 1): the first cell's
        // corner counts like any other.
        { "first cell", true, 0, 0, 12.6f, 12.6f, 160, 12.6f, 12.6f },
    };
    for (const Case& c : cases) {
        Character& hero = Add(1, 1);
        PutWall(c.xWall, c.row, c.column, kPlainWall);
        hero.SetPosition(c.x, c.y, 0.0f);
        hero.UpdateCell();
        hero.SetHeading(c.heading);
        // Speed 4 gives a step of exactly 1 unit, which the corner slide turns into y going from
        // 11.5 to 12.5.
        hero.motion.speed = 4.0f;
        hero.Move();
        EXPECT_NEAR(hero.position[0], c.wantX, 1e-4f) << c.what;
        EXPECT_NEAR(hero.position[1], c.wantY, 1e-4f) << c.what;
        TheCellGrid.Clear();
        for (std::uint32_t i = 0; i < 16; ++i)
            TheCellGrid.SetTile(i, &tiles[i]);
        GameSession().players.playerCount = 0;
    }
}

TEST_F(CharacterTest, SlipperyFloorSlipsOnceOrTwiceAndFalls)
{
    struct Case {
        float speed;
        std::uint32_t loops;
        bool falls;
    };
    // The whole floor is slippery, so a character that slides into another cell is still on the
    // same kind of tile.
    for (std::uint32_t i = 0; i < 16; ++i)
        tiles[i].SetKind(Tile::kSlippery);
    for (const Case c : { Case { 2.5f, 1, false }, Case { 3.5f, 2, true } }) {
        // A remote character takes its direction from the net fields below, so no buttons have to
        // be pressed.
        Character& hero = Add(0, 1, Character::kRemote);
        hero.SetHeading(64);
        hero.netDirectionValid = 1;
        hero.netDirection = 2;
        hero.SetAnimation("RUN", State::Move, false);
        // Dividing by the acceleration makes up for the frame's own speed-up, so that the slip is
        // judged at c.speed.
        hero.motion.speed = c.speed / hero.motion.acceleration;
        hero.MoveState();
        EXPECT_EQ(hero.action.state, State::Slip) << c.speed;
        EXPECT_EQ(hero.motion.slipCount, c.loops) << c.speed;
        std::uint32_t loops = 0;
        std::uint32_t count = hero.motion.slipCount;
        bool fell = false;
        // The limit of 60 updates ends the loop even if the slip never does; otherwise it stops at
        // a fall or at idle.
        for (int i = 0; i < 60 && !fell && hero.action.state != State::Idle; ++i) {
            hero.Update();
            // slipCount counts down, so each drop marks one finished slip: one at speed 2.5, and
            // two at 3.5 before the fall.
            if (hero.motion.slipCount < count)
                ++loops;
            count = hero.motion.slipCount;
            fell = hero.action.state == State::Fall;
        }
        EXPECT_EQ(loops, c.loops) << c.speed;
        EXPECT_EQ(fell, c.falls) << c.speed;
        GameSession().players.playerCount = 0;
    }
}

TEST_F(CharacterTest, StickyFloorCapsTheSpeedUntilLeft)
{
    Character& hero = Add(1, 1, Character::kRemote);
    tiles[hero.cellIndex].SetKind(Tile::kSticky);
    // A valid net direction keeps the remote character running, so the cap is tested against a run
    // and not against a stop.
    hero.netDirectionValid = 1;
    hero.SetHeading(0);
    hero.motion.speed = 5.0f;
    hero.action.state = State::Move;
    // The first contact brakes to the crawl, and a run that starts again on the tile starts at it.
    for (int i = 0; i < 6; ++i) {
        hero.MoveState();
        EXPECT_FLOAT_EQ(hero.motion.speed, 0.3f);
        EXPECT_EQ(hero.motion.maxSpeed, 0.3f);
    }
    EXPECT_EQ(hero.motion.onSticky, 1);
    EXPECT_TRUE(std::string(hero.action.snippet.data()) == "Stick");
    // Changing the tile under the character stands for leaving it; one more frame clears the flag
    // and restores the normal top speed.
    tiles[hero.cellIndex].SetKind(Tile::kPlain);
    hero.MoveState();
    EXPECT_EQ(hero.motion.onSticky, 0);
    EXPECT_EQ(hero.motion.maxSpeed, 5.4f);
}

TEST_F(CharacterTest, HeadOnBumpsFallAboveTheFallingSpeed)
{
    struct Case {
        float speed;
        bool fall;
    };
    for (const Case c : { Case { 5.0f, true }, Case { 4.2f, false } }) {
        Character& mover = Add(1, 1);
        Character& other = Add(2, 1);
        // The two stand 7 units apart. The step of 1.25 or 1.05 would bring them to 5.75 or 5.95,
        // and both count as a bump, so the speed alone decides who falls: 5.0 is enough and 4.2 is
        // not.
        mover.SetPosition(14.0f, 14.5f, 0.0f);
        other.SetPosition(21.0f, 14.5f, 0.0f);
        mover.SetHeading(0);
        other.SetHeading(128);
        mover.motion.speed = other.motion.speed = c.speed;
        mover.Move();
        EXPECT_EQ(mover.position[0], 14.0f) << c.speed << ": the step is cancelled";
        EXPECT_EQ(other.action.state == State::Fall, c.fall) << c.speed;
        EXPECT_EQ(mover.action.state == State::Fall, c.fall) << c.speed;
        EXPECT_EQ(mover.motion.stunned, c.fall ? 1 : 0);
        // The mover's speed becomes 2 whether it fell or not.
        EXPECT_EQ(mover.motion.speed, 2.0f);
        GameSession().players.playerCount = 0;
    }
}

TEST_F(CharacterTest, RunningAtAnotherCharacterSlidesAwayFromIt)
{
    struct Case {
        float moverY;
        std::uint8_t heading;
        float wantY;
    };
    // Along x toward the other: -y when below it, +y otherwise; away from it: the step stays cancelled.
    const Case cases[] = { { 13.5f, 0, 12.5f }, { 15.5f, 0, 16.5f }, { 13.5f, 128, 13.5f } };
    for (const Case& c : cases) {
        Character& mover = Add(1, 1);
        Character& other = Add(2, 1);
        // Walking away starts at x = 15, 4.5 units from the other. A step of 1 would still leave
        // them only 5.5 apart, so it is cancelled as well, but without a sideways slide.
        mover.SetPosition(c.heading == 0 ? 14.0f : 15.0f, c.moverY, 0.0f);
        other.SetPosition(19.5f, 14.5f, 0.0f);
        mover.SetHeading(c.heading);
        mover.motion.speed = 4.0f;
        mover.Move();
        EXPECT_NEAR(mover.position[1], c.wantY, 1e-4f) << c.moverY << " " << int { c.heading };
        GameSession().players.playerCount = 0;
    }
}

} // namespace
} // namespace game
