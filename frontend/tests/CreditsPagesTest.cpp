#include "frontend/menus/CreditsPages.h"

#include "engine/core/GlobalLists.h"
#include "engine/testing/GadgetTestSupport.h"
#include "engine/ui/gadget/Button.h"
#include "frontend/tests/ScreenTestSupport.h"
#include "frontend/tests/StandInScreen.h"
#include "game/modes/ScreenNames.h"

#include <map>
#include <set>
#include <string>
#include <utility>

namespace frontend::test {
namespace {

using Edge = std::pair<std::string, std::string>;

// Every page's buttons, in the order they are tested, with where each leads.
const std::map<std::string, std::vector<Edge>> kGraph = {
    { "CREDITS_MAIN",
        { { "TessaronCredits", "TESSARON_CREDITS" }, { "CordavineCredits", "CORDAVINEMAIN_CREDITS" },
            { "DravelsCredits", "DRAVEL_CREDITS" }, { "BackCredits", "MENU_MAIN" },
            { "AboutCredits", "ABOUT_CREDITS" } } },
    { "TESSARON_CREDITS", { { "TessaronCreditsBack", "CREDITS_MAIN" } } },
    { "CORDAVINEMAIN_CREDITS",
        { { "CordavineMainCredits", "CORDAVINEEXTDEV_CREDITS" }, { "CordavineCredits", "CORDAVINEDEV_CREDITS" },
            { "CordavineBizCredits", "CORDAVINEBIZ_CREDITS" }, { "CordavineCVICredits", "CORDAVINECVI_CREDITS" },
            { "CordavineMainCreditsBack", "CREDITS_MAIN" } } },
    { "CORDAVINEEXTDEV_CREDITS", { { "CordavineExtCreditsBack", "CORDAVINEMAIN_CREDITS" } } },
    { "CORDAVINEDEV_CREDITS", { { "BackCredits", "CORDAVINEMAIN_CREDITS" } } },
    { "CORDAVINEBIZ_CREDITS", { { "CordavineBizCreditsBack", "CORDAVINEMAIN_CREDITS" } } },
    { "CORDAVINECVI_CREDITS",
        { { "CordavineCVICreditsBack", "CORDAVINEMAIN_CREDITS" }, { "NextCredits", "CORDAVINECVI2_CREDITS" } } },
    { "CORDAVINECVI2_CREDITS", { { "BackCredits", "CORDAVINECVI_CREDITS" } } },
    { "DRAVEL_CREDITS", { { "BackCredits", "CREDITS_MAIN" } } },
    { "ABOUT_CREDITS", { { "BackCredits", "CREDITS_MAIN" } } },
};

// The pictures and the target screens have to exist before a button is clicked, so the constructor
// prepares both and the tests only walk the pages.
class CreditsPagesTest : public ScreenTest {
protected:
    CreditsPagesTest()
    {
        for (const CreditsPageSpec& spec : CreditsPageSpecs()) {
            Picture(spec.bitmap, 640, 480);
            for (const CreditsButtonSpec& button : spec.buttons) {
                Picture(button.rollover, 90, 40);
                Picture(button.pressed, 90, 40);
            }
        }
        // The index page's back button leads out of the credits, so its target needs a screen of
        // that name too.
        engine::ScreenList().Append(new StandInScreen(game::screen::kMainMenu));
        for (const char* name : game::screen::kBuildOrder) {
            // A name that is no credits page gives null and is passed over, which leaves the pages
            // in build order with the index page first.
            if (CreditsPage* page = MakeCreditsPage(name)) {
                engine::ScreenList().Append(page);
                pages.push_back(page);
            }
        }
    }
    // Clicks the button and answers the screen the page switched to, and in which frame after the
    // press (0: the press's own).
    std::pair<std::string, int> Follow(CreditsPage& page, const engine::Button& button)
    {
        // A target left from the button before would be taken for this press's answer in frame 0.
        engine::PendingScreen = nullptr;
        engine::test::PointAt(button);
        // The pointer rests on the button for three frames without a press; the check after them
        // shows that hovering alone switches nothing.
        for (int i = 0; i < 3; ++i)
            Frame(page);
        EXPECT_EQ(engine::PendingScreen, nullptr);
        Frame(page, {}, true);
        // The check comes before the next frame is run: a screen set during the press is found at
        // 0, one set by the first frame after it at 1, and the last check is at 3.
        for (int frame = 0; frame < 4; ++frame) {
            if (engine::PendingScreen)
                return { std::string(engine::PendingScreen->GetName()), frame };
            Frame(page);
        }
        // No edge has an empty target and no kind expects frame -1, so a button that does nothing
        // fails both comparisons.
        return { "", -1 };
    }

    std::vector<CreditsPage*> pages;
};

TEST_F(CreditsPagesTest, EveryButtonLeadsWhereTheGraphSays)
{
    // Together with the lookup by name below, which throws for a page the graph lacks, the equal
    // counts keep the table and the built pages in step.
    ASSERT_EQ(pages.size(), kGraph.size());
    std::set<std::string> reached;
    for (CreditsPage* page : pages) {
        const std::string name(page->GetName());
        SCOPED_TRACE(name);
        const auto& edges = kGraph.at(name);
        // The loop indexes both lists with the same number, so a difference in length has to end
        // the test here.
        ASSERT_EQ(page->Spec().buttons.size(), edges.size());
        for (std::size_t field = 0; field < edges.size(); ++field) {
            engine::Button& button = *page->ButtonAt(field);
            SCOPED_TRACE(edges[field].first);
            EXPECT_EQ(button.GetName(), edges[field].first);
            // Activated again for each button, since the click before has already left the page.
            page->Activate();
            const auto [target, frame] = Follow(*page, button);
            EXPECT_EQ(target, edges[field].second);
            // Oval buttons act a frame after the press, the others in the press's frame.
            EXPECT_EQ(frame, page->Spec().buttons[field].kind == CreditsButtonKind::Oval ? 1 : 0);
            // The pointer still lies on the button at this moment, yet the hover is expected to be
            // gone along with the click and its timer.
            EXPECT_FALSE(button.Has(engine::Gadget::kClicked | engine::Gadget::kClickTimer | engine::Gadget::kHovered));
            reached.insert(target);
        }
    }
    // Every page is reached from another, and the index leads back to the main menu.
    for (const CreditsPage* page : pages)
        EXPECT_TRUE(reached.count(std::string(page->GetName()))) << page->GetName();
    EXPECT_TRUE(reached.count(game::screen::kMainMenu));
}

TEST_F(CreditsPagesTest, TheChainRunsFromTheLastButtonBuilt)
{
    // The chain starts at the gadget built last. The spec lists back before about, so a chain that
    // simply reversed it would start with the about button.
    std::vector<std::string> chain;
    for (engine::Gadget* g = pages.front()->Gadgets(); g; g = g->Next())
        chain.emplace_back(g->GetName());
    // The about button is built before the back button.
    EXPECT_EQ(chain,
        (std::vector<std::string> {
            "BackCredits", "AboutCredits", "DravelsCredits", "CordavineCredits", "TessaronCredits" }));
}

} // namespace
} // namespace frontend::test
