// The ball (look, spin by index distance, placement, explosion, flight, function-ball expiry) and
// the chain list (insertion, deletion, search, emptying) with its invariant check.
#include "game/chain/ChainFixture.h"

namespace {

class BallTest : public ChainFixture {};

TEST_F(BallTest, SpinFollowsTheIndexDistance)
{
    // The frame moves by the signed index distance and wraps within 0 to 47, while picture names
    // count from 01, so frame n shows picture n + 1. The last two rows sit either side of the
    // change from hd09 to hd10, where the zero padding ends.
    const struct {
        int from, to;
        int frame;
        const char* picture;
    } cases[] = {
        {10, 110, 4, "jklmarb3hd05.png"},   // 100 frames on: (0 + 100) mod 48
        {10, 9, 47, "jklmarb3hd48.png"},    // one back from frame 0
        {10, 19, 9, "jklmarb3hd10.png"},
        {10, 18, 8, "jklmarb3hd09.png"},
    };
    useStraightPath(200);
    for (const auto& c : cases) {
        DLinkList* chain = makeChain({c.from}, {Color3});
        Ball* b = ballAt(chain, 0);
        // Frame and index are written straight to the fields, so the distance is taken from a
        // known start, whatever placing the ball in the chain did to them.
        b->currentFrame = 0;
        b->currentPositionInCurve = c.from;
        b->setCurrentPositionInCurve(c.to);
        EXPECT_EQ(b->currentFrame, c.frame) << c.from << " -> " << c.to;
        EXPECT_TRUE(b->isFrameDisplayed(frame(c.picture))) << c.picture;
        EXPECT_EQ(b->currentPositionInCurve, c.to);
    }
}

// A ball turned into a function ball and the chain's marker take index changes without a new
// frame. Moving the first by 20 and still finding frame 0 and the pause picture shows that a spin
// step would overwrite the special look.
TEST_F(BallTest, OnlyPlainColourBallsSpin)
{
    useStraightPath(200);
    DLinkList* chain = makeChain({10, 50}, {Color2, Color2});
    Ball* function = ballAt(chain, 0);
    function->resetBallType(PauseBall);
    Ball* marker = addMarker(chain, 0);
    function->setCurrentPositionInCurve(30);
    marker->setCurrentPositionInCurve(7);
    EXPECT_EQ(function->currentFrame, 0);
    EXPECT_EQ(marker->currentFrame, 0);
    EXPECT_TRUE(function->isFrameDisplayed(frame("jkl2pause.png")));
    EXPECT_TRUE(marker->isFrameDisplayed(frame("ydlastballbg.png")));
}

TEST_F(BallTest, PlacementTakesPositionAndRotationFromTheCurve)
{
    DLinkList* chain = DLinkList::create(0);
    chain->path = engine::Array<CurvePoint>::create();
    // The test holds its own reference to the path while the chain uses it; the release() near the
    // end balances it.
    chain->path->retain();
    for (float angle : {90.0f, 0.0f, 30.0f}) {
        // Each point has a position derived from its angle, so a ball placed from the wrong point
        // shows up in both checks.
        CurvePoint* p = CurvePoint::create();
        p->position = engine::Vec2(angle, 2 * angle);
        p->angle = angle;
        chain->path->addObject(p);
    }
    Ball* b = Ball::createWithType(Color1);
    lm->addBall(b, 300);
    chain->AppendNode(b);
    captureLog = true;
    // Rotation is 90 minus the curve's angle: the angles 90, 0 and 30 give 0, 90 and 60.
    const float expected[] = {0, 90, 60};
    // Counting down leaves the ball at index 0, so the call after the loop repeats an index. The
    // single log line expected there also proves that none of the moves in the loop was taken for
    // a repeat.
    for (int i = 2; i >= 0; --i) {
        b->setCurrentPositionInCurve(i);
        EXPECT_FLOAT_EQ(b->getRotation(), expected[i]) << "point " << i;
        EXPECT_EQ(b->getPosition(), (*chain->path)[std::size_t(i)]->position);
    }
    b->setCurrentPositionInCurve(0);
    EXPECT_EQ(linesWith("ON'T MOVE"), 1);
    // The path has three points, so 3 is the first index past its end. The call logs and leaves
    // the picture where index 0 put it.
    b->setCurrentPositionInCurve(3);
    EXPECT_EQ(linesWith("out of bound,god"), 1);
    EXPECT_EQ(b->getPosition(), (*chain->path)[0]->position) << "an index off the path is not shown";
    chain->path->release();
    chain->EmptyDLinkList();
}

TEST_F(BallTest, KindsAndLooks)
{
    // A function kind passed to createWithType does not make a function ball: the result has a
    // plain colour and no function. Only resetBallType gives it one. The marker kind below is the
    // exception and is kept as asked.
    Ball* plain = Ball::createWithType(LightningBall);
    EXPECT_TRUE(Ball::isColorType(plain->type));
    EXPECT_EQ(plain->functionType, NoType);
    EXPECT_FLOAT_EQ(plain->getRotation(), 180.0f);

    Ball* marker = Ball::createWithType(LastBall);
    EXPECT_EQ(marker->type, LastBall);
    EXPECT_TRUE(marker->isFrameDisplayed(frame("ydlastballbg.png")));

    // The look depends on colour and kind together. A coloured bomb or arrow has its own picture
    // plus halo and icon, goal and colour balls share one picture whatever their colour and get no
    // icon, and a colourless arrow has no children at all.
    const struct {
        int colour, kind;
        const char* picture;
        bool halo;
        std::size_t children;  // halo and icon
    } cases[] = {
        {Color4, BombBall, "jkl4bomb.png", true, 2},
        {Color4, GoalBall, "jklsupergoal.png", true, 1},
        {Color4, ColorBall, "jklsupercolor.png", true, 1},
        {NoType, BombBall, "jklsuperbomb.png", true, 1},
        {NoType, ArrowBall, "jklsuperarrow.png", false, 0},
        {Color7, ArrowBall, "jkl7arrow.png", true, 2},
    };
    for (const auto& c : cases) {
        Ball* b = Ball::createWithType(Color1);
        lm->addBall(b, 300);
        // The colour is set on the field first because resetBallType reads it when choosing the
        // picture; this is also how the rows without a colour are reached.
        b->type = c.colour;
        b->resetBallType(BallType(c.kind));
        EXPECT_EQ(b->functionType, c.kind);
        EXPECT_TRUE(b->isFrameDisplayed(frame(c.picture))) << c.picture;
        EXPECT_EQ(b->getChildByTag(Ball::kHaloTag) != nullptr, c.halo) << c.picture;
        EXPECT_EQ(b->getChildrenCount(), c.children) << c.picture;
        EXPECT_TRUE(Ball::isFunctionBall(b));
    }
    // The pointer form accepts null and answers false, so callers need not test for a ball first.
    EXPECT_FALSE(Ball::isFunctionBall(static_cast<Ball*>(nullptr)));
    EXPECT_EQ(Ball::getColor(Color3).r, 253);
    EXPECT_EQ(Ball::getColor(BallType(0)).b, 255);
}

// The icon that flares up as a ball turns: its picture is drawn at its largest size (200 pixels), so
// it starts at scale 1 (200 units across, five times its end size) and shrinks to 40 units in 1.5 s,
// tinted with the ball's colour and adding light; then it is gone.
TEST_F(BallTest, AppearingIconShrinksFromItsFullPictureSizeAndLeaves)
{
    engine::Texture2D* tex = engine::Texture2D::createWithPixels(200, 200, std::vector<uint8_t>(200 * 200 * 4, 255));
    // A picture of known size is registered under the icon's name, so the widths checked below
    // follow from its 200 pixels.
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(engine::SpriteFrame::create(tex, engine::Rect(0, 0, 200, 200)),
                                                            "jklbomb.png");
    Ball* b = Ball::createWithType(Color3);
    layer->addChild(b, 300);
    b->resetBallType(BombBall);
    engine::Sprite* icon = nullptr;
    for (engine::Node* c : b->getChildren())
        if (c->getTag() != Ball::kHaloTag) icon = dynamic_cast<engine::Sprite*>(c);
    ASSERT_NE(icon, nullptr);
    // The extra reference keeps the icon alive after the ball drops it, so its parent can still be
    // read at the end.
    icon->retain();
    EXPECT_FLOAT_EQ(icon->getContentSize().width * icon->getScale(), 200);
    EXPECT_EQ(icon->getColor(), Ball::getColor(Color3));
    EXPECT_EQ(icon->getBlendFunc(), engine::BlendFunc::additive());
    // At 60 steps a second, 89 steps end just short of 1.5 s: the icon is close to 40 units wide
    // but still attached. Two more steps pass the end and it is removed.
    step(89);
    EXPECT_NEAR(icon->getContentSize().width * icon->getScale(), 40, 2);
    EXPECT_EQ(icon->getParent(), b);
    step(2);
    EXPECT_EQ(icon->getParent(), nullptr);
    EXPECT_EQ(b->getChildrenCount(), 1u) << "the halo stays";
    icon->release();
}

TEST_F(BallTest, RandomKindsStayInRange)
{
    for (int i = 0; i < 500; ++i) {
        const int c = Ball::getRandomBallType();
        const int f = Ball::getRandomFunctionBallType();
        ASSERT_TRUE(c >= Color1 && c <= Color7) << c;
        ASSERT_TRUE(Ball::isFunctionBall(BallType(f))) << f;
    }
}

// The ball is parked as soon as it explodes, while a separate node at z-order 600 plays the burst
// in its place. A second call must do nothing, or the ball would burst and be logged twice.
TEST_F(BallTest, ExplodesOnceIntoTheCache)
{
    captureLog = true;
    Ball* b = Ball::createWithType(Color5);
    b->setPosition(300, 200);
    lm->addBall(b, 300);
    b->explode();
    b->explode();
    EXPECT_EQ(linesWith("------ball type------- :55"), 1);
    EXPECT_EQ(lm->cachedBallArray->count(), 1u);
    EXPECT_EQ(b->getPosition(), lm->parkingPosition);
    std::size_t bursts = 0;
    for (engine::Node* n : layer->getChildren()) bursts += n->getZOrder() == 600;
    EXPECT_EQ(bursts, 1u);
    // The burst lasts 9 * 0.04 = 0.36 s, about 22 steps, so 30 steps are enough for its callback
    // to run and its node to go.
    step(30);  // 9 frames of 0.04 s
    EXPECT_EQ(linesWith("explodecallback called"), 1);
    bursts = 0;
    for (engine::Node* n : layer->getChildren()) bursts += n->getZOrder() == 600;
    EXPECT_EQ(bursts, 0u);
}

// A function ball is not kept for reuse: it leaves the layer and the cache stays empty. The held
// reference keeps it readable after its parent lets go.
TEST_F(BallTest, ExplodingFunctionBallIsRemoved)
{
    Ball* b = Ball::createWithType(Color5);
    lm->addBall(b, 300);
    b->resetBallType(SlowDownBall);
    engine::RefPtr<Ball> held = b;
    b->explode();
    EXPECT_EQ(b->getParent(), nullptr);
    EXPECT_TRUE(lm->cachedBallArray->empty());
}

// Shrinking ends with the ball off its parent, unlike parking, which would leave it on the layer.
TEST_F(BallTest, ShrinksAway)
{
    captureLog = true;
    Ball* b = Ball::createWithType(Color5);
    lm->addBall(b, 300);
    engine::RefPtr<Ball> held = b;
    b->shrink();
    step(8);
    EXPECT_EQ(b->getParent(), nullptr);
    EXPECT_EQ(linesWith("shrinkCallback called"), 1);
}

// The test for leaving the screen uses the position before the step.
TEST_F(BallTest, FlightLeavesTheScreenAfterTheStepPastTheEdge)
{
    Ball* b = Ball::createWithType(Color1);
    // One step moves the ball 35 units. The first step tests 1339, still inside, and moves it to
    // 1374; the second tests 1374, finds it outside and parks it, which also takes it off the
    // flying list.
    b->setPosition(1339, 400);
    lm->addBall(b, 300);
    lm->flyingBalls->addObject(b);
    b->scheduleUpdate();
    step();  // the update's first frame
    EXPECT_FLOAT_EQ(b->getPosition().x, 1374);
    EXPECT_FLOAT_EQ(b->getPosition().y, 400);
    EXPECT_EQ(b->active, 1.0f);
    step();
    EXPECT_FLOAT_EQ(b->getPosition().x, lm->parkingPosition.x) << "parked in the cache";
    EXPECT_EQ(b->active, 0.0f);
    EXPECT_TRUE(lm->flyingBalls->empty());
    EXPECT_EQ(lm->cachedBallArray->count(), 1u);
}

TEST_F(BallTest, FunctionBallsExpireOnlyWhenFullyOnScreen)
{
    Ball* inside = Ball::createWithType(Color2);
    inside->setPosition(640, 360);
    Ball* edge = Ball::createWithType(Color3);
    // At x = 30 the ball is too near the left edge to count as fully on screen, so it keeps its
    // function however long it waits.
    edge->setPosition(30, 360);
    Ball* kept = Ball::createWithType(Color4);
    kept->setPosition(640, 300);
    for (Ball* b : {inside, edge, kept}) {
        lm->addBall(b, 300);
        b->resetBallType(AimBall);
    }
    // A ball with restorable at 0 never falls back to its plain colour, even in the middle of the
    // screen.
    kept->restorable = 0.0f;
    // The two checks bracket the expiry: after 15 s the function is still there, after 17 s it is
    // gone, and the ball is back to its own colour, first frame and no halo.
    step(60 * 15);
    EXPECT_EQ(inside->functionType, AimBall);
    step(60 * 2);
    EXPECT_EQ(inside->functionType, NoType);
    EXPECT_EQ(inside->type, Color2);
    EXPECT_TRUE(inside->isFrameDisplayed(frame("jklmarb2hd01.png")));
    EXPECT_EQ(inside->getChildByTag(Ball::kHaloTag), nullptr);
    EXPECT_EQ(edge->functionType, AimBall);
    EXPECT_EQ(kept->functionType, AimBall);
}

// Everything a former use may have left behind returns to its default, including scale, opacity
// and the movement flags. The colour alone survives, so whoever reuses the ball must set a new one
// if it matters.
TEST_F(BallTest, ResetDataNeutralises)
{
    Ball* b = Ball::createWithType(Color6);
    lm->addBall(b, 300);
    b->setScale(0.3f);
    b->setOpacity(10);
    b->resetBallType(BombBall);
    b->ready = b->movingIn = 1;
    b->restorable = 0;
    b->resetData();
    EXPECT_FLOAT_EQ(b->getScale(), 1.0f);
    EXPECT_EQ(b->getOpacity(), 255);
    EXPECT_EQ(b->functionType, NoType);
    EXPECT_EQ(b->restorable, 1.0f);
    EXPECT_EQ(b->ready, 0);
    EXPECT_EQ(b->movingIn, 0);
    EXPECT_EQ(b->type, Color6);
}

class ChainList : public ChainFixture {
protected:
    // Puts a ball on the layer without linking it to a chain; its list stays null until an
    // insertion succeeds.
    Ball* ball(int colour = Color1)
    {
        Ball* b = Ball::createWithType(BallType(colour));
        lm->addBall(b, 300);
        return b;
    }
};

// The head is a sentinel node without a ball, so the first ball sits in head->next and the length
// counts balls, not nodes.
TEST_F(ChainList, NewChainOfOne)
{
    DLinkList* chain = DLinkList::create(1);
    ASSERT_NE(chain->head, nullptr);
    EXPECT_EQ(chain->head->next, chain->tail);
    EXPECT_EQ(chain->tail->ball->list, chain);
    EXPECT_EQ(chain->head->ball, nullptr);
    EXPECT_EQ(chain->GetLength(), 1);
    layer->addChild(chain->firstBall());
}

TEST_F(ChainList, InsertAppendDelete)
{
    DLinkList* chain = DLinkList::create(0);
    Ball* a = ball();
    Ball* b = ball();
    Ball* c = ball();
    Ball* stranger = ball();
    EXPECT_TRUE(chain->InsertNode(b));
    EXPECT_EQ(chain->firstBall(), b);
    EXPECT_EQ(chain->lastBall(), b);
    // The second argument is the node to insert in front of, so passing the first real node makes
    // the new ball the first.
    EXPECT_TRUE(chain->InsertNode(a, chain->head->next));
    EXPECT_EQ(chain->firstBall(), a);
    EXPECT_FALSE(chain->InsertNode(stranger, nullptr));
    EXPECT_FALSE(chain->InsertNode(stranger, chain->head)) << "nothing goes before the sentinel";
    EXPECT_EQ(stranger->list, nullptr);
    EXPECT_TRUE(chain->AppendNode(c));
    EXPECT_EQ(chain->lastBall(), c);
    EXPECT_EQ(chain->GetLength(), 3);
    EXPECT_EQ(chain->indexOfObject(a), 0);
    EXPECT_EQ(chain->indexOfObject(b), 1);
    EXPECT_EQ(chain->indexOfObject(c), 2);
    EXPECT_EQ(chain->indexOfObject(stranger), -1);
    for (Ball* x : {a, b, c}) EXPECT_EQ(x->list, chain);
    EXPECT_TRUE(chain->checkInvariants());

    DLinkList* other = DLinkList::create(0);
    other->AppendNode(stranger);
    chain->DeleteNode(other->GetNode(stranger));  // a node of another chain: nothing happens
    EXPECT_EQ(chain->GetLength(), 3);

    // DeleteNode takes a node or a ball. Removing the tail node must move tail back to its
    // predecessor, and removing the last ball must bring it back to the sentinel, or later appends
    // would hang off a dead node.
    chain->DeleteNode(chain->tail);
    EXPECT_EQ(chain->lastBall(), b);
    chain->DeleteNode(a);
    chain->DeleteNode(b);
    EXPECT_EQ(chain->tail, chain->head);
    EXPECT_TRUE(chain->isEmpty());
    captureLog = true;
    chain->DeleteNode(c);
    EXPECT_EQ(chain->indexOfObject(c), -1);
    // Deleting from and searching the empty chain each log the message once, hence two; neither
    // touches the sentinel.
    EXPECT_EQ(linesWith("The list is NULL"), 2);
    EXPECT_TRUE(chain->checkInvariants());
}

TEST_F(ChainList, EmptyKeepsTheMarkerDestroyDoesNot)
{
    DLinkList* chain = DLinkList::create(0);
    for (int i = 0; i < 3; ++i) chain->AppendNode(ball());
    Ball* marker = ball(LastBall);
    marker->list = chain;
    // The marker hangs on the sentinel instead of having a node of its own, so it does not count
    // in the length and emptying the chain passes it by.
    chain->head->ball = marker;
    chain->EmptyDLinkList();
    EXPECT_EQ(chain->GetLength(), 0);
    EXPECT_EQ(chain->head->ball, marker);
    EXPECT_EQ(chain->tail, chain->head);
    // Destroying also drops the sentinel. Length then reads 0 and insertion is refused, so such a
    // chain cannot be filled again, while an emptied one can.
    chain->DestroyDLinkList();
    EXPECT_EQ(chain->head, nullptr);
    EXPECT_EQ(chain->tail, nullptr);
    EXPECT_EQ(chain->GetLength(), 0);
    EXPECT_FALSE(chain->InsertNode(marker));
}

TEST_F(ChainList, InvariantCheckFindsFaults)
{
    useStraightPath(300);
    const struct {
        const char* what;
        // Each function breaks exactly one rule of a healthy chain at 10, 38 and 66. Index 300 is
        // the first past a 300-point path, and 5 puts the last ball behind the one at 38. The
        // two-chains case sets the ball's list back after the append, so the shared ball is what
        // gets reported, not a wrong list.
        void (*spoil)(DLinkList* chain, DLinkList* other);
        const char* says;
    } cases[] = {
        {"index off the path", [](DLinkList* c, DLinkList*) { c->head->next->ball->currentPositionInCurve = 300; }, "outside"},
        {"negative index", [](DLinkList* c, DLinkList*) { c->head->next->ball->currentPositionInCurve = -1; }, "outside"},
        {"out of order", [](DLinkList* c, DLinkList*) { c->tail->ball->currentPositionInCurve = 5; }, "behind"},
        {"list of another chain", [](DLinkList* c, DLinkList* o) { c->tail->ball->list = o; }, "another chain"},
        {"broken back link", [](DLinkList* c, DLinkList*) { c->tail->prev = c->head; }, "mirror"},
        {"wrong tail", [](DLinkList* c, DLinkList*) { c->tail = c->head->next; }, "tail"},
        {"ball in two chains", [](DLinkList* c, DLinkList* o) { o->AppendNode(c->tail->ball); c->tail->ball->list = c; }, "two chains"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        DLinkList* chain = makeChain({10, 38, 66});
        DLinkList* other = makeChain({100});
        other->tail->ball->list = other;
        std::string fault;
        // The chains must pass before they are spoiled, so the fault found afterwards can only
        // come from the row's own change.
        EXPECT_TRUE(lm->checkChainInvariants(&fault)) << fault;
        // The true links are saved first because a row may change chain->tail itself, after which
        // the last node could not be reached through it.
        MyNode* const realTail = chain->tail;
        MyNode* const realPrev = chain->tail->prev;
        k.spoil(chain, other);
        EXPECT_FALSE(lm->checkChainInvariants(&fault));
        EXPECT_NE(fault.find(k.says), std::string::npos) << fault;
        chain->tail = realTail;
        realTail->prev = realPrev;
        // The restored links let the old manager walk its chains normally as it is replaced. The
        // new one starts without a path, so the next row needs it laid again.
        freshLevelManager();
        useStraightPath(300);
    }
}

} // namespace
