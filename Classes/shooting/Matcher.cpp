/*
 * Finds the run of one colour around a ball and, from three balls up, takes it out of the chain,
 * scores it, explodes it and hands its function balls on. clearCheck measures and clearBall
 * removes; clearBall then uses clearCheck again, only to measure, to learn whether closing the gap
 * will make another run. The combo count lives across clears: each one raises it, and it returns
 * to zero when no further run is in prospect.
 */
#include "Classes/shooting/Matcher.h"

#include "Classes/chain/Ball.h"
#include "Classes/chain/Board.h"
#include "Classes/chain/ChainMotion.h"
#include "Classes/chain/DLinkList.h"
#include "Classes/chain/PlayEffects.h"
#include "Classes/shooting/FunctionBallHandler.h"
#include "Classes/shooting/Shooter.h"


using namespace engine;

namespace {

constexpr int kRunGap = 29;                 // neighbours of one run are at most this far apart

} // namespace

Matcher::Matcher(Board& board, ChainMotion& motion, FunctionBallHandler& functionBalls)
    : board_(board), motion_(motion), functionBalls_(functionBalls)
{
}

// Returns the run's length, or 0 for a ball in no chain. With `clear` false nothing is removed and
// gaps are ignored, which tells how long the run would be once the chain has closed up.
int Matcher::clearCheck(MyNode* node, bool clear)
{
    if (!node || !node->ball || !node->ball->list) return 0;
    DLinkList* chain = node->ball->list;
    Ball* pivot = node->ball;
    const int colour = pivot->type;
    // When clearing, balls at 100, 129 and 158 form one run (gaps of 29), but one at 188 is left
    // out (gap 30).
    auto breaksRun = [&](const Ball* b, int gap) { return b->type != colour || Ball::isGoalOrColorBall(b) || (clear && gap > kRunGap); };
    auto index = [](const MyNode* n) { return n->ball->currentPositionInCurve; };
    // Counted first: most checks find no run, and they need no list of it.
    int ahead = 0;
    for (const MyNode* n = node; n->next && !breaksRun(n->next->ball, index(n->next) - index(n)); n = n->next) ++ahead;
    int behind = 0;
    MyNode* first = node;
    // The walk stops short of chain->head, which is never counted as part of a run.
    for (; first->prev && first->prev != chain->head && !breaksRun(first->prev->ball, index(first) - index(first->prev));
         first = first->prev)
        ++behind;

    const int size = 1 + ahead + behind;
    if (size >= 3 && clear) {
        // The pivot, the balls ahead (nearest first), then the balls behind (nearest first).
        Array<Ball>* balls = Array<Ball>::create();
        balls->addObject(pivot);
        MyNode* n = node->next;
        for (int k = 0; k < ahead; ++k, n = n->next) balls->addObject(n->ball);
        n = node->prev;
        for (int k = 0; k < behind; ++k, n = n->prev) balls->addObject(n->ball);
        clearBall(first, balls);
    }
    return size;
}

void Matcher::playClearSound()
{
    static const char* const ladder[] = {"sound/ydcombosnd.mp3", "sound/ydcombo1snd.mp3", "sound/ydcombo2snd.mp3",
                                         "sound/ydcombo3snd.mp3", "sound/ydcombo4snd.mp3"};
    if (combos <= 1) {
        board_.playSound("sound/ydmovesnd.mp3");
        return;
    }
    // A combo of 2 plays the first entry and 6 the last; longer combos stay on the last.
    board_.playSound(ladder[combos - 2 < 4 ? combos - 2 : 4]);
    if (PlayEffects* fx = board_.playEffects()) {
        fx->addGold(combos);
        fx->displayCombos(combos);
    }
}

void Matcher::clearBall(MyNode* first, Array<Ball>* group)
{
    if (!first || !first->ball || !group || group->empty()) return;
    DLinkList* chain = first->ball->list;
    RefPtr<Array<Ball>> balls = group;
    // The ball behind the run, held so that it can be found again after the effects.
    RefPtr<Ball> behind = first->prev != chain->head ? first->prev->ball : nullptr;

    combos += 1;
    playClearSound();
    if (PlayEffects* fx = board_.playEffects()) fx->runCleared(int(balls->count()), combos);

    MyNode* n = first;
    // The run is contiguous, so deleting as many nodes as the group holds, from the rearmost
    // forward, removes exactly its balls. The next node is read before each deletion.
    for (std::size_t k = 0; k < balls->count() && n; ++k) {
        MyNode* following = n->next;
        chain->DeleteNode(n);
        n = following;
    }
    showClearBallScore(int(balls->count()), balls->objectAtIndex(balls->count() / 2)->getPosition());
    for (Ball* b : balls->snapshot()) {
        RefPtr<Ball> hold = b;
        b->explode();
        if (Ball::isFunctionBall(b)) {
            // Points the removed ball back at its chain for the handler's use.
            b->list = chain;
            functionBalls_.onFunctionBall(nullptr, b);
        }
    }
    if (motion_.remainBallNum == 0 && board_.shooter) board_.shooter->checkColor(chain);

    // A function ball's effect may have taken this ball out of the chain as well, so its node is
    // looked up afresh.
    MyNode* behindNode = behind && behind->list == chain ? chain->GetNode(behind.get()) : nullptr;
    if (behindNode && behindNode->next && behindNode->next->ball->type == behind->type) {
        // The gap is still open, hence the measuring mode. Two or fewer would not clear on
        // closing, so the combo ends, though the balls are still attracted.
        if (clearCheck(behindNode, false) <= 2) combos = 0;
        motion_.backwardPending = 0;
        motion_.doAttractBallAnyway(chain);
    } else {
        motion_.attractFirstBallOrCheck(chain, false);
        combos = 0;
    }
}

void Matcher::showClearBallScore(int amountOfBalls, const Vec2& position)
{
    // Ten points a ball, whatever the combo: a run of 4 gives 40.
    const int points = amountOfBalls * 10;
    if (PlayEffects* fx = board_.playEffects()) {
        fx->addScore(points);
        fx->showClearScore(points, position);
    }
}
