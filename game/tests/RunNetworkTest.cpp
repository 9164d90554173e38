/*
 * Drives the start handshake, message receiving, pausing and leaving of a network run against a
 * fake network service and a manual clock, so waits of many seconds pass without real time. A test
 * picks the local machine's side with Be, then puts packets into the fake inbox with Queue, either
 * up front or from the keep-alive hook that the handshake calls while it waits. Results are read
 * from the fake's sent list, the ready flags of the maze slots, the dispatcher's record of
 * departed players and the application state. NetworkGame, TheGamePacket and the engine's host
 * variables are globals shared by the tests, so they have to be set before the code that reads
 * them runs.
 */
#include "engine/app/ApplicationState.h"
#include "engine/net/DirectPlay.h"
#include "engine/testing/FakeNetService.h"
#include "game/maze/GameSession.h"
#include "game/maze/Maze.h"
#include "game/maze/MazeDispatcher.h"
#include "game/maze/MazeMessageActions.h"
#include "game/modes/RunHandshake.h"
#include "game/modes/RunPause.h"
#include "game/modes/RunSession.h"
#include "game/modes/ScreenNames.h"
#include "game/net/GamePacket.h"
#include "game/testing/FakeLevelCast.h"
#include "platform/net/SystemMessage.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace game::test {
namespace {

constexpr std::uint32_t kHost = 1;
constexpr std::uint32_t kJoinerA = 0x20001;
constexpr std::uint32_t kJoinerB = 0x30001;

using Bytes = std::vector<std::uint8_t>;

// Answers no to every question and ignores every change, so dispatched messages leave the maze as
// the test built it. LeaveSession alone is recorded, because the tests check which departures
// reached the actions.
class NoActions final : public MazeMessageActions {
public:
    void ApplyObjectState(SlotCharacter&, bool, GamePacket&) override { }
    void ApplyPlayerState(SlotCharacter&, bool, const GamePacket&) override { }
    void ApplyPlayerMotion(SlotCharacter&, bool, const GamePacket&) override { }
    bool CellHasItem(std::uint32_t) const override { return false; }
    void PickUpItem(SlotCharacter&, std::uint32_t) override { }
    bool PushWall(std::uint32_t, std::uint32_t, std::uint8_t, bool) override { return false; }
    bool BuildWall(SlotCharacter&, std::uint32_t, std::uint32_t, std::uint8_t, bool) override { return false; }
    bool BreakWall(SlotCharacter&, std::uint32_t, std::uint32_t, std::uint8_t, bool) override { return false; }
    bool CanClaimCheese(const SlotCharacter&) const override { return false; }
    void GiveCheese(SlotCharacter&) override { }
    void StopCarriedPowerUp(SlotCharacter&) override { }
    void LeaveSession(SlotCharacter& c) override { left.push_back(&c); }

    // Characters in the order they left. The pointers are borrowed, and a character reported twice
    // would appear twice.
    std::vector<SlotCharacter*> left;
};

// Builds a zero-filled message with its type in byte 0 and its length in byte 2. Header(7, 16)
// gives 16 bytes that begin 7, 0, 16, 0. The length must be at least 3 for the write to byte 2,
// and at most 255 because just its low byte is stored.
Bytes Header(std::uint8_t type, std::uint16_t length)
{
    Bytes bytes(length, 0);
    bytes[0] = type;
    bytes[2] = static_cast<std::uint8_t>(length);
    return bytes;
}

// A network game of three machines (the host in slot 0, joiners A and B) on the manual clock.
class RunNetworkTest : public ::testing::Test {
protected:
    RunNetworkTest()
    {
        maze.SetWidth(8);
        maze.SetHeight(8);
        maze.players.playerCount = 3;
        // The cast is declared after the maze, but all members are built by the time this body
        // runs, so its address can be handed over here.
        maze.SetCast(&cast);
        const std::uint32_t ids[] = { kHost, kJoinerA, kJoinerB };
        for (std::uint32_t i = 0; i < 3; ++i) {
            maze.players.slots[i].networkId = ids[i];
            maze.players.slots[i].character = cast.TakeCharacter(CastRole::Remote, false);
        }
        maze.rules.timeLimit = 60;
        maze.rules.goalFlags = Maze::kGoalTime;
        engine::HostPlayerId = kHost;
        NetworkGame = true;
    }
    // Switches the three places that say who the local machine is: the hosting flag, the packet's
    // player id and the local slot. They must agree, and Queue reads the player id, so call this
    // before queueing anything.
    void Be(bool host)
    {
        engine::HostingFlag = host ? 1 : 0;
        TheGamePacket.SetPlayerId(host ? kHost : kJoinerA);
        maze.players.localSlot = host ? 0 : 1;
    }
    void Queue(std::uint32_t from, const Bytes& bytes)
    {
        // The recipient is the packet's player id at the moment of queueing, not at the moment of
        // receiving.
        net.fake->inbox.push_back({ from, TheGamePacket.GetPlayerId(), bytes });
    }
    // Returns messages in sending order. The destination must match exactly, so a broadcast to
    // kAllPlayers does not show up under a single player's id.
    std::vector<Bytes> SentTo(std::uint32_t to) const
    {
        std::vector<Bytes> sent;
        for (const auto& s : net.fake->sent)
            if (s.to == to)
                sent.push_back(s.bytes);
        return sent;
    }

    engine::test::NetFixture net;
    Maze maze;
    FakeLevelCast cast;
    NoActions actions;
    MazeDispatcher dispatcher { maze, actions };
    // Counts the handshake's waits. It is raised before onKeepAlive runs, so that callback sees 1
    // on its first call.
    std::uint32_t keepAlives = 0;
    std::vector<std::size_t> dropped;
    // Empty unless a test sets it. This is how a test makes a message arrive in the middle of a
    // wait.
    std::function<void()> onKeepAlive;
    // Holds on to the maze and the dispatcher, so it is declared after both: members are built in
    // declaration order. The first hook runs on each wait, the second receives the slot of a
    // joiner that was dropped.
    RunHandshake handshake { maze, dispatcher,
        { [this] {
             ++keepAlives;
             if (onKeepAlive)
                 onKeepAlive();
         },
            [this](std::size_t slot) { dropped.push_back(slot); } } };
};

TEST_F(RunNetworkTest, JoinerAsksByNameAndStartsOnALaunchInItsLastWait)
{
    Be(false);
    onKeepAlive = [this] {
        // Queued on the very last permitted wait, this shows that the inbox is still read after
        // that wait and before the handshake gives up.
        if (keepAlives == RunHandshake::kJoinerTries)
            Queue(kHost, Header(8, 4));
    };
    // Raised beforehand so that the clearing checked at the end can be seen.
    maze.players.slots[1].ready = 1;
    const std::uint32_t start = net.test.clock->Milliseconds();
    EXPECT_EQ(handshake.Run(TheGamePacket, "KIM"), engine::kNoError);
    EXPECT_EQ(keepAlives, RunHandshake::kJoinerTries);
    // At least 29 full waits of 3000 ms must have gone by, which is 87,000 ms on the manual clock.
    EXPECT_GE(net.test.clock->Milliseconds() - start, 29u * 3000u);
    // The request is 16 bytes long, with the name from byte 4 and zeros after it. Comparing the
    // whole list also proves that it was sent once, not again on every wait.
    Bytes request = Header(7, 16);
    request[4] = 'K';
    request[5] = 'I';
    request[6] = 'M';
    EXPECT_EQ(SentTo(kHost), std::vector<Bytes> { request });
    EXPECT_EQ(maze.players.slots[1].ready, 0) << "the ready flags are cleared";
}

TEST_F(RunNetworkTest, JoinerWithoutALaunchGivesUpAfterThirtyWaits)
{
    Be(false);
    Queue(kJoinerB, Header(8, 4)); // a launch from anyone but the host is no launch
    EXPECT_EQ(handshake.Run(TheGamePacket, "KIM"), RunHandshake::kErrorNoLaunch);
    EXPECT_EQ(keepAlives, RunHandshake::kJoinerTries);
}

TEST_F(RunNetworkTest, HostAloneLaunchesAtOnce)
{
    Be(true);
    // Slots 1 and 2 still hold joiners, so the player count alone decides that there is nobody to
    // wait for.
    maze.players.playerCount = 1;
    EXPECT_EQ(handshake.Run(TheGamePacket, "HOST"), engine::kNoError);
    EXPECT_EQ(SentTo(platform::net::kAllPlayers), std::vector<Bytes> { Header(8, 4) });
    EXPECT_EQ(keepAlives, 0u);
}

TEST_F(RunNetworkTest, HostLaunchesOnceEveryJoinerAskedCountingAnEarlyRequest)
{
    Be(true);
    // Joiner B asked while the host was still playing the countdown out.
    Queue(kJoinerB, Header(7, 16));
    // With the handshake passed in, a request that arrives before Run is noted in the sender's
    // ready flag. The false result means that the run goes on.
    ASSERT_FALSE(run_session::ReceiveMessages(TheGamePacket, dispatcher, &handshake));
    EXPECT_EQ(maze.players.slots[2].ready, 1);
    onKeepAlive = [this] {
        // Joiner B is already ready, so A is the last one missing. If the 12-byte request counted,
        // Run would return near wait 50 and the check for at least 100 waits would fail.
        if (keepAlives == 50) {
            Queue(kJoinerA, Header(7, 12)); // a request of the wrong length counts for nothing
            Queue(kJoinerA, Header(16, 29)); // a motion message meanwhile goes to the maze
        }
        if (keepAlives == 100)
            Queue(kJoinerA, Header(7, 16));
    };
    handshake.Run(TheGamePacket, "HOST");
    EXPECT_GE(keepAlives, 100u);
    EXPECT_EQ(SentTo(platform::net::kAllPlayers), std::vector<Bytes> { Header(8, 4) });
    EXPECT_TRUE(dropped.empty());
    for (const PlayerSlot& slot : maze.players.slots)
        EXPECT_EQ(slot.ready, 0);
}

TEST_F(RunNetworkTest, HostDropsAJoinerThatNeverAsksAndDoesNotWaitForOneThatLeft)
{
    Be(true);
    onKeepAlive = [this] {
        // B's departure arrives as a system message during the wait, while A stays silent until
        // the time runs out. This covers both ways in which the host stops waiting for a joiner.
        if (keepAlives == 10)
            Queue(platform::net::kSystemSender, platform::net::MakeDestroyPlayerMessage({ kJoinerB, 0, "B", false }));
    };
    const std::uint32_t start = net.test.clock->Milliseconds();
    handshake.Run(TheGamePacket, "HOST");
    EXPECT_GE(net.test.clock->Milliseconds() - start, RunHandshake::kHostWaitMs);
    // B is absent from this list and from the dropped slots because it had already gone by itself.
    EXPECT_EQ(net.fake->destroyed, std::vector<std::uint32_t> { kJoinerA }) << "put out of the session";
    EXPECT_EQ(dropped, std::vector<std::size_t> { 1 });
    EXPECT_TRUE(dispatcher.HasLeft(1));
    EXPECT_TRUE(dispatcher.HasLeft(2));
    EXPECT_EQ(actions.left.size(), 2u) << "both characters stop";
    EXPECT_EQ(SentTo(platform::net::kAllPlayers), std::vector<Bytes> { Header(8, 4) });

    // The next handshake waits for nobody.
    net.fake->sent.clear();
    // Departures outlast one handshake. The clock must not move at all here, since even one wait
    // would advance it.
    const std::uint32_t again = net.test.clock->Milliseconds();
    handshake.Run(TheGamePacket, "HOST");
    EXPECT_EQ(net.test.clock->Milliseconds(), again);
    EXPECT_EQ(SentTo(platform::net::kAllPlayers), std::vector<Bytes> { Header(8, 4) });
}

TEST_F(RunNetworkTest, NothingOutsideANetworkGame)
{
    NetworkGame = false;
    Be(false);
    EXPECT_EQ(handshake.Run(TheGamePacket, "KIM"), engine::kNoError);
    // Even a lost session is ignored here, although the same message ends a network run.
    Queue(platform::net::kSystemSender, platform::net::MakeTypeOnlyMessage(platform::net::kSysSessionLost));
    EXPECT_FALSE(run_session::ReceiveMessages(TheGamePacket, dispatcher, &handshake));
    EXPECT_TRUE(net.fake->sent.empty());
}

TEST_F(RunNetworkTest, PauseKeepsTheTimeLeftAndASecondPauseDoesNothing)
{
    Be(true);
    RunPause pause;
    maze.StartClock();
    net.test.clock->Advance(10000);
    maze.UpdateTimeLeft();
    const std::uint32_t left = maze.clock.SecondsLeft();
    // Kept to measure how far resuming moves the start of the clock.
    const std::uint32_t startTime = maze.clock.StartTime();

    pause.PauseHere(TheGamePacket, net.test.clock->Milliseconds());
    EXPECT_EQ(engine::ApplicationState, engine::kStateClockStopped);
    EXPECT_EQ(SentTo(platform::net::kAllPlayers), std::vector<Bytes> { Header(22, 4) });
    net.test.clock->Advance(7000);
    // This second press comes 7000 ms into the pause. If it restarted the measurement, resuming
    // would move the start time by 5000 instead of 7000 + 5000 = 12000.
    pause.PauseHere(TheGamePacket, net.test.clock->Milliseconds());
    EXPECT_EQ(SentTo(platform::net::kAllPlayers).size(), 1u) << "no second toggle while paused";
    net.test.clock->Advance(5000);

    EXPECT_TRUE(pause.ResumeFromPause(maze, TheGamePacket, true, true, net.test.clock->Milliseconds(), 0));
    EXPECT_EQ(engine::ApplicationState, engine::kStateRunning);
    EXPECT_EQ(maze.clock.StartTime(), startTime + 12000) << "the whole pause, from its first press";
    // Moving the start by the length of the pause cancels the time spent in it, so the time left
    // equals the value from before the pause.
    EXPECT_EQ(maze.UpdateTimeLeft(), left);
    EXPECT_EQ(SentTo(platform::net::kAllPlayers).size(), 2u) << "the others resume";
    EXPECT_FALSE(pause.pausedHere);
}

TEST_F(RunNetworkTest, AnotherMachinesPauseIsEndedOnlyByThatMachine)
{
    Be(false);
    RunPause pause;
    engine::SetApplicationState(engine::kStateLoading);
    // One message type serves for both pausing and resuming, so what a toggle does depends on the
    // state in which it arrives.
    pause.OnToggle(kJoinerB);
    EXPECT_FALSE(pause.remotePause) << "ignored while the maze is being set up";

    engine::SetApplicationState(engine::kStateRunning);
    pause.OnToggle(kJoinerB);
    EXPECT_TRUE(pause.remotePause);
    EXPECT_EQ(pause.remotePauser, kJoinerB);
    pause.PauseForRemote(100);
    EXPECT_EQ(engine::ApplicationState, engine::kStateClockStopped);
    EXPECT_FALSE(pause.MayResume());
    // A refused resume must leave the clock stopped, which the next check confirms.
    EXPECT_FALSE(pause.ResumeFromPause(maze, TheGamePacket, true, true, 200, 0));
    EXPECT_EQ(engine::ApplicationState, engine::kStateClockStopped);

    // The second toggle from the same machine releases the pause. The local machine still has to
    // resume by itself afterwards.
    pause.OnToggle(kJoinerB);
    EXPECT_TRUE(pause.MayResume());
    EXPECT_TRUE(pause.ResumeFromPause(maze, TheGamePacket, true, true, 300, 0));
    EXPECT_EQ(engine::ApplicationState, engine::kStateRunning);
    EXPECT_TRUE(net.fake->sent.empty()) << "it did not pause here, so it tells nobody";
}

TEST_F(RunNetworkTest, ResumeRestartsTheCountdownOnlyOutsideANetworkGameAndRestartsCheeseHolding)
{
    RunPause pause;
    Be(true);
    pause.Pause(0);
    // The result of Resume tells whether the countdown has to start again. The same call gives
    // true once NetworkGame is off.
    EXPECT_FALSE(pause.Resume(maze, false, 500)) << "machines counting down are not sent back";
    NetworkGame = false;
    pause.Pause(0);
    EXPECT_TRUE(pause.Resume(maze, false, 500));

    cast.cheese = CheeseState::Carried;
    cast.carrier = maze.players.slots[2].character;
    pause.Pause(1000);
    // The holding time restarts at the last argument, 3990, and not at the resume time of 4000, so
    // cheese carried through a pause earns nothing for it.
    pause.ResumeFromPause(maze, TheGamePacket, true, true, 4000, 3990);
    EXPECT_EQ(cast.GetCheeseStart(*maze.players.slots[2].character), 3990u);
}

TEST_F(RunNetworkTest, SessionLostEndsTheRunAndAPlayerLeavingDoesNot)
{
    Be(false);
    Queue(platform::net::kSystemSender, platform::net::MakeDestroyPlayerMessage({ kJoinerB, 0, "B", false }));
    // Messages can be received without a handshake, as the null argument shows. The departure is
    // still noted for slot 2.
    EXPECT_FALSE(run_session::ReceiveMessages(TheGamePacket, dispatcher, nullptr));
    EXPECT_TRUE(dispatcher.HasLeft(2));
    Queue(platform::net::kSystemSender, platform::net::MakeTypeOnlyMessage(platform::net::kSysSessionLost));
    EXPECT_TRUE(run_session::ReceiveMessages(TheGamePacket, dispatcher, nullptr));
}

TEST_F(RunNetworkTest, LeavingTheRun)
{
    struct Case {
        const char* asked;
        bool network;
        std::uint32_t goal;
        const char* next;
    };
    // A screen that was asked for by name wins. With an empty or null name the choice falls to the
    // kind of game: the main menu after a network game, otherwise a screen that depends on the
    // goal flags.
    const Case cases[] = {
        { "GAME_OVER", true, 0, screen::kGameOver },
        { "", true, 0, screen::kMainMenu },
        { "", false, Maze::kSeries, screen::kLevelList },
        { nullptr, false, Maze::kSingleTournament, screen::kMazeOptions },
    };
    for (const Case& c : cases) {
        NetworkGame = c.network;
        maze.rules.goalFlags = c.goal;
        EXPECT_STREQ(run_session::ScreenAfterRun(c.asked, maze), c.next);
    }

    // The loop above ended with NetworkGame off, so it is turned on again for the part about
    // leaving.
    NetworkGame = true;
    HostingGame = true;
    Be(true);
    int closed = 0;
    int forgotten = 0;
    const run_session::LeaveHooks hooks { [&] { ++closed; }, [&] { ++forgotten; } };
    // The argument decides whether the session is given up too. With false just the first hook
    // runs and HostingGame stays set; with true the second hook runs and the session is closed.
    run_session::Leave(false, hooks);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(forgotten, 0);
    EXPECT_TRUE(HostingGame) << "a player who left keeps the session";
    run_session::Leave(true, hooks);
    EXPECT_EQ(forgotten, 1);
    EXPECT_FALSE(HostingGame);
    EXPECT_EQ(engine::ApplicationState, engine::kStateClockStopped);
    EXPECT_EQ(net.fake->closed, 1) << "the session is left";
}

} // namespace
} // namespace game::test
