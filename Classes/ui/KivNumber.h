#pragma once
// A number shown as digit sprites laid out left to right at a fixed spacing, most significant digit
// first. The display's position is the bottom-left corner of its first digit. It can also count up
// to a new value, one step per 1/60 s tick.
#include "engine/base/Array.h"
#include "engine/nodes/Node.h"

#include <vector>

class KivNumberSingle;

class KivNumber : public engine::Node {
public:
    // spacing: pixels from one digit's origin to the next (default 21); type: digit pictures
    // 1 "eglvlnum%d.png", 2 "jklbnum%d.png", 3 "gp%d.png", 4 "optnum%d.png" (the menus' own). A negative
    // number shows no digits.
    static KivNumber* create(int number, int spacing = 21, int type = 1);

    using engine::Node::init;
    virtual bool init(int number, int spacing, int type);

    // Shows `number` at once; also ends a running count on its next tick.
    void setNumber(int number);
    // Counts from the value shown up to `number` by the counting step every 1/60 s, never past it;
    // a target below the value shown is shown at once on the first tick.
    void setNumberWithAnimation(int number);
    // Amount added per tick while counting (default 1); a step below 1 is refused.
    void setNumberUpdateInterval(int step);
    // The value last set, or the target of a running count.
    int getCurrentNumber() const { return currentNumber; }

    // Decimal digits of `number`, most significant first: {0} for 0, empty for a negative number.
    static std::vector<int> getIntArray(int number);

    int getDisplayedNumber() const { return displayedNumber; }
    int getDigitCount() const { return digitCount; }
    int getSpacing() const { return spacing; }
    int getNumberType() const { return numberType; }
    int getNumberUpdateInterval() const { return numberUpdateInterval; }
    // Digit sprite i (0 = most significant), null outside 0..getDigitCount()-1.
    KivNumberSingle* digitAt(int i) const;
    bool isCounting() const;

protected:
    // Makes the digit sprite of this display's picture family.
    virtual KivNumberSingle* createDigit(int digit);
    void numberAnimationUpdate(float dt);

    engine::RefPtr<engine::Array<KivNumberSingle>> digitSprites;
    int spacing = 21;
    int digitCount = 0;
    int displayedNumber = 0;
    int currentNumber = 0;
    int numberType = 1;
    int numberUpdateInterval = 1;
};
