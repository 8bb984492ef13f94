#pragma once
// The level grid's number display: digits "jkltarnum%d.png", counting step 2.
#include "Classes/ui/KivNumber.h"

class KivNumber5 : public KivNumber {
public:
    // spacing: pixels from one digit's origin to the next (default 21).
    static KivNumber5* create(int number, int spacing = 21);

protected:
    KivNumberSingle* createDigit(int digit) override;
};
