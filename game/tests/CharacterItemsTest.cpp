/*
 * Takes characters through picking up, swapping and using up items, then through effect parts,
 * voice lines and the cheese, checking the state each call leaves behind. A power-up is owned
 * either by a character's held list or by a tile, while carried is a plain pointer into that list,
 * so the tests watch both sides of each exchange. The cheese tests also depend on global time,
 * which they set by hand.
 */
#include "game/actors/Character.h"
#include "game/actors/Cheese.h"
#include "game/actors/VoiceLines.h"
#include "game/powerups/PowerUpKinds.h"
#include "game/testing/CharacterTestSupport.h"

namespace game {
namespace {

using test::CharacterTest;
using test::FakePowerUp;
using State = Character::State;

constexpr engine::ClassId kBuilderClass = 0x2842;

TEST_F(CharacterTest, ASecondPowerUpOfAClassMergesIntoTheFirst)
{
    Character& hero = Add(1, 1);
    hero.GrabPowerUp(std::make_unique<FakePowerUp>(kSpeedClass, 0x31, false), -1);
    // This pointer stays valid after the second grab because the merge keeps the object already
    // held; the newcomer adds to merges, while pickUps stays at 1.
    auto* first = static_cast<FakePowerUp*>(hero.powerUps.held.front().get());
    hero.GrabPowerUp(std::make_unique<FakePowerUp>(kSpeedClass, 0x31, false), -1);
    EXPECT_EQ(hero.powerUps.held.size(), 1u);
    EXPECT_EQ(first->merges, 1);
    EXPECT_EQ(first->pickUps, 1);
    EXPECT_EQ(hero.action.state, State::PowerUp);
}

TEST_F(CharacterTest, ACarriedItemSwapsWithTheTilesWhenItLetsGo)
{
    for (const bool letsGo : { true, false }) {
        Character& hero = Add(1, 1);
        hero.GrabPowerUp(std::make_unique<FakePowerUp>(kBuilderClass, 0x3A, true), -1);
        auto* old = static_cast<FakePowerUp*>(hero.powerUps.carried);
        old->letsGo = letsGo;
        auto item = std::make_unique<FakePowerUp>(0x2841, 0x3B, true);
        // The address is kept because the tile takes ownership on the next line; it later tells
        // which of the two items ended up where.
        FakePowerUp* lying = item.get();
        tiles[hero.cellIndex].SetItem(std::move(item));
        // With no item passed in, the hero picks up what lies on the tile of its own cell.
        hero.GrabPowerUp(nullptr, -1);
        EXPECT_EQ(hero.powerUps.carried, letsGo ? lying : old) << letsGo;
        EXPECT_EQ(tiles[hero.cellIndex].GetItem(), letsGo ? static_cast<GameObject3D*>(old) : lying) << letsGo;
        EXPECT_EQ(hero.powerUps.held.size(), 1u);
        // Whichever item was left lying is destroyed here, so the next round finds an empty tile.
        tiles[hero.cellIndex].TakeItem().reset();
        GameSession().players.playerCount = 0;
    }
}

TEST_F(CharacterTest, AUsedUpItemGoesAtOnceAndStartsNoAction)
{
    Character& hero = Add(1, 1, Character::kLocalHuman);
    hero.GrabPowerUp(std::make_unique<FakePowerUp>(kBuilderClass, 0x3A, true), -1);
    static_cast<FakePowerUp*>(hero.powerUps.carried)->over = true;
    // Grabbing leaves the hero in the PowerUp state, so it is put back to idle before the use
    // button is tried.
    hero.GoIdle();
    hero.buttons[Character::kUseButton] = 1;
    EXPECT_FALSE(hero.StartAction());
    // carried must be cleared along with the held entry, or it would point at a destroyed object.
    EXPECT_EQ(hero.powerUps.carried, nullptr);
    EXPECT_TRUE(hero.powerUps.held.empty());
}

TEST_F(CharacterTest, TheGrenadeAndTheSpoolShareOnePart)
{
    Character& hero = Add(1, 1);
    hero.HideAllEffects();
    // Every part a name selects is hidden; index 5 has no name.
    EXPECT_EQ(hero.effectShown, (std::array<std::uint8_t, 9> { 0, 0, 0, 0, 0, 1, 0, 0, 0 }));
    // Both names act on entries 3 and 7, so what one name shows the other can hide: the pair goes
    // from 0 to 1 here and back to 0 below.
    hero.ShowEffect("TileGrenade");
    EXPECT_EQ(hero.effectShown[7], 1);
    EXPECT_EQ(hero.effectShown[3], 1);
    hero.HideEffect("spool");
    EXPECT_EQ(hero.effectShown[3], 0);
    EXPECT_EQ(hero.effectShown[7], 0);
    hero.ShowEffect("nothing");
    EXPECT_EQ(hero.effectShown[5], 1);
}

TEST_F(CharacterTest, OnlyLocalHumansTalkAndOneShotLinesNeedTheirBit)
{
    Character& computer = Add(1, 1, 2);
    // Starting from zero makes a spoken line visible as a set bit.
    computer.voices.saidBits = 0;
    computer.Say(voice::kPushStart);
    EXPECT_EQ(computer.voices.saidBits, 0u) << "a computer player never talks";
    Character& remote = Add(1, 2, Character::kRemote);
    remote.voices.saidBits = 0;
    remote.Say(voice::kPushStart);
    EXPECT_EQ(remote.voices.saidBits, 0u);

    Character& hero = Add(2, 2, Character::kLocalHuman);
    hero.Say(voice::kSlipperyUsed);
    EXPECT_EQ(hero.voices.saidBits, 0xFFFFFFFFu) << "the slippery pack's first use is silent";
    // The mask is full at this point, so without clearing it the test of bit 3 would pass even if
    // nothing had been said.
    hero.ClearRecentVoiceLines();
    hero.Say(voice::kPushStart);
    EXPECT_EQ(hero.voices.saidBits & voice::Bit(3), voice::Bit(3));
    hero.voices.muted = 1;
    hero.voices.saidBits = 0;
    hero.Say(voice::kPushStart);
    EXPECT_EQ(hero.voices.saidBits, 0u) << "a muted character does not talk";
}

TEST_F(CharacterTest, TheLyingCheeseTriesItsLineEveryMinuteUntilTaken)
{
    Character& hero = Add(1, 1, Character::kLocalHuman);
    Cheese cheese;
    // The global points at a local object, so it has to be reset before the test returns.
    TheCheese = &cheese;
    cheese.PlaceAtCell(3, 3);
    cheese.SetHolder(nullptr);
    // Each Update now adds 1000 ms, so 150 calls pass the 60 s mark twice, and the count starts
    // over each time.
    engine::FrameTime = 1000;
    for (int second = 0; second < 150; ++second)
        cheese.Update();
    EXPECT_EQ(cheese.idleTime, 29000u) << "lines tried at 60 s and 120 s, then 29 s more";
    cheese.SetHolder(&hero);
    hero.SetPosition(12.0f, 13.0f, 0.0f);
    hero.SetHeading(64);
    // Seventy seconds is more than one full interval, so a count still running could not end on
    // 29000 again.
    for (int second = 0; second < 70; ++second)
        cheese.Update();
    EXPECT_EQ(cheese.state, Cheese::kHeld);
    EXPECT_EQ(cheese.idleTime, 29000u) << "a held cheese counts nothing";
    EXPECT_EQ(cheese.position, hero.position);
    EXPECT_EQ(cheese.angles, hero.angles);
    TheCheese = nullptr;
}

TEST_F(CharacterTest, TwoBumpsWithinTwoSecondsHandTheCheeseOverOnce)
{
    Character& holder = Add(1, 1);
    Character& taker = Add(2, 1);
    Cheese cheese;
    TheCheese = &cheese;
    env.clock->Set(10000);
    cheese.SetHolder(&holder);
    // The stamp differs from the clock's 10000 to show that cheeseClock is taken from the taker's
    // frame.
    taker.frameStamp = 9876;
    EXPECT_TRUE(HandOverCheese(taker, holder));
    EXPECT_EQ(cheese.holder, &taker);
    EXPECT_EQ(holder.action.state, State::Fall);
    EXPECT_EQ(taker.cheeseClock, 9876u);
    env.clock->Advance(1500);
    EXPECT_FALSE(HandOverCheese(holder, taker)) << "within two seconds";
    EXPECT_EQ(cheese.holder, &taker);
    // The refused try does not restart the wait: 1500 + 600 = 2100 ms have passed since the first
    // exchange, though only 600 since the refusal.
    env.clock->Advance(600);
    EXPECT_TRUE(HandOverCheese(holder, taker));
    EXPECT_EQ(cheese.holder, &holder);
    TheCheese = nullptr;
}

} // namespace
} // namespace game
