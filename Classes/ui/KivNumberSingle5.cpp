/*
 * Makes digits whose frame name depends on the value alone; the type 1 given to init plays no
 * part.
 */
#include "Classes/ui/KivNumberSingle5.h"

#include <cstdio>

KivNumberSingle5* KivNumberSingle5::create(int digit, int spacing)
{
    auto* n = new KivNumberSingle5;
    return engine::autoreleased(n, n->init(digit, spacing, 1));
}

std::string KivNumberSingle5::frameNameFor(int value) const
{
    char name[32];
    std::snprintf(name, sizeof name, "jkltarnum%d.png", value);
    return name;
}
