#pragma once
// One chain of balls on a path: a doubly linked list behind a sentinel, rearmost ball first. The
// sentinel's ball slot holds the chain's end marker. Nodes are owned by the list, balls are not.
#include "engine/base/Array.h"
#include "engine/base/Ref.h"

#include <string>

class Ball;
class CurvePoint;

struct MyNode {
    Ball* ball = nullptr;
    MyNode* prev = nullptr;
    MyNode* next = nullptr;
};

class DLinkList : public engine::Ref {
public:
    // A chain filled with n new random balls; null when the sentinel cannot be made.
    static DLinkList* create(int n);
    explicit DLinkList(int n);
    ~DLinkList() override;
    bool init();

    int GetLength();
    MyNode* GetNode(Ball* b) const;
    bool InsertNode(Ball* b);                // as the new rearmost ball
    bool InsertNode(Ball* b, MyNode* node);  // directly before node
    bool AppendNode(Ball* b);                // as the new front ball
    void DeleteNode(MyNode* node);
    void DeleteNode(Ball* b);
    int indexOfObject(Ball* b) const;
    void EmptyDLinkList();
    void DestroyDLinkList();
    void PrintLink() const;

    // Debug check, cheap enough for every tick: links mirror each other and end at tail, every
    // ball's list is this chain, indices lie on the path (0 .. count - 1) in rear-to-front order,
    // and the marker, if any, is a LastBall of this chain. On a fault returns false and, when
    // fault is given, says what is wrong.
    bool checkInvariants(std::string* fault = nullptr) const;

    bool isEmpty() const { return head == nullptr || head->next == nullptr; }
    Ball* firstBall() const { return isEmpty() ? nullptr : head->next->ball; }
    Ball* lastBall() const { return isEmpty() ? nullptr : tail->ball; }

    int length = 0;
    MyNode* head = nullptr;
    MyNode* tail = nullptr;
    engine::Array<CurvePoint>* path = nullptr;

private:
    MyNode* newNode(Ball* b);
};
