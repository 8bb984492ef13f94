/*
 * Keeps a row of digit sprites in step with a number and can count up to a target on a scheduled
 * tick. Both a direct change and each counting step go through setNumber(). displayedNumber is
 * what the sprites show and currentNumber the target; they differ only while a count is pending,
 * and once they agree the tick unschedules itself.
 */
#include "Classes/ui/KivNumber.h"

#include "Classes/ui/KivNumberSingle.h"
#include "engine/base/Log.h"

namespace {
constexpr float kCountTick = 1.0f / 60;  // seconds
}

KivNumber* KivNumber::create(int number, int spacing, int type)
{
    auto* n = new KivNumber;
    return engine::autoreleased(n, n->init(number, spacing, type));
}

bool KivNumber::init(int number, int spacing_, int type)
{
    if (!engine::Node::init()) return false;
    spacing = spacing_;
    numberType = type;
    digitSprites = engine::Array<KivNumberSingle>::create();
    setNumber(number);
    return true;
}

std::vector<int> KivNumber::getIntArray(int number)
{
    std::vector<int> digits;
    if (number < 0) return digits;
    // A do loop, so that 0 still yields one digit; 305 gives 5, then 0, then 3, each put in front.
    do {
        digits.insert(digits.begin(), number % 10);
        number /= 10;
    } while (number > 0);
    return digits;
}

KivNumberSingle* KivNumber::createDigit(int digit) { return KivNumberSingle::create(digit, spacing, numberType); }

KivNumberSingle* KivNumber::digitAt(int i) const
{
    return i < 0 ? nullptr : digitSprites->objectAtIndex(std::size_t(i));
}

void KivNumber::setNumber(int number)
{
    // Making both values equal is what ends a running count: its next tick finds nothing to do and
    // unschedules.
    currentNumber = displayedNumber = number;
    const std::vector<int> digits = getIntArray(number);
    const int n = int(digits.size());
    // Existing digit sprites are reused; only a change in the number of digits adds or removes some.
    for (int i = digitCount; i < n; ++i) {
        KivNumberSingle* d = createDigit(digits[std::size_t(i)]);
        if (!d) continue;
        d->setAnchorPoint(engine::Vec2(0, 0));
        d->setPosition(float(i * spacing), 0);
        addChild(d);
        digitSprites->insertObject(d, std::size_t(i));
    }
    while (digitCount > n) {
        KivNumberSingle* last = digitSprites->lastObject();
        if (last) removeChild(last, true);
        digitSprites->removeLastObject();
        --digitCount;
    }
    digitCount = int(digitSprites->count());
    // Going from 99 to 100 adds one sprite at index 2, and this pass then sets all three to 1, 0,
    // 0.
    for (int j = 0; j < digitCount && j < n; ++j) digitAt(j)->setNumber(digits[std::size_t(j)]);
}

void KivNumber::setNumberUpdateInterval(int step)
{
    if (step < 1) {
        engine::log("KivNumber: counting step %d refused, keeping %d", step, numberUpdateInterval);
        return;
    }
    numberUpdateInterval = step;
}

void KivNumber::setNumberWithAnimation(int number)
{
    currentNumber = number;
    schedule(&KivNumber::numberAnimationUpdate, kCountTick);
}

bool KivNumber::isCounting() const { return isScheduled(&KivNumber::numberAnimationUpdate); }

void KivNumber::numberAnimationUpdate(float /*dt*/)
{
    // Saved because setNumber() overwrites currentNumber with the intermediate value; without
    // restoring it the count would end after one step.
    const int target = currentNumber;
    if (displayedNumber < target) {
        // The last step lands on the target instead of passing it, so the count never shows more.
        const long long next = static_cast<long long>(displayedNumber) + numberUpdateInterval;
        // With step 2, going from 8 to 9 computes 10 and shows 9; the 64-bit sum cannot overflow
        // near the int limit.
        setNumber(next < target ? int(next) : target);
        currentNumber = target;
        if (displayedNumber < target) return;
    } else if (displayedNumber > target) {
        setNumber(target);
    }
    unschedule(&KivNumber::numberAnimationUpdate);
}
