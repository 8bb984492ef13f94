#pragma once
// One digit of a number display: a picture-less sprite holding a child sprite with the digit's
// picture (a frame of a loaded sheet). The child sits at (0, 0) with anchor (0, 0), so the digit's
// position is the bottom-left corner of its picture.
#include "engine/nodes/Sprite.h"

#include <string>

class KivNumberSingle : public engine::Sprite {
public:
    // digit 0..9; spacing in pixels (kept for the display, not used by the digit; default 21);
    // type picks the picture family: 1 "eglvlnum%d.png", 2 "jklbnum%d.png", 3 "gp%d.png", 4 "optnum%d.png".
    static KivNumberSingle* create(int digit, int spacing = 21, int type = 1);

    using engine::Sprite::init;
    virtual bool init(int digit, int spacing, int type);

    // Shows `value`; a value outside 0..9 or equal to the digit shown is ignored.
    void setNumber(int value);

    int getDigit() const { return digit; }
    int getSpacing() const { return spacing; }
    int getNumberType() const { return numberType; }
    engine::Sprite* getDigitPicture() const { return digitPicture; }

protected:
    // Frame name of `value` in this digit's picture family; empty when the family has none.
    virtual std::string frameNameFor(int value) const;

    int spacing = 21;
    int digit = -1;  // nothing shown yet
    engine::Sprite* digitPicture = nullptr;  // child, held by this node
    int numberType = 1;
};
