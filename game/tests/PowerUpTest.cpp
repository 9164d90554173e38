/*
 * Checks what power-ups do to their owner, the tiles and the other machines, on an 8 by 8 grid
 * with a clock moved by hand. A typical test makes an item with CreatePowerUp, ties it to a
 * character with PickUp, starts it with Use, carries it on with Update and ends it with Expire,
 * Stop or IsOver. Timed kinds keep their length in valueB, charged kinds the charges left. In a
 * network game the owner's machine ends a step and sends a stop message, and copies on other
 * machines wait for it. Further fixtures check the music and sounds that go with a pick-up.
 */
#include "engine/core/ProgramGlobals.h"
#include "engine/core/Random.h"
#include "engine/input/InputAI.h"
#include "engine/net/DirectPlay.h"
#include "engine/sound/StreamedMusic.h"
#include "engine/testing/FakeNetService.h"
#include "engine/testing/SoundTest.h"
#include "game/actors/ComputerPlayer.h"
#include "game/actors/Player.h"
#include "game/files/Theme.h"
#include "game/files/WallKinds.h"
#include "game/maze/GameSession.h"
#include "game/net/GameNetwork.h"
#include "game/powerups/ChargePowerUps.h"
#include "game/powerups/Grenade.h"
#include "game/powerups/PowerUpFactory.h"
#include "game/powerups/Spool.h"
#include "game/powerups/TimedPowerUps.h"
#include "game/testing/CharacterTestSupport.h"
#include "game/world/CellGrid.h"

#include <cstring>
#include <gtest/gtest.h>
#include <set>

namespace game::test {
namespace {

// The grid has eight cells a side, so the tile of a cell is tiles[row * 8 + column], 64 in all.
class PowerUpTest : public CharacterEffectsTest {
protected:
    PowerUpTest()
        : CharacterEffectsTest(8)
    {
    }
    template <typename T> std::unique_ptr<T> Make(std::uint16_t classId)
    {
        // T has to be the class the factory makes for this id or one of its bases, since the cast
        // takes over the released pointer.
        std::unique_ptr<PowerUp> made = CreatePowerUp(classId, 0);
        return std::unique_ptr<T>(dynamic_cast<T*>(made.release()));
    }
    void Advance(std::uint32_t ms) { env.clock->Advance(ms); }
};

TEST_F(PowerUpTest, FactoryMakesEachKindWithItsValues)
{
    // Timed kinds start with a at 0, while charged kinds start with a and b both at their number
    // of charges, of which b is the one spent. The charges column stands for two answers,
    // UsesCharges and IsCarriedKind, which agree in every row.
    struct Case {
        std::uint16_t classId;
        const char* name;
        std::int32_t kindCode;
        std::uint32_t a;
        std::uint32_t b;
        bool charges;
    };
    const Case cases[] = {
        { 0x2831, "PUSpeed", 49, 0, 30000, false },
        { 0x2832, "PUStrength", 50, 0, 30000, false },
        { 0x2833, "PUColor", 55, 0, 15000, false },
        { 0x2834, "PUCurseCam", 53, 0, 40, false },
        { 0x2836, "PUFreeze", 62, 0, 6000, false },
        { 0x2841, "PUBreakWall", 59, 3, 3, true },
        { 0x2842, "PUBuildWall", 58, 3, 3, true },
        { 0x2843, "PUSlippery", 60, 3, 3, true },
        { 0x2844, "PUSticky", 61, 3, 3, true },
        { 0x2845, "PUGrenade", 57, 2, 2, true },
        { 0x2846, "PUZap", 51, 5, 5, true },
        { 0x2847, "PUSpool", 52, 1, 1, true },
        { 0x2848, "PUBomb", 54, 2, 2, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<PowerUp> made = CreatePowerUp(c.classId, 0);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->GetName(), c.name);
        EXPECT_EQ(made->GetClassId(), c.classId);
        EXPECT_TRUE(made->IsKindOf(c.classId));
        // Beside its own id each kind answers to two ids that all of them share, so code can ask
        // for any power-up without knowing which.
        EXPECT_TRUE(made->IsKindOf(0x2830));
        EXPECT_TRUE(made->IsKindOf(0x2801));
        EXPECT_EQ(made->kind, c.kindCode);
        EXPECT_EQ(made->valueA, c.a);
        EXPECT_EQ(made->valueB, c.b);
        EXPECT_EQ(made->UsesCharges(), c.charges);
        EXPECT_EQ(made->IsCarriedKind(), c.charges);
    }
    // Ids in the gaps of the table, just past its end and 0 give null rather than some default
    // item, so a caller has to check the result.
    for (const std::uint16_t nothing : { 0x2835, 0x2837, 0x2840, 0x2849, 0x0 })
        EXPECT_EQ(CreatePowerUp(nothing, 0), nullptr) << nothing;
    // The second argument can rule out a kind whose id is valid: 0x100 stops the camera curse,
    // while the bit 0x020 lets it through.
    EXPECT_EQ(CreatePowerUp(0x2834, 0x100), nullptr) << "no camera curse in local multiplayer";
    EXPECT_NE(CreatePowerUp(0x2834, 0x020), nullptr);
}

TEST_F(PowerUpTest, MergeRestartsSpeedAndAddsTheOthers)
{
    // Strength shows the adding: 30000 + 30000 = 60000. Charges add the same way, 3 + 3 = 6. Speed
    // keeps its length of 30000 and moves its start instead.
    struct Case {
        std::uint16_t classId;
        std::uint32_t bAfterMerge;
        bool restarts;
    };
    const Case cases[] = {
        { 0x2831, 30000, true }, // speed restarts its 30 s
        { 0x2832, 60000, false },
        { 0x2833, 30000, false },
        { 0x2834, 5000, false }, // 2.5 s more
        { 0x2836, 12000, false }, // 6 s more
        { 0x2843, 6, false }, // charges add
        { 0x2846, 10, false },
    };
    Character& hero = Add(1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classId);
        std::unique_ptr<PowerUp> held = CreatePowerUp(c.classId, 0);
        std::unique_ptr<PowerUp> second = CreatePowerUp(c.classId, 0);
        held->PickUp(hero);
        second->PickUp(hero);
        // Read after the pick-up and a second before the merge, so that a restart shows as a
        // changed valueA, while added time or charges leave it as it was.
        const std::uint32_t start = held->valueA;
        Advance(1000);
        held->Merge(*second);
        EXPECT_EQ(held->valueB, c.bAfterMerge);
        EXPECT_EQ(held->valueA != start, c.restarts);
        held->Release();
    }
}

TEST_F(PowerUpTest, SpeedRunsFasterForItsTime)
{
    Character& hero = Add(1, 1);
    auto speed = Make<PUSpeed>(0x2831);
    speed->PickUp(hero);
    // Speed is in use from the pick-up on, without a call of Use. The factor is checked after an
    // Update.
    EXPECT_EQ(speed->state, CharacterPowerUp::kInUse);
    speed->Update();
    EXPECT_FLOAT_EQ(hero.motion.speedFactor, 1.5f);
    Advance(29999);
    EXPECT_FALSE(speed->IsOver());
    Advance(1);
    // The time is up at exactly 30000 ms. No Update comes in between, so IsOver itself puts the
    // factor back to 1; it is more than a plain question, and leaving it out would leave the owner
    // fast.
    EXPECT_TRUE(speed->IsOver());
    EXPECT_FLOAT_EQ(hero.motion.speedFactor, 1.0f);
}

TEST_F(PowerUpTest, ColourCurseForcesTheOwnersColourAndEnds)
{
    Character& hero = Add(1, 1);
    hero.colour = 5;
    auto colour = Make<PUColor>(0x2833);
    colour->PickUp(hero);
    EXPECT_EQ(GameSession().players.forcedColour, 5);
    EXPECT_NE(GameSession().rules.playFlags & Maze::kForcedColour, 0);
    Advance(15000);
    // Here too asking ends the effect: the flag and the forced colour belong to the session, not
    // to the hero, and both are cleared by the time IsOver returns.
    EXPECT_TRUE(colour->IsOver());
    EXPECT_EQ(GameSession().rules.playFlags & Maze::kForcedColour, 0);
    EXPECT_EQ(GameSession().players.forcedColour, Maze::kNoForcedColour);
}

TEST_F(PowerUpTest, SlipperyLaysTheTileBehindByMotionCode)
{
    // The motion codes go in pairs: 0 and 7 lay on the row before, 1 and 2 on the column before, 3
    // and 4 on the next row, 5 and 6 on the next column. Code 0 at row 3, column 3 gives tile 2 *
    // 8 + 3 = 19.
    struct Case {
        std::uint32_t row;
        std::uint32_t column;
        std::uint32_t motion;
        std::int32_t laidRow; // -1: nothing laid
        std::int32_t laidColumn;
    };
    const Case cases[] = {
        { 3, 3, 0, 2, 3 },
        { 3, 3, 7, 2, 3 },
        { 3, 3, 1, 3, 2 },
        { 3, 3, 2, 3, 2 },
        { 3, 3, 3, 4, 3 },
        { 3, 3, 4, 4, 3 },
        { 3, 3, 5, 3, 4 },
        { 3, 3, 6, 3, 4 },
        { 0, 3, 0, -1, -1 }, // nothing behind on row 0, the charge is still spent
        { 7, 3, 3, -1, -1 },
        { 3, 0, 1, -1, -1 },
        { 3, 7, 6, -1, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row * 100 + c.column * 10 + c.motion);
        // The tiles outlive a case, so the one laid before is made plain again. With the
        // characters and the player count cleared as well, the hero is added as the first once
        // more.
        for (Tile& tile : tiles)
            tile.SetKind(Tile::kPlain);
        characters.clear();
        GameSession().players.playerCount = 0;
        Character& hero = Add(c.row, c.column);
        hero.motion.direction = c.motion;
        auto oil = Make<PUTilePack>(0x2843);
        oil->PickUp(hero);
        EXPECT_TRUE(oil->Use());
        oil->Expire();
        EXPECT_EQ(oil->valueB, 2u);
        int laid = 0;
        for (std::uint32_t i = 0; i < 64; ++i)
            if (tiles[i].kind == Tile::kSlippery) {
                ++laid;
                // Where nothing should be laid the wanted index is -1 * 8 - 1 = -9, which no tile
                // has, so any slippery tile fails the case.
                EXPECT_EQ(static_cast<std::int32_t>(i), c.laidRow * 8 + c.laidColumn);
            }
        EXPECT_EQ(laid, c.laidRow < 0 ? 0 : 1);
    }
}

TEST_F(PowerUpTest, BombOnACornerClaimsOnlyTheTilesInside)
{
    // In the corner a part of the blast lies off the grid and has to be cut off by row and column.
    // An index alone would wrap: column -1 of row 1 is 1 * 8 - 1 = 7, the far end of row 0.
    Character& hero = Add(0, 0);
    hero.colour = 2;
    auto bomb = Make<PUBomb>(0x2848);
    bomb->PickUp(hero);
    bomb->Expire();
    EXPECT_EQ(bomb->valueB, 1u);
    int claimed = 0;
    for (std::uint32_t i = 0; i < 64; ++i)
        claimed += tiles[i].GetOwnerColor() == 2u;
    EXPECT_EQ(claimed, 6) << "rows 0-1, columns 0-2";
    // The bomb began with two charges, so the second Expire uses up the last one.
    bomb->Expire();
    EXPECT_TRUE(bomb->IsOver());
}

TEST_F(PowerUpTest, BreakSpendsAChargeOnlyForAWallThatBreaks)
{
    Character& hero = Add(2, 2);
    hero.SetHeading(0);
    auto breaker = Make<PUBreakWall>(0x2841);
    breaker->PickUp(hero);
    EXPECT_FALSE(breaker->Use()) << "no wall";
    PutWall(true, 2, 2, kFixedWall);
    EXPECT_FALSE(breaker->Use()) << "a fixed wall does not break";
    EXPECT_EQ(breaker->valueB, 3u);
    // The fixed wall is taken down first, at index 2 * 8 + 2 = 18, because the plain one goes on
    // the same side of the same cell.
    TheCellGrid.TakeWallB(2 * 8 + 2);
    PutWall(true, 2, 2, kPlainWall);
    EXPECT_TRUE(breaker->Use());
    // The charge is counted after Stop, which ends the use that Use began.
    breaker->Stop();
    EXPECT_EQ(breaker->valueB, 2u);
}

TEST_F(PowerUpTest, ZapJumpsTheHeldSecondsAhead)
{
    struct Case {
        std::uint32_t heldMs;
        std::uint32_t column;
        std::uint32_t row;
        std::uint8_t heading;
        std::uint32_t wantColumn;
        std::uint32_t wantRow;
    };
    // Each full second held is one cell, and the rest is dropped: 3500 ms gives 3, which from
    // column 6 would be 9 and is held at 7. Heading 64 goes up the columns and 0 up the rows; 96
    // moves along both, two columns on and two rows back.
    const Case cases[] = {
        { 3000, 1, 2, 64, 4, 2 }, // three columns on
        { 3500, 6, 2, 64, 7, 2 }, // stops at the last column
        { 900, 3, 3, 64, 3, 3 }, // within the first second: stays, still a charge
        { 2000, 3, 3, 0, 3, 5 },
        { 2000, 3, 3, 96, 5, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heldMs + c.heading);
        characters.clear();
        GameSession().players.playerCount = 0;
        Character& hero = Add(c.row, c.column);
        hero.SetHeading(c.heading);
        auto zap = Make<PUZap>(0x2846);
        zap->PickUp(hero);
        ASSERT_TRUE(zap->Use());
        EXPECT_TRUE(zap->Use()) << "a pending zap stays pending";
        // No button is set on this hero, so the first Update after the wait finds it released and
        // jumps.
        Advance(c.heldMs);
        zap->Update();
        EXPECT_EQ(hero.GetColumn(), c.wantColumn);
        EXPECT_EQ(hero.GetRow(), c.wantRow);
        EXPECT_EQ(zap->valueB, 4u);
        // A zapStart of 0 stands for no zap waiting, so the next Use can begin a new one.
        EXPECT_EQ(zap->zapStart, 0u);
        ASSERT_FALSE(GameSession().look.effects.empty());
        EXPECT_EQ(GameSession().look.effects.back()->GetFileName(), "bb01.x") << "the zap flash at the target";
    }
}

TEST_F(PowerUpTest, ZapWaitsFromTheFrameItsButtonGoesDown)
{
    Character& hero = Add(2, 1);
    hero.SetHeading(64);
    auto zap = Make<PUZap>(0x2846);
    zap->PickUp(hero);
    Advance(100);
    // The use starts on the frame the button goes down, before it counts as held.
    hero.buttons[Character::kUseButton] = 1;
    ASSERT_TRUE(zap->Use());
    zap->Update();
    EXPECT_NE(zap->zapStart, 0u) << "still waiting while the button is down";
    Advance(2000);
    zap->Update();
    // Time alone does not set off the jump: after two seconds the hero is still in its column. It
    // goes with the first Update that sees the button up, and the distance is counted from Use.
    EXPECT_EQ(hero.GetColumn(), 1u);
    hero.buttons[Character::kUseButton] = 0;
    zap->Update();
    EXPECT_EQ(hero.GetColumn(), 3u) << "two seconds held: two columns on";
    EXPECT_EQ(zap->valueB, 4u);
}

// Flies the grenade until it lands; the number of frames.
int FlyToGround(PUGrenade& grenade)
{
    int frames = 0;
    // The clock stands still in this loop, so the flight advances by Update calls and not by time.
    // The limit of 1000 frames keeps a grenade that never lands from hanging the test.
    while (grenade.InFlight() && frames < 1000) {
        grenade.Update();
        ++frames;
    }
    return frames;
}

TEST_F(PowerUpTest, GrenadeWaitsASecondThenFliesByTheHeldTime)
{
    struct Case {
        std::uint32_t heldMs;
        float lift;
        float speed;
    };
    // Both rows fit n = full seconds + 1, speed n / 4 and lift 2n up to 8. One second gives n = 2,
    // so 0.5 and 4; five seconds give n = 6, so 1.5, and a lift of 12 is cut to 8.
    const Case cases[] = {
        { 0, 4.0f, 0.5f }, // released at once: thrown after one second with n = 2
        { 5000, 8.0f, 1.5f }, // n = 6: the lift is capped at 8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heldMs);
        characters.clear();
        GameSession().players.playerCount = 0;
        Character& hero = Add(1, 0);
        hero.SetHeading(64); // along the columns, from the first one so the edge rule keeps the speed
        Advance(100);
        auto grenade = Make<PUGrenade>(0x2845);
        grenade->PickUp(hero);
        ASSERT_TRUE(grenade->Use());
        EXPECT_FALSE(grenade->Use()) << "a throw is pending";
        // For the early release the clock stops at 999 ms, the last moment at which the grenade
        // must stay in the hand; one more millisecond fills the second.
        Advance(c.heldMs == 0 ? 999 : c.heldMs);
        if (c.heldMs == 0) {
            grenade->Update();
            EXPECT_FALSE(grenade->InFlight()) << "not within the first second";
            Advance(1);
        }
        grenade->Update();
        ASSERT_TRUE(grenade->InFlight());
        EXPECT_FLOAT_EQ(grenade->GetGrenade().velocity[2], c.lift);
        EXPECT_FLOAT_EQ(grenade->GetGrenade().velocity[1], c.speed);
        // Index 0 runs along the rows and index 1 along the columns. Heading 64 has no part along
        // the rows, but a direction worked out from an angle can leave a tiny rest.
        EXPECT_NEAR(grenade->GetGrenade().velocity[0], 0.0f, 1e-6f);
        // Still the height of the throw: the Update that starts the flight has not let the grenade
        // rise yet.
        EXPECT_FLOAT_EQ(grenade->GetGrenade().position[2], 15.0f);
        EXPECT_FALSE(grenade->Use()) << "a grenade flies";
        // While Release says no, whoever holds the item has to keep it, as the flight goes on
        // inside it.
        EXPECT_FALSE(grenade->Release()) << "held on to while it flies";
        FlyToGround(*grenade);
        EXPECT_EQ(grenade->valueB, 1u);
        EXPECT_EQ(grenade->throwStart, 0u);
        EXPECT_FLOAT_EQ(grenade->GetGrenade().position[2], 0.0f);
    }
}

TEST_F(PowerUpTest, GrenadeClaimsTheCellsAroundItsLanding)
{
    Character& hero = Add(0, 0);
    hero.colour = 6;
    hero.SetHeading(0);
    auto grenade = Make<PUGrenade>(0x2845);
    grenade->PickUp(hero);
    Advance(100);
    ASSERT_TRUE(grenade->Use());
    Advance(1000);
    grenade->Update();
    FlyToGround(*grenade);
    // The landing cell is read from where the grenade came down rather than worked out, so the
    // test holds for any length of flight.
    const std::int32_t row = CellGrid::RowFromX(grenade->GetGrenade().position[0]);
    const std::int32_t column = CellGrid::ColumnFromY(grenade->GetGrenade().position[1]);
    EXPECT_EQ(column, 0);
    EXPECT_GT(row, 0) << "thrown along the rows";
    for (std::int32_t r = 0; r < 8; ++r)
        for (std::int32_t c = 0; c < 8; ++c) {
            // The blast is the landing cell and its direct neighbours, corners included; at column
            // 0 the block loses its left column. The comparison works both ways, so a claimed cell
            // outside fails as much as an unclaimed one inside.
            const bool inBlast = std::abs(r - row) <= 1 && std::abs(c - column) <= 1;
            EXPECT_EQ(tiles[r * 8 + c].GetOwnerColor() == 6u, inBlast) << r << "," << c;
        }
    ASSERT_FALSE(GameSession().look.effects.empty());
    EXPECT_EQ(GameSession().look.effects.back()->GetFileName(), "bb02.x") << "the ground flash at the landing";
}

TEST_F(PowerUpTest, GrenadeThrownTowardsTheEdgeLandsInside)
{
    Character& hero = Add(7, 3);
    hero.SetHeading(0); // towards the next row, past the last one
    auto grenade = Make<PUGrenade>(0x2845);
    grenade->PickUp(hero);
    Advance(100);
    ASSERT_TRUE(grenade->Use());
    // Five seconds would give a speed of 1.5 with room ahead, so anything below that comes from
    // the nearby edge.
    Advance(5000);
    grenade->Update();
    EXPECT_LT(grenade->GetGrenade().velocity[0], 1.5f) << "the edge rule cuts the speed";
    FlyToGround(*grenade);
    EXPECT_LT(CellGrid::RowFromX(grenade->GetGrenade().position[0]), 8);
}

TEST_F(PowerUpTest, SpoolSendsOutADecoyForTwentySeconds)
{
    Character& hero = Add(2, 3);
    hero.colour = 4;
    hero.SetHeading(64);
    auto spool = Make<PUSpool>(0x2847);
    spool->PickUp(hero);
    ASSERT_TRUE(spool->Use());
    // Use just makes the spool ready. The decoy comes with an Update that finds the owner in the
    // SPEW_OUT snippet, which the test writes in by hand below.
    spool->Update();
    EXPECT_FALSE(spool->DecoyActive()) << "not before the owner spews";
    std::strcpy(hero.action.snippet.data(), "SPEW_OUT");
    spool->Update();
    ASSERT_TRUE(spool->DecoyActive());
    // The spool is idle again while its decoy is out, so DecoyActive and not the state tells
    // whether one exists.
    EXPECT_EQ(spool->state, PowerUp::kIdle);
    const Character& decoy = *spool->Decoy();
    EXPECT_EQ(decoy.GetColumn(), 3u);
    EXPECT_EQ(decoy.GetRow(), 2u);
    EXPECT_EQ(decoy.Heading(), 64);
    EXPECT_EQ(decoy.colour, 4u);
    EXPECT_EQ(decoy.kind, PUSpool::kDecoyKind);
    // Comparing with the whole mask asks for both bits; a plain test of the masked value would
    // pass with one.
    EXPECT_EQ(decoy.kindFlags & (Character::kGhost | Character::kDecoy), Character::kGhost | Character::kDecoy);
    EXPECT_EQ(decoy.GetFileName(), "Spool.x");
    EXPECT_FALSE(spool->Use()) << "the decoy is out";
    EXPECT_FALSE(spool->Release()) << "held on to while the decoy is out";

    // At exactly its lifetime the decoy is still there, and one millisecond later it is gone. The
    // charge is spent at that end, which is why valueB is still 1 here.
    Advance(PUSpool::kDecoyLifeMs);
    spool->Update();
    EXPECT_TRUE(spool->DecoyActive());
    EXPECT_EQ(spool->valueB, 1u);
    Advance(1);
    spool->Update();
    EXPECT_FALSE(spool->DecoyActive());
    // The reference taken above must not be used from here on, as the spool no longer has a decoy.
    EXPECT_EQ(spool->Decoy(), nullptr);
    EXPECT_TRUE(spool->IsOver());
    EXPECT_FALSE(spool->Use()) << "no charge left";
    EXPECT_TRUE(spool->Release());
}

TEST_F(PowerUpTest, APlayersDecoyWandersAsAComputerPlayerThatTakesNothing)
{
    // The character text for the decoy is put where ArtFolder points before the spool makes the
    // decoy.
    env.folder.Write("ART/Spool.met", test::HeroCharacterText());
    engine::ArtFolder = env.folder.Prefix() + "ART/";
    Player& hero = Add<Player>(2, 3);
    hero.colour = 4;
    auto spool = Make<PUSpool>(0x2847);
    spool->PickUp(hero);
    ASSERT_TRUE(spool->Use());
    std::strcpy(hero.action.snippet.data(), "SPEW_OUT");
    spool->Update();
    ASSERT_TRUE(spool->DecoyActive());
    auto* decoy = dynamic_cast<ComputerPlayer*>(spool->Decoy());
    ASSERT_NE(decoy, nullptr) << "a player's double is a computer player";
    EXPECT_TRUE(decoy->IsDecoy());
    EXPECT_EQ(decoy->input, static_cast<engine::Input*>(decoy->AIInput())) << "steered by its own program-driven input";

    // A speed power-up lies on every other tile: the decoy runs over them and takes none.
    for (std::uint32_t cell = 0; cell < 64; cell += 2)
        tiles[cell].SetItem(Make<PowerUp>(0x2831));
    std::set<std::uint32_t> visited;
    // 255 frames of 59 ms make 15045 ms, time enough to cross several cells and still within the
    // decoy's life.
    for (int frame = 0; frame < 17 * 15; ++frame) {
        Advance(59);
        engine::CurrentTime = env.clock->Milliseconds();
        // Just the spool is updated, and it runs its decoy; the loop never calls the decoy itself.
        spool->Update();
        visited.insert(decoy->cellIndex);
    }
    ASSERT_TRUE(spool->DecoyActive());
    EXPECT_GT(visited.size(), 3u) << "it runs from cell to cell";
    EXPECT_TRUE(decoy->powerUps.held.empty()) << "it takes nothing";
    EXPECT_EQ(decoy->powerUps.carried, nullptr);
    for (std::uint32_t cell = 0; cell < 64; ++cell)
        tiles[cell].SetItem(nullptr);

    Character& remote = Add(5, 5, Character::kRemote);
    auto remoteSpool = Make<PUSpool>(0x2847);
    remoteSpool->PickUp(remote);
    ASSERT_TRUE(remoteSpool->Use());
    std::strcpy(remote.action.snippet.data(), "SPEW_OUT");
    remoteSpool->Update();
    ASSERT_NE(remoteSpool->Decoy(), nullptr);
    EXPECT_FALSE(remoteSpool->Decoy()->IsKindOf(Character::kComputerPlayerClass))
        << "another machine's character gets a plain double, moved by that machine's messages";
}

TEST_F(PowerUpTest, AStopWithNoChargeLeftLeavesNone)
{
    for (const std::uint16_t classId : { 0x2841, 0x2843, 0x2845, 0x2846, 0x2847, 0x2848 }) {
        SCOPED_TRACE(classId);
        std::unique_ptr<PowerUp> item = CreatePowerUp(classId, 0);
        // Between one stop for the spool and five for the zap. The items were never picked up, so
        // Stop has to work without an owner.
        while (!item->IsOver())
            item->Stop();
        // The charges are unsigned: one less than 0 would be 4294967295, and the item would look
        // well stocked instead of over.
        item->Stop();
        EXPECT_TRUE(item->IsOver()) << "a late stop must not wrap the charges round";
    }
}

// A network game on this machine, whose messages are kept by the session service.
class PowerUpNetworkTest : public PowerUpTest {
protected:
    PowerUpNetworkTest()
    {
        engine::test::UseFakeNetService(env, fake);
        NetworkedGame = true;
    }
    ~PowerUpNetworkTest() override { NetworkedGame = false; }

    // The power-up stop messages sent; each is the bare header, sent guaranteed.
    std::size_t StopMessages() const
    {
        // Kind 23, a 0, then the length 4 in two bytes, low byte first.
        const std::vector<std::uint8_t> stop = { 23, 0, 4, 0 };
        std::size_t count = 0;
        for (const auto& sent : fake->sent) {
            // Tiles claimed meanwhile go as their own messages.
            if (sent.bytes.empty() || sent.bytes[0] != stop[0])
                continue;
            EXPECT_EQ(sent.bytes, stop);
            EXPECT_NE(sent.flags & platform::net::kSendGuaranteed, 0u) << "a step every machine repeats is guaranteed";
            ++count;
        }
        return count;
    }

    engine::test::FakeNetService* fake = nullptr;
};

TEST_F(PowerUpNetworkTest, TheOwningMachineTellsTheOthersOfEachStep)
{
    // A Player added this way belongs to this machine, so Expire carries out the step and also
    // sends the message.
    Player& hero = Add<Player>(3, 3);
    hero.motion.direction = 0;
    auto oil = Make<PUTilePack>(0x2843);
    oil->PickUp(hero);
    ASSERT_TRUE(oil->Use());
    oil->Expire();
    EXPECT_EQ(oil->valueB, 2u);
    EXPECT_EQ(tiles[2 * 8 + 3].kind, Tile::kSlippery);
    EXPECT_EQ(StopMessages(), 1u);

    auto spool = Make<PUSpool>(0x2847);
    spool->PickUp(hero);
    ASSERT_TRUE(spool->Use());
    // Written in another letter case than SPEW_OUT elsewhere, and the decoy still comes, so the
    // case does not matter.
    std::strcpy(hero.action.snippet.data(), "Spew_out");
    spool->Update();
    Advance(PUSpool::kDecoyLifeMs + 1);
    spool->Update();
    EXPECT_TRUE(spool->IsOver());
    // The count runs from the start of the test: one for the oil and one for the decoy's end.
    // Sending the decoy out adds none.
    EXPECT_EQ(StopMessages(), 2u) << "the decoy's end";
}

TEST_F(PowerUpNetworkTest, AnotherMachinesCopyWaitsForTheStopMessage)
{
    Character& remote = Add(3, 3, Character::kRemote);
    remote.motion.direction = 0;
    auto oil = Make<PUTilePack>(0x2843);
    // The pointer is moved into the character below, so this reference, taken before, is the way
    // to the item afterwards.
    PUTilePack& pack = *oil;
    pack.PickUp(remote);
    remote.AddPowerUp(std::move(oil));
    remote.powerUps.carried = &pack;
    // On the owner's machine the same call lays the tile and spends a charge; for a remote
    // character it changes neither.
    pack.Expire();
    EXPECT_EQ(pack.valueB, 3u) << "the owner's machine decides";
    EXPECT_EQ(tiles[2 * 8 + 3].kind, Tile::kPlain);
    // What the owner's stop message makes every other machine do.
    remote.StopCarried();
    EXPECT_EQ(pack.valueB, 2u);
    EXPECT_EQ(tiles[2 * 8 + 3].kind, Tile::kSlippery);

    auto spool = Make<PUSpool>(0x2847);
    spool->PickUp(remote);
    ASSERT_TRUE(spool->Use());
    std::strcpy(remote.action.snippet.data(), "Spew_out");
    spool->Update();
    // One millisecond past the lifetime, which ends the decoy when its owner plays on this
    // machine.
    Advance(PUSpool::kDecoyLifeMs + 1);
    spool->Update();
    EXPECT_TRUE(spool->DecoyActive()) << "the decoy ends with the owner's message";
    spool->Stop();
    EXPECT_FALSE(spool->DecoyActive());
    // Following the owner's steps sends nothing, or the machines would answer one another's
    // messages with more of them.
    EXPECT_EQ(StopMessages(), 0u);
}

// The maze music with its first track and the speed track, and a hero that takes a speed power-up.
class SpeedMusicTest : public engine::test::SoundTest {
protected:
    SpeedMusicTest()
    {
        WriteWav("MzMus1.wav", Pattern(4410));
        WriteWav(Theme::kSpeedTrack, Pattern(4410, 60));
        music = new engine::StreamedMusic("MzMus1.wav");
        music->AddTrack(Theme::kSpeedTrack, true);
        // The first track plays from the start, so that a switch to the speed track can be seen.
        music->PlayTrack("MzMus1.wav", 0, 0);
        GameSession().look.theme.SetMusic(music);
    }
    // The theme belongs to the session and outlives the fixture, so the music is taken away from
    // it here.
    ~SpeedMusicTest() override { GameSession().look.theme.SetMusic(nullptr); }

    // A seed whose next random track choice is the first track, so that a return to a random track
    // shows as a switch away from the speed track.
    static void SeedForFirstTrack()
    {
        std::uint32_t seed = 1;
        for (;; ++seed) {
            engine::SeedRandom(seed);
            // With two tracks an even number chooses track 0. The trial uses that number up, so
            // the seed found is set again below to make it the next one drawn.
            if (engine::NextRandom() % 2 == 0)
                break;
        }
        engine::SeedRandom(seed);
    }

    engine::StreamedMusic* music = nullptr;
    Character hero;
};

TEST_F(SpeedMusicTest, TheLocalPlayersSpeedPlaysItsTrackUntilItsEnd)
{
    hero.controller = Character::kLocalHuman;
    std::unique_ptr<PowerUp> speed = CreatePowerUp(0x2831, 0);
    speed->PickUp(hero);
    EXPECT_EQ(music->GetTrackName(music->GetCurrentTrack()), Theme::kSpeedTrack);
    Tick(10000);
    // The speed track is playing already; going back to the first one makes the switch caused by
    // the merge visible.
    music->PlayTrack("MzMus1.wav", 0, 0);
    std::unique_ptr<PowerUp> second = CreatePowerUp(0x2831, 0);
    second->PickUp(hero);
    speed->Merge(*second);
    EXPECT_EQ(music->GetTrackName(music->GetCurrentTrack()), Theme::kSpeedTrack) << "a merge plays it again";
    SeedForFirstTrack();
    // The merge restarted the speed at ten seconds, so one full length from here brings it exactly
    // to its end.
    Tick(PUSpeed::kDuration);
    EXPECT_TRUE(speed->IsOver());
    EXPECT_EQ(music->GetCurrentTrack(), 0) << "a random track again";
}

using GrabSoundTest = engine::test::SoundTest;

TEST_F(GrabSoundTest, ThePlayerHearsTheGrabSoundOfEachKindItTakes)
{
    struct Case {
        std::uint16_t classId;
        const char* sound;
    };
    const Case cases[] = {
        { 0x2836, "VIALBREAK" }, // freeze
        { 0x2832, "VIALBREAK" }, // strength
        { 0x2845, "BOXBREAK" }, // grenade
        { 0x2833, "CURSECOLORGRAB" },
    };
    WriteWav("grab.wav", Pattern(441));
    // The keys share one wave file because the test tells the sounds apart by name alone.
    for (const char* key : { "VIALBREAK", "BOXBREAK", "CURSECOLORGRAB" })
        Register(key, "grab.wav", engine::Sound::kEffect);
    const auto playing = [](const char* key) {
        int count = 0;
        engine::SoundManager().PlayingList.ForEach(
            [&](engine::Object* item) { count += static_cast<engine::Named*>(item)->GetName() == key; });
        return count;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classId);
        Player hero;
        // Freeze and strength share a sound, and an earlier one may still be playing, so the check
        // is for one more than before.
        const int before = playing(c.sound);
        hero.GrabPowerUp(CreatePowerUp(c.classId, 0), -1);
        EXPECT_EQ(playing(c.sound), before + 1);
    }
    // The colour curse taken in the loop forces a colour on the session, which would reach later
    // tests.
    GameSession().ClearForcedColour();
}

TEST_F(SpeedMusicTest, AComputerPlayersSpeedLeavesTheMusic)
{
    // Any controller but the local human's is enough here: the pick-up must leave the first track
    // playing.
    hero.controller = 1;
    std::unique_ptr<PowerUp> speed = CreatePowerUp(0x2831, 0);
    speed->PickUp(hero);
    EXPECT_EQ(music->GetCurrentTrack(), 0);
}

} // namespace
} // namespace game::test
