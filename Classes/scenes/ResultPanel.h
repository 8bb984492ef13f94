#pragma once
// What the won and the failed screen share: the darkened page with the result panel and its title,
// the level number, the score counting up from half its value, and the level's best score, which
// the score given is first recorded against.
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"

class KivNumber;

struct ResultNumbers {
    KivNumber* level = nullptr;
    KivNumber* score = nullptr;
    KivNumber* best = nullptr;
};

// Adds the panel to `layer` under the title picture (a sprite-frame name) and records `score` as the
// best score of `level` when it beats it.
ResultNumbers addResultPanel(engine::Layer* layer, const char* title, int level, int score);

// The left button of the result screens: Menu, or Edit (back to the editor, on the level just
// played) when the level in play was started by the editor's Try it. Null when it cannot be made.
engine::Menu* menuOrEditButton(engine::Vec2 at, float fadeSeconds, engine::MenuItem::Callback menu);
