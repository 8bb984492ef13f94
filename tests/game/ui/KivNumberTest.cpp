/*
 * Builds number displays from a value, a digit spacing and a picture type, changes them through
 * setNumber or a count, and compares what they report with the quads the scene draws and the
 * captured log lines. Quads come from the running scene, so a display must be added to it before
 * drawn() can see it. Counts move only as the director steps and only while the display is on the
 * scene; meanwhile the displayed number trails the current one, which is already the target.
 */
#include "Classes/ui/KivNumber.h"
#include "Classes/ui/KivNumberSingle.h"
#include "game/ui/DigitFrameFixture.h"

#include <vector>

using KivNumberTest = DigitFrameFixture;

namespace {

// The digits a display's sprites show, most significant first.
std::vector<int> shownDigits(const KivNumber* n)
{
    // Reads the value each digit holds, which is no proof of its picture: a digit whose frame is
    // missing still reports its value. Tests about looks therefore also ask isFrameDisplayed or
    // drawn().
    std::vector<int> out;
    for (int i = 0; i < n->getDigitCount(); ++i) out.push_back(n->digitAt(i)->getDigit());
    return out;
}

} // namespace

// Zero still gives one digit, while a negative number gives an empty list and no sign. The lowest
// int is written as -2147483647 - 1 because 2147483648 does not fit an int before the minus is
// applied.
TEST(KivNumberDigits, splitsDecimalDigitsMostSignificantFirst)
{
    struct Case {
        int number;
        std::vector<int> digits;
    } cases[] = {
        {0, {0}}, {7, {7}}, {10, {1, 0}}, {1234, {1, 2, 3, 4}}, {1000000, {1, 0, 0, 0, 0, 0, 0}},
        {2147483647, {2, 1, 4, 7, 4, 8, 3, 6, 4, 7}}, {-1, {}}, {-56, {}}, {-2147483647 - 1, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(KivNumber::getIntArray(c.number), c.digits) << c.number;
}

TEST_F(KivNumberTest, zeroShowsOneDigitAndNegativeShowsNone)
{
    KivNumber* zero = KivNumber::create(0, 24, 2);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->getDigitCount(), 1);
    EXPECT_EQ(shownDigits(zero), std::vector<int>({0}));
    EXPECT_TRUE(zero->digitAt(0)->getDigitPicture()->isFrameDisplayed(frame("jklbnum%d.png", 0)));

    KivNumber* negative = KivNumber::create(-5, 24, 2);
    ASSERT_NE(negative, nullptr);
    EXPECT_EQ(negative->getDigitCount(), 0);
    EXPECT_EQ(negative->getChildrenCount(), 0u);
    EXPECT_EQ(negative->getCurrentNumber(), -5);

    // A display that had digits loses them all for a negative number.
    zero->setNumber(-1);
    EXPECT_EQ(zero->getDigitCount(), 0);
    EXPECT_EQ(zero->getChildrenCount(), 0u);
}

TEST_F(KivNumberTest, digitsAreLaidOutAtTheSpacingFromTheDisplaysPosition)
{
    KivNumber* n = KivNumber::create(1234, 24, 2);
    n->setPosition(100, 50);
    scene->addChild(n);
    for (int i = 0; i < 4; ++i) {
        // Digit positions are relative to the display, so moving it to (100, 50) leaves them at 0,
        // 24, 48 and 72.
        EXPECT_EQ(n->digitAt(i)->getPosition(), engine::Vec2(24.0f * i, 0)) << i;
        EXPECT_EQ(n->digitAt(i)->getAnchorPoint(), engine::Vec2(0, 0)) << i;
    }
    const std::vector<DrawnDigit> quads = drawn();
    ASSERT_EQ(quads.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // Here the display's position is added: the digit at index 2 is drawn at 100 + 48 = 148.
        EXPECT_FLOAT_EQ(quads[i].x, 100 + 24.0f * i) << i;
        EXPECT_FLOAT_EQ(quads[i].y, 50) << i;
        // 1234 has digit i + 1 at index i, so the widths run 11, 12, 13, 14.
        EXPECT_FLOAT_EQ(quads[i].width, 10 + float(i + 1)) << "picture of digit " << i + 1;
    }
}

TEST_F(KivNumberTest, picturesFollowTheNumberType)
{
    struct Case {
        int type;
        const char* pattern;
    } cases[] = {{1, "eglvlnum%d.png"}, {2, "jklbnum%d.png"}, {3, "gp%d.png"}};
    for (const Case& c : cases) {
        KivNumber* n = KivNumber::create(38, 21, c.type);
        EXPECT_TRUE(n->digitAt(0)->getDigitPicture()->isFrameDisplayed(frame(c.pattern, 3))) << c.pattern;
        EXPECT_TRUE(n->digitAt(1)->getDigitPicture()->isFrameDisplayed(frame(c.pattern, 8))) << c.pattern;
    }
}

TEST_F(KivNumberTest, shrinkingRemovesTrailingDigitsAndGrowingAddsNewOnes)
{
    KivNumber* n = KivNumber::create(1234, 24, 2);
    scene->addChild(n);
    KivNumberSingle* first = n->digitAt(0);
    KivNumberSingle* second = n->digitAt(1);

    n->setNumber(56);
    EXPECT_EQ(n->getDigitCount(), 2);
    EXPECT_EQ(n->getChildrenCount(), 2u);
    EXPECT_EQ(n->digitAt(0), first);  // reused, not rebuilt
    EXPECT_EQ(n->digitAt(1), second);
    EXPECT_EQ(shownDigits(n), std::vector<int>({5, 6}));
    EXPECT_EQ(drawn().size(), 2u);

    // The two digits removed above have to be made again, at 2 * 24 = 48 and 3 * 24 = 72, with the
    // pictures of 3 and 4; the last is 14 wide.
    n->setNumber(1234);
    EXPECT_EQ(n->getDigitCount(), 4);
    EXPECT_EQ(n->getChildrenCount(), 4u);
    EXPECT_EQ(n->digitAt(0), first);
    EXPECT_EQ(shownDigits(n), std::vector<int>({1, 2, 3, 4}));
    EXPECT_EQ(n->digitAt(2)->getPosition(), engine::Vec2(48, 0));
    EXPECT_EQ(n->digitAt(3)->getPosition(), engine::Vec2(72, 0));
    const std::vector<DrawnDigit> quads = drawn();
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_FLOAT_EQ(quads[3].x, 72);
    EXPECT_FLOAT_EQ(quads[3].width, 14);
}

TEST_F(KivNumberTest, anUnchangedDigitKeepsItsPicture)
{
    KivNumber* n = KivNumber::create(12, 21, 2);
    // Fetched before the replacement, because afterwards the name leads to the new frame.
    engine::SpriteFrame* oldOne = frame("jklbnum%d.png", 1);
    // A new frame under the same name must not be picked up by a digit that stays 1.
    addFrame("jklbnum1.png", 40, 30);
    n->setNumber(13);
    EXPECT_TRUE(n->digitAt(0)->getDigitPicture()->isFrameDisplayed(oldOne));
    EXPECT_TRUE(n->digitAt(1)->getDigitPicture()->isFrameDisplayed(frame("jklbnum%d.png", 3)));
}

TEST_F(KivNumberTest, aMissingDigitFrameShowsNothingInsteadOfTheOldDigit)
{
    KivNumber* n = KivNumber::create(4, 21, 2);
    scene->addChild(n);
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("jklbnum7.png");
    // Earlier lines are dropped so that the count below covers setNumber alone.
    lines.clear();
    n->setNumber(7);
    EXPECT_EQ(n->digitAt(0)->getDigit(), 7);
    EXPECT_TRUE(drawn().empty());
    EXPECT_EQ(linesNaming("jklbnum7.png"), 1);
}

TEST_F(KivNumberTest, aTypeWithoutPicturesLogsAndDrawsNothing)
{
    KivNumber* n = KivNumber::create(5, 21, 5);
    ASSERT_NE(n, nullptr);
    scene->addChild(n);
    EXPECT_EQ(n->getDigitCount(), 1);
    EXPECT_TRUE(drawn().empty());
    EXPECT_EQ(linesNaming("number type 5"), 1);
}

TEST_F(KivNumberTest, singleDigitIgnoresValuesOutsideZeroToNine)
{
    KivNumberSingle* d = KivNumberSingle::create(3, 24, 2);
    EXPECT_EQ(d->getSpacing(), 24);
    EXPECT_EQ(d->getDigitPicture()->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(d->getDigitPicture()->getPosition(), engine::Vec2(0, 0));
    // A refused value must leave both the held digit and its picture at 3.
    for (int bad : {-1, 10, 42}) {
        d->setNumber(bad);
        EXPECT_EQ(d->getDigit(), 3) << bad;
        EXPECT_TRUE(d->getDigitPicture()->isFrameDisplayed(frame("jklbnum%d.png", 3))) << bad;
    }
}

TEST_F(KivNumberTest, countingStepsUpAndLandsExactlyOnTheTarget)
{
    KivNumber* n = KivNumber::create(615, 24, 2);
    scene->addChild(n);
    // Steps of 10 from 615 reach 1225; the next would be 1235, past the target, so the last step
    // is cut short to land on 1230.
    n->setNumberUpdateInterval(10);
    n->setNumberWithAnimation(1230);
    EXPECT_EQ(n->getCurrentNumber(), 1230);

    std::vector<int> shown{n->getDisplayedNumber()};
    // The frame limit ends the test if a count never finishes; this one needs 62 ticks.
    for (int frameNo = 0; frameNo < 200 && n->isCounting(); ++frameNo) {
        step();
        EXPECT_EQ(n->getCurrentNumber(), 1230) << "frame " << frameNo;
        // A frame without a tick, such as the first, shows the old value again, so only changes
        // are recorded.
        if (n->getDisplayedNumber() != shown.back()) shown.push_back(n->getDisplayedNumber());
    }
    EXPECT_FALSE(n->isCounting());
    std::vector<int> expected;
    for (int v = 615; v < 1230; v += 10) expected.push_back(v);
    expected.push_back(1230);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(shownDigits(n), std::vector<int>({1, 2, 3, 0}));
}

TEST_F(KivNumberTest, countingAdvancesOneStepPerSixtiethOfASecond)
{
    KivNumber* n = KivNumber::create(0, 24, 2);
    scene->addChild(n);
    // No interval is set here, so this also checks the starting step of 1: 30 frames after the
    // clock's start show 30.
    n->setNumberWithAnimation(100);
    step();  // the tick's clock starts
    EXPECT_EQ(n->getDisplayedNumber(), 0);
    step(30);
    EXPECT_EQ(n->getDisplayedNumber(), 30);
    EXPECT_EQ(n->getDigitCount(), 2);
}

TEST_F(KivNumberTest, countingEndCases)
{
    // A target below the shown value is shown on the first tick.
    KivNumber* down = KivNumber::create(500, 24, 2);
    scene->addChild(down);
    down->setNumberWithAnimation(90);
    EXPECT_EQ(down->getDisplayedNumber(), 500);
    // One frame starts the clock and the second brings the first tick.
    step(2);
    EXPECT_EQ(down->getDisplayedNumber(), 90);
    EXPECT_FALSE(down->isCounting());

    // setNumber during a count shows its value and ends the count.
    KivNumber* cut = KivNumber::create(0, 24, 2);
    scene->addChild(cut);
    cut->setNumberWithAnimation(1000);
    step(5);
    ASSERT_TRUE(cut->isCounting());
    cut->setNumber(0);
    step(3);
    EXPECT_EQ(cut->getDisplayedNumber(), 0);
    EXPECT_EQ(cut->getCurrentNumber(), 0);
    EXPECT_FALSE(cut->isCounting());

    // A new target during a count redirects it.
    KivNumber* more = KivNumber::create(0, 24, 2);
    scene->addChild(more);
    more->setNumberUpdateInterval(2);
    more->setNumberWithAnimation(10);
    step(3);
    more->setNumberWithAnimation(20);
    // At 2 a tick, 20 is at most ten ticks away, well within 30 frames.
    step(30);
    EXPECT_EQ(more->getDisplayedNumber(), 20);
    EXPECT_FALSE(more->isCounting());
}

TEST_F(KivNumberTest, countingWaitsWhileOffStage)
{
    KivNumber* n = KivNumber::create(0, 24, 2);
    // Without a parent the display is held only by the autorelease pool, which the director's
    // frames drain; this reference keeps it alive until the scene takes over.
    n->retain();
    n->setNumberWithAnimation(5);
    step(10);
    EXPECT_EQ(n->getDisplayedNumber(), 0);
    scene->addChild(n);
    n->release();
    step(10);
    EXPECT_EQ(n->getDisplayedNumber(), 5);
}

TEST_F(KivNumberTest, aStepBelowOneIsRefused)
{
    KivNumber* n = KivNumber::create(0, 24, 2);
    n->setNumberUpdateInterval(10);
    for (int bad : {0, -3}) {
        n->setNumberUpdateInterval(bad);
        EXPECT_EQ(n->getNumberUpdateInterval(), 10) << bad;
    }
    EXPECT_EQ(linesNaming("counting step"), 2);
}
