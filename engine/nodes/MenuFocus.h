#pragma once
// Keyboard and gamepad navigation over whatever buttons the stage shows: a focus that the arrows
// move between the targets a tap could press now, drawn as a ring, and pressed by a tap at the
// target's centre, so a press does exactly what a tap there does.
//
// Targets are menu items with a callback (enabled, visible, their menu enabled and shown) and
// nodes marked focusable (Node::setFocusable), whose centre lies on screen. A target counts only
// when a tap at its centre would reach it: when the first menu that would claim that tap is its own
// (for a focusable node: when no menu would claim it), so the buttons under a dialog's touch
// blocker are passed by. A menu item scrolled out of a clipping list's window counts too while
// another entry of that list can be tapped; focusing it scrolls the list until it is in view.
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <optional>
#include <vector>

namespace engine {

class Node;
class Renderer;
class TouchDispatcher;

class MenuFocus {
public:
    enum class Direction { Left, Right, Up, Down };

    // The targets under `root` in drawing order; `screen` is the visible area in design units.
    static std::vector<Node*> targets(Node* root, const TouchDispatcher& touches, const Rect& screen);
    // A target's centre in design units (the middle of its content box on screen).
    static Vec2 centreOf(const Node* node);

    // Moves to the nearest target that way (nothing that way: stays). Without a focus, or when the
    // focused target went away, the first move shows the focus on the target nearest the screen's
    // centre. False when the stage has no target.
    bool move(Direction direction, Node* root, const TouchDispatcher& touches, const Rect& screen);
    // The focused target while it is still one (else the focus is dropped and null).
    Node* current(Node* root, const TouchDispatcher& touches, const Rect& screen);
    // Where pressing the focus taps, or nothing when there is no focus to press.
    std::optional<Vec2> pressPoint(Node* root, const TouchDispatcher& touches, const Rect& screen);
    // The ring goes while the pointer is used; the next move shows it again where it was.
    void hide() { shown_ = false; }
    bool isShown() const { return shown_ && focused_; }
    void clear();

    // The ring round the focused target, over everything else.
    void draw(Renderer& renderer, Node* root, const TouchDispatcher& touches, const Rect& screen);

private:
    RefPtr<Node> focused_;
    bool shown_ = false;
};

} // namespace engine
