/*
 * Keeps the nodes of one ball chain behind a sentinel node, so linking and unlinking need no
 * special case for a missing predecessor. An insertion stores this list in the ball's back
 * pointer, and tail is updated whenever the last node changes, falling back to the sentinel when
 * the chain is empty. Removal frees the node but leaves the ball and its back pointer alone.
 * init() must have made the sentinel before anything can be inserted, and after DestroyDLinkList()
 * insertions return false.
 */
#include "Classes/chain/DLinkList.h"
#include "Classes/chain/Ball.h"

#include "engine/base/Log.h"

#include <new>

using engine::debugLog;
using engine::log;

DLinkList* DLinkList::create(int n)
{
    auto* l = new DLinkList(n);
    return engine::autoreleased(l, l->init());
}

DLinkList::DLinkList(int n) : length(n) {}

DLinkList::~DLinkList()
{
    DestroyDLinkList();
    debugLog("~DLinkList() invoked");
}

MyNode* DLinkList::newNode(Ball* b)
{
    // The nothrow form gives null instead of throwing when memory runs out, so each caller has to
    // test the result.
    auto* node = new (std::nothrow) MyNode;
    if (node) node->ball = b;
    return node;
}

bool DLinkList::init()
{
    // With the sentinel in place head and tail are the same node, which is what an empty chain
    // looks like everywhere else here.
    head = newNode(nullptr);
    if (!head) {
        log("Fail to malloc the head node!");
        return false;
    }
    tail = head;
    for (int i = 0; i < length; ++i) {
        MyNode* node = nullptr;
        for (int attempt = 0; !node && attempt < 100; ++attempt) {
            node = newNode(nullptr);
            if (!node) log("Fail to malloc a new  node!");
        }
        // Nodes linked so far stay reachable from head, so the destructor still frees them after a
        // failed start.
        if (!node) return false;
        node->ball = Ball::create();
        node->ball->list = this;
        node->prev = tail;
        tail->next = node;
        tail = node;
    }
    return true;
}

// Counts by walking the chain and refreshes length. Insertions and single deletions do not touch
// that field, so it can be out of date until this is called.
int DLinkList::GetLength()
{
    int n = 0;
    for (MyNode* p = head ? head->next : nullptr; p; p = p->next) ++n;
    length = n;
    return n;
}

MyNode* DLinkList::GetNode(Ball* b) const
{
    for (MyNode* p = head ? head->next : nullptr; p; p = p->next)
        if (p->ball == b) return p;
    return nullptr;
}

bool DLinkList::InsertNode(Ball* b)
{
    if (!head) return false;
    MyNode* node = newNode(b);
    if (!node) return false;
    node->prev = head;
    node->next = head->next;
    // In an empty chain the new rearmost ball is also the front one, so tail must move or the next
    // append would link behind the sentinel.
    if (head->next) head->next->prev = node;
    else tail = node;
    head->next = node;
    if (b) b->list = this;
    return true;
}

bool DLinkList::InsertNode(Ball* b, MyNode* node)
{
    if (!node || !head) return false;
    // Only the first node may lack a previous link; any other node without one is not linked into
    // a chain and is refused.
    if (node != head->next && !node->prev) return false;
    MyNode* fresh = newNode(b);
    if (!fresh) return false;
    MyNode* before = node->prev ? node->prev : head;
    fresh->prev = before;
    fresh->next = node;
    before->next = fresh;
    node->prev = fresh;
    if (b) b->list = this;
    return true;
}

bool DLinkList::AppendNode(Ball* b)
{
    if (!head) return false;
    MyNode* node = newNode(b);
    if (!node) return false;
    node->prev = tail;
    tail->next = node;
    tail = node;
    if (b) b->list = this;
    return true;
}

void DLinkList::DeleteNode(MyNode* node)
{
    if (isEmpty()) {
        debugLog("The list is NULL");
        return;
    }
    // The node is searched for rather than unlinked directly, so a null pointer or a node of
    // another chain matches nothing and is left untouched.
    for (MyNode* p = head->next; p; p = p->next) {
        if (p != node) continue;
        p->prev->next = p->next;
        if (p->next) p->next->prev = p->prev;
        // Deleting the sole ball brings tail back to the sentinel, ready for the next append.
        if (p == tail) tail = p->prev;
        delete p;
        return;
    }
}

void DLinkList::DeleteNode(Ball* b)
{
    if (isEmpty()) {
        debugLog("The list is NULL");
        return;
    }
    DeleteNode(GetNode(b));
}

int DLinkList::indexOfObject(Ball* b) const
{
    if (isEmpty()) {
        debugLog("The list is NULL");
        return -1;
    }
    int i = 0;
    for (MyNode* p = head->next; p; p = p->next, ++i)
        if (p->ball == b) return i;
    return -1;
}

// Frees the ball nodes but keeps the sentinel and the marker in its ball slot, so the chain can be
// filled again.
void DLinkList::EmptyDLinkList()
{
    if (!head) return;
    MyNode* p = head->next;
    while (p) {
        MyNode* next = p->next;
        delete p;
        p = next;
    }
    head->next = nullptr;
    tail = head;
    length = 0;
}

void DLinkList::DestroyDLinkList()
{
    if (!head) return;
    EmptyDLinkList();
    head->ball = nullptr;
    delete head;
    head = tail = nullptr;
}

void DLinkList::PrintLink() const
{
    if (isEmpty()) {
        debugLog("The list is NULL");
        return;
    }
    for (MyNode* p = head->next; p; p = p->next) debugLog("BallType:%d", p->ball ? p->ball->type : -1);
}

bool DLinkList::checkInvariants(std::string* fault) const
{
    auto fail = [fault](std::string why) {
        if (fault) *fault = std::move(why);
        return false;
    };
    if (!head) return tail ? fail("no sentinel but a tail") : true;
    if (head->prev) return fail("the sentinel has a previous node");
    if (head->ball && (head->ball->type != LastBall || head->ball->list != this))
        return fail("the sentinel holds something other than this chain's marker");
    // Without a path the count is -1, and the range test below then rejects only negative indices.
    const int count = path ? int(path->count()) : -1;
    const MyNode* before = head;
    int position = 0;
    for (const MyNode* n = head->next; n; before = n, n = n->next, ++position) {
        // Named only on a fault: a sound chain is checked without building a text per ball.
        auto at = [position] { return "ball " + std::to_string(position) + ": "; };
        if (n->prev != before) return fail(at() + "its previous link does not mirror the next link");
        if (!n->ball) return fail(at() + "node without a ball");
        if (n->ball->list != this) return fail(at() + "its list is another chain");
        const int i = n->ball->currentPositionInCurve;
        if (i < 0 || (count >= 0 && i >= count))
            return fail(at() + "index " + std::to_string(i) + " outside 0.." + std::to_string(count - 1));
        // Equal indices pass: 40 followed by 40 is in order, 40 followed by 39 is a fault. The
        // first ball is not compared, as the sentinel's marker is no ball of the chain.
        if (before != head && i < before->ball->currentPositionInCurve)
            return fail(at() + "index " + std::to_string(i) + " behind the ball before it at " +
                        std::to_string(before->ball->currentPositionInCurve));
    }
    if (tail != before) return fail("tail is not the last node");
    return true;
}
