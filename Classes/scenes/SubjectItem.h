#pragma once
// One card of the theme selection: the theme's picture, or its lock picture while the player has
// not reached the theme. The bonus card (page 5) is only ever made once its levels are reached and
// is never locked.
#include "engine/nodes/Node.h"

class SubjectItem : public engine::Node {
public:
    static SubjectItem* create();
    // Builds card `theme` (1 to 4, or the bonus page 5) by the profile's highest selectable level.
    void initSubjectIdx(int theme);

    // Whether the card shows its lock (only after initSubjectIdx).
    bool isLocked() const { return locked_; }
    // Card `theme` is locked while "smallnum" has not reached the theme's levels.
    static bool lockedAt(int theme, int smallLevel);

private:
    bool locked_ = false;
};
