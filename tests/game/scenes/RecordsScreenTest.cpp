// The records screen shows the profile's totals and each level's bests per difficulty, eight levels
// a page, the arrows turning the pages round.
#include "Classes/scenes/LayerRecords.h"
#include "Classes/scenes/LayerWelcome.h"
#include "Classes/ui/KivNumber.h"
#include "game/scenes/MenuScreensFixture.h"

#include <algorithm>
#include <vector>

using namespace engine;

namespace {

class RecordsScreenTest : public MenuScreensFixture {
protected:
    void SetUp() override
    {
        MenuScreensFixture::SetUp();
        for (const char* f : {"rectitle.png", "optboard.png", "recstars.png", "recwon.png", "rectime.png", "recfired.png",
                              "rechits.png", "reccombo.png", "recchain.png", "reclevel.png", "rectotals.png",
                              "recrelaxed.png", "recnormal.png", "rechard.png", "optcolon.png", "optpercent.png"})
            addFrame(f, 120, 32);
        for (int n = 0; n <= 3; ++n) addFrame(numbered("recstars%d.png", n), 78, 28);
        for (int n = 0; n <= 9; ++n) addFrame(numbered("optnum%d.png", n), 18, 32);
    }
    // A missing screen is reported here but null is still returned, so callers need their own
    // ASSERT before using it.
    LayerRecords* records()
    {
        show(Screen::Records);
        auto* r = layerOnStage<LayerRecords>();
        EXPECT_NE(r, nullptr);
        return r;
    }
    // Every number shown under `node`, in drawing order.
    static void numbersUnder(Node* node, std::vector<int>& out)
    {
        // Depth first: a number comes before whatever lies under it, and a child's whole subtree
        // before the next child.
        for (Node* child : node->getChildren()) {
            // Takes the value a number is heading for, which can differ from the digits displayed
            // while it counts.
            if (auto* n = dynamic_cast<KivNumber*>(child)) out.push_back(n->getCurrentNumber());
            numbersUnder(child, out);
        }
    }
    static std::vector<int> numbers(Node* node)
    {
        std::vector<int> out;
        numbersUnder(node, out);
        return out;
    }
    // True if wanted appears in shown in the same order, with other numbers allowed in between:
    // {5, 9, 2} shows {5, 2} but not {2, 5}.
    static bool shows(const std::vector<int>& shown, std::vector<int> wanted)
    {
        auto at = shown.begin();
        for (int w : wanted) {
            at = std::find(at, shown.end(), w);
            if (at == shown.end()) return false;
            // Steps past the match, so a number wanted twice must also be shown twice.
            ++at;
        }
        return true;
    }
};

TEST_F(RecordsScreenTest, totalsAndTheFirstPageOfLevels)
{
    KivUserDefaultManager* p = sharedKivUserDefaultManager();
    // 125 seconds read as 2:05, and 10 hits out of 40 fired make 25%.
    p->addRecords({125, 40, 10, 3, 7});
    p->saveStarsNumber(1, 1, 3);  // Normal
    p->saveBestScores(1, 2650);
    p->saveBestTime(1, 78);
    // Stars are kept per difficulty, so the saves after this go to Relaxed and leave level 1's
    // three Normal stars alone.
    p->saveDifficulty(Difficulty::Relaxed);
    p->saveStarsNumber(1, 1, 2);
    p->saveStarsNumber(1, 2, 2);
    LayerRecords* r = records();
    ASSERT_NE(r, nullptr);
    const std::vector<int> shown = numbers(r);
    // Stars 3 + 2 (the best of each level over the difficulties), 2 levels won, 2:05 played, 40
    // fired, 25% hit, combo 3, clear 7; then level 1's Normal bests: 2650 in 1:18.
    EXPECT_TRUE(shows(shown, {5, 2, 2, 0, 5, 40, 25, 3, 7})) << testing::PrintToString(shown);
    // Level 1 with 2650 and 78 seconds as 1, 1, 8 (the seconds digit by digit), then the numbers
    // of levels 2 to 8.
    EXPECT_TRUE(shows(shown, {1, 2650, 1, 1, 8, 2, 3, 4, 5, 6, 7, 8})) << testing::PrintToString(shown);
}

TEST_F(RecordsScreenTest, theArrowsTurnThePagesRoundAndBackLeadsToTheMenu)
{
    LayerRecords* r = records();
    ASSERT_NE(r, nullptr);
    // Starting from page 0, the right arrow goes to 1 and 2, the left one back to 1 and 0, and
    // once more left wraps to the last page.
    const struct {
        Vec2 arrow;
        int page;
    } taps[] = {{{1000, 50}, 1}, {{1000, 50}, 2}, {{860, 50}, 1}, {{860, 50}, 0}, {{860, 50}, LayerRecords::kPages - 1}};
    for (const auto& t : taps) {
        tap(t.arrow);
        EXPECT_EQ(r->page(), t.page);
    }
    // Eight levels a page put 41 to 48 on the last one.
    EXPECT_TRUE(shows(numbers(r), {41, 42, 43, 44, 45, 46, 47, 48}));
    backKey();
    stepThroughFade();
    EXPECT_NE(layerOnStage<LayerWelcome>(), nullptr);
}

} // namespace
