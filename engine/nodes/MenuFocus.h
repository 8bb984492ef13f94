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
//
// Where the focus starts: on the target marked as the screen's start (Node::setFocusStart), else on
// the one nearest the screen's centre. Once shown by a key, the ring stays shown while keys are
// used: when a press takes its target away, it moves to the target that took its place (a toggle's
// other state, same size at the same spot), or to the marked start of the screen now shown (a
// screen that marks none, as a level in play, shows the ring again at the next arrow).
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/resources/Texture2D.h"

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
    // focused target went away, the first move shows the focus on the screen's start target.
    // False when the stage has no target.
    bool move(Direction direction, Node* root, const TouchDispatcher& touches, const Rect& screen);
    // The focused target while it is still one (else the focus is dropped and null).
    Node* current(Node* root, const TouchDispatcher& touches, const Rect& screen);
    // Where pressing the focus taps, or nothing when there is no focus to press.
    std::optional<Vec2> pressPoint(Node* root, const TouchDispatcher& touches, const Rect& screen);
    // The ring goes while the pointer is used; the next move shows it again where it was.
    void hide() { shown_ = false; }
    bool isShown() const { return shown_ && focused_; }
    void clear();

    // The ring round the focused target, over everything else, kept wholly on `screen`.
    void draw(Renderer& renderer, Node* root, const TouchDispatcher& touches, const Rect& screen);
    // The ring's picture, drawn nine-sliced: its corners of `corner` pixels as they are, its edges
    // and middle stretched; the target's box lies `inset` pixels inside the picture's outer edge.
    // Null: plain rings of colour.
    void setRingPicture(Texture2D* picture, float corner, float inset);
    // Where the ring is drawn round a target's box: grown by the ring's inset, kept within `screen`.
    Rect ringRect(const Rect& box, const Rect& screen) const;

private:
    // The target that takes over when the focused one has gone; null when there is none.
    Node* successor(const std::vector<Node*>& all, Node* root) const;
    static Node* startTarget(const std::vector<Node*>& all, const Rect& screen);
    static Node* markedStart(const std::vector<Node*>& all);
    void drawPicture(Renderer& renderer, const Rect& ring) const;

    RefPtr<Node> focused_;
    Rect focusedBox_;  // the focused target's box on screen when last seen
    Rect screen_;
    bool shown_ = false;
    RefPtr<Texture2D> ring_;
    float ringCorner_ = 0, ringInset_ = 8;
};

} // namespace engine
