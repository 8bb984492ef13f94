/*
 * Holds balls in a doubly linked chain behind a head node that carries no ball, so the first ball
 * sits at head->next and an emptied chain has tail equal to head. Building, inserting and
 * appending also point the ball's list back at this chain. Inserting and deleting leave length
 * alone; GetLength recounts and stores it.
 */
#include "Classes/DLinkList.h"
#include "Classes/Ball.h"

#include "engine/Log.h"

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
    auto* node = new (std::nothrow) MyNode;
    if (node) node->ball = b;
    return node;
}

bool DLinkList::init()
{
    head = newNode(nullptr);
    if (!head) {
        log("Fail to malloc the head node!");
        return false;
    }
    tail = head;
    // length is an input here: create(3) makes the head and three nodes, each with a new ball. A
    // failure part way returns false with the nodes made so far still linked, so the destructor
    // can free them.
    for (int i = 0; i < length; ++i) {
        MyNode* node = nullptr;
        for (int attempt = 0; !node && attempt < 100; ++attempt) {
            node = newNode(nullptr);
            if (!node) log("Fail to malloc a new  node!");
        }
        if (!node) return false;
        node->ball = Ball::create();
        node->ball->list = this;
        node->prev = tail;
        tail->next = node;
        tail = node;
    }
    return true;
}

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
    node->prev = head;
    node->next = head->next;
    if (head->next) head->next->prev = node;
    else tail = node;
    head->next = node;
    if (b) b->list = this;
    return true;
}

// Places the ball in front of node: with head, A, B, inserting X at B gives head, A, X, B. The
// tail never moves, since node stays behind X.
bool DLinkList::InsertNode(Ball* b, MyNode* node)
{
    if (!node || !head) return false;
    if (node != head->next && !node->prev) return false;
    MyNode* fresh = newNode(b);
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
    // The walk compares addresses before it unlinks, so null or a node of another chain changes
    // nothing.
    for (MyNode* p = head->next; p; p = p->next) {
        if (p != node) continue;
        p->prev->next = p->next;
        if (p->next) p->next->prev = p->prev;
        // Deleting the last node moves tail back, to the head if it was the only one.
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
    // A ball that is not in the chain gives null from GetNode, which matches no node.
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

void DLinkList::EmptyDLinkList()
{
    if (!head) return;
    MyNode* p = head->next;
    while (p) {
        // next is read before the delete frees p.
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
