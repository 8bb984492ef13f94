/*
 * Runs the level-grid variant of the number display on the shared digit fixture, looking at its
 * digit objects, their frames and positions, and at the defaults it counts with.
 */
#include "Classes/ui/KivNumber5.h"
#include "Classes/ui/KivNumberSingle5.h"
#include "game/ui/DigitFrameFixture.h"

using KivNumber5Test = DigitFrameFixture;

TEST_F(KivNumber5Test, levelGridDigitsUseTheirOwnPicturesAtTheGivenSpacing)
{
    KivNumber5* n = KivNumber5::create(37, 32);
    ASSERT_NE(n, nullptr);
    scene->addChild(n);
    ASSERT_EQ(n->getDigitCount(), 2);
    EXPECT_NE(dynamic_cast<KivNumberSingle5*>(n->digitAt(0)), nullptr);
    EXPECT_TRUE(n->digitAt(0)->getDigitPicture()->isFrameDisplayed(frame("jkltarnum%d.png", 3)));
    EXPECT_TRUE(n->digitAt(1)->getDigitPicture()->isFrameDisplayed(frame("jkltarnum%d.png", 7)));
    EXPECT_EQ(n->digitAt(1)->getPosition(), engine::Vec2(32, 0));

    // Digits added later come from the same family.
    n->setNumber(120);
    // Going from 37 to 120 needs one digit more than before; at spacing 32 the third one sits at 2
    // * 32 = 64.
    ASSERT_EQ(n->getDigitCount(), 3);
    EXPECT_NE(dynamic_cast<KivNumberSingle5*>(n->digitAt(2)), nullptr);
    EXPECT_TRUE(n->digitAt(2)->getDigitPicture()->isFrameDisplayed(frame("jkltarnum%d.png", 0)));
    EXPECT_EQ(n->digitAt(2)->getPosition(), engine::Vec2(64, 0));
}

TEST_F(KivNumber5Test, defaultsAndCountingByTwo)
{
    KivNumber5* n = KivNumber5::create(0);
    scene->addChild(n);
    EXPECT_EQ(n->getSpacing(), 21);
    EXPECT_EQ(n->getNumberUpdateInterval(), 2);
    n->setNumberWithAnimation(7);
    step();  // the tick's clock starts
    std::vector<int> shown;
    for (int i = 0; i < 10 && n->isCounting(); ++i) {
        step();
        shown.push_back(n->getDisplayedNumber());
    }
    // Steps of 2 from 0 give 2, 4 and 6; the next would pass 7, so the target itself is shown and
    // the loop ends.
    EXPECT_EQ(shown, std::vector<int>({2, 4, 6, 7}));
}
