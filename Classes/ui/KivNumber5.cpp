/*
 * Swaps in another digit class through the createDigit() hook, so the type 1 given to init() is
 * not passed on to the digits.
 */
#include "Classes/ui/KivNumber5.h"

#include "Classes/ui/KivNumberSingle5.h"

KivNumber5* KivNumber5::create(int number, int spacing)
{
    auto* n = new KivNumber5;
    n->numberUpdateInterval = 2;
    return engine::autoreleased(n, n->init(number, spacing, 1));
}

KivNumberSingle* KivNumber5::createDigit(int digit) { return KivNumberSingle5::create(digit, spacing); }
