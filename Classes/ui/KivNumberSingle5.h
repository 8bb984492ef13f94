#pragma once
// The digit of the level grid's numbers: pictures "jkltarnum%d.png".
#include "Classes/ui/KivNumberSingle.h"

class KivNumberSingle5 : public KivNumberSingle {
public:
    // digit 0..9; spacing in pixels (default 21, not used by the digit).
    static KivNumberSingle5* create(int digit, int spacing = 21);

protected:
    std::string frameNameFor(int value) const override;
};
