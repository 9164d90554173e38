#pragma once

#include "game/actors/PathSearch.h"
#include "game/actors/Player.h"
#include "platform/random/SeededRandom.h"

#include <array>
#include <cstdint>
#include <memory>

namespace engine {
class InputAI;
}

namespace game {

// A hero steered by program logic: the player's standing and running states ask Think for a
// heading every frame and read the buttons that Think presses on the computer player's own
// program-driven input. It claims floor tiles (of any colour but its own, or of one colour it
// hunts) that it sees around it or finds with its route planner, and in a cheese maze it chases
// the cheese or flees with it. Its level (the character's controller) sets how far it looks, how
// often it plans a route and how often it jumps over slippery and sticky floor; level 5 is a
// decoy, which only wanders. Every random choice comes from its own seeded generator, so a run
// with the same seeds and clock plays the same on every machine.
class ComputerPlayer : public Player {
public:
    static constexpr engine::ClassId kClassId = kComputerPlayerClass;
    static constexpr std::uint8_t kDecoyLevel = 5;
    // planState.
    static constexpr std::uint32_t kWandering = 1;
    static constexpr std::uint32_t kFollowing = 2;
    // Think's answers from ChooseDirection: no way to go, and keep the current direction.
    static constexpr std::int32_t kNoWay = -2;
    static constexpr std::int32_t kKeep = -1;
    // Times in ms: a think comes at least this often; running in one cell this long counts as
    // stuck; off the route this long ends the route.
    static constexpr std::uint32_t kThinkMs = 1000;
    static constexpr std::uint32_t kStuckMs = 5000;
    static constexpr std::uint32_t kOffRouteMs = 2000;
    static constexpr std::uint32_t kDefaultReplanMs = 5000;

    // What each level does: how far it looks around, how often it plans a route while wandering,
    // and the chance in tenths that it jumps over slippery or sticky floor ahead.
    struct LevelTraits {
        std::uint32_t lookAhead;
        std::uint32_t replanMs;
        std::uint32_t jumpTenths;
    };
    // Level 0 plays as 1; levels past 5 as 4.
    static LevelTraits TraitsOf(std::uint8_t level);
    // The share of the maze's winning tile count that the local player must pass before the
    // level-3 hunter goes after its colour.
    static double HuntFactorOf(std::uint8_t level);

    ComputerPlayer();
    ~ComputerPlayer() override;

    bool IsKindOf(std::uint32_t id) const override;
    engine::ClassId GetClassId() const override;
    // The player's restart, then a fresh program-driven input as the character's input, the
    // level's traits and, in a cheese maze, the chase.
    void Restart() override;
    // The program-driven input's tick (the player owns it; it is not in the device list), then the
    // player's frame.
    void Update() override;
    // The steering query: true with the wanted heading (a direction times 32), false when every
    // way is blocked or the camera curse keeps it turning on the spot.
    bool Think(std::uint8_t& heading) override;
    // A bump disturbed the character: the next think looks at everything again.
    void Replan() override { replanRequest = 1; }

    // The defaults of a new computer player, its route planner sized for the maze.
    virtual void InitAI();
    // The generator of every random choice.
    void SeedRandom(std::uint32_t seed) { random_.Seed(seed); }
    // The program-driven input the computer player presses its buttons on.
    engine::InputAI* AIInput() const { return aiInput_.get(); }
    const PathSearch& Search() const { return search_; }
    PathSearch& Search() { return search_; }

    // The decisions, each usable on its own.
    // Scores the eight directions: the chosen one, kKeep for the current one, kNoWay when every
    // one is blocked.
    std::int32_t ChooseDirection(std::uint32_t now);
    // Marks the directions in which the cell r cells away is a goal; true when any is.
    bool LookAround(std::int32_t r);
    // The route's next direction from this cell scores one more; off the route for too long ends it.
    void FollowPath(std::uint32_t now);
    // A push or a break of the wall in the best direction, taken by chance; true with the
    // direction when one was started.
    bool TryWallAction(std::int32_t& chosen);
    // The cell the character is about to enter (once per cell), or -1.
    std::int32_t EnteringCell();
    bool ShouldPickUp(std::uint32_t cell) const;
    // The carried item's use, or a jump over slippery or sticky floor; a direction when the use
    // turns the character, else -1.
    std::int32_t ChooseItemUse();
    // Whether a wall built in axis direction d would close a corridor behind the character.
    bool CanBlockBehind(std::int32_t d) const;
    bool HasWalls() const;
    bool ShouldHuntLocal() const;
    // The cheese chase or flight; true when a direction toward the goal was found.
    bool SteerForCheese(std::uint32_t now);
    // Forgets every route and visit: the next route is planned afresh.
    void ClearSearch();
    bool IsGoalCell(std::int32_t y, std::int32_t x) const;
    // One of 1 ... count, or a ... b: the generator's next value taken into the range.
    std::int32_t RandomBetween(std::int32_t a, std::int32_t b);
    std::uint32_t NextRandom();

    std::uint8_t Level() const { return controller; }
    bool IsDecoy() const { return controller == kDecoyLevel; }
    bool InCheeseMaze() const;
    // The directions that the walls around the character's cell, the maze's edge and the other
    // characters block.
    std::uint8_t BlockedDirections();

    std::uint32_t thinkPhase = 0;
    std::uint32_t lookAhead = 1;
    std::uint32_t planState = kWandering;
    std::uint32_t chosenDirection = 0;
    std::uint32_t lastCell = 0;
    std::array<char, 32> lastSnippet {};
    std::uint32_t lastThinkTime = 0;
    std::uint32_t planTime = 0;
    std::uint32_t onPathTime = 0;
    std::uint32_t goalTime = 0;
    std::uint32_t replanInterval = kDefaultReplanMs;
    std::int32_t edgeCell = -1;
    std::uint32_t stuckTime = 0;
    // Where the character stood at stuckTime, to tell slow headway from none.
    std::array<float, 2> stuckPosition {};
    std::uint8_t busy = 0;
    std::array<std::int32_t, 8> scores {};
    std::array<std::uint8_t, 8> hints {};
    std::uint32_t goalY = 0;
    std::uint32_t goalX = 0;
    std::uint8_t replanRequest = 0;
    // The blocked-direction mask kept while another character shares the cell; 0 none.
    std::uint8_t occupancyCache = 0;
    // The cheese chase has begun.
    std::uint8_t chasing = 0;
    // The last think found every way blocked.
    std::uint8_t noWay = 0;

private:
    // Whether a push or a break may be taken of the wall in axis direction d; zeroes the
    // direction's score when a wall closes it.
    bool ConsiderWallAction(std::int32_t d);
    // The goal look of a wandering player: the looks 1 ... lookAhead, then the wish to go on.
    void Wander();
    // The first hinted direction, or -1.
    std::int32_t FirstHint() const;
    void Press(std::uint32_t button, std::uint32_t holdMs = 0);
    // The heading turns to direction d and the character stands.
    void FaceAndStand(std::int32_t d);
    // Plans a route from the character's cell toward (targetX, targetY), trying direction d first.
    bool PlanToward(std::int32_t d, std::int32_t targetX, std::int32_t targetY);
    // The other character of the slots nearest to this one (Manhattan distance in cells, the
    // first in slot order on ties), with its distance; null when there is none.
    const Character* NearestOther(std::int32_t& distance) const;

    PathSearch search_;
    platform::SeededRandom random_;
    std::unique_ptr<engine::InputAI> aiInput_;
    // The cell that EnteringCell reported at this think, for the item choice; -1 none.
    std::int32_t enteringCell_ = -1;
};

// The direction 0-7 of a step (dx along x, dy along y): its byte angle divided by 32.
std::int32_t DirectionOfStep(float dx, float dy);

} // namespace game
