#include "engine/nodes/MenuFocus.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/ScrollView.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// The content box of a node on screen (its axis-aligned bounds in design units).
Rect screenBox(const Node* node)
{
    const AffineTransform t = node->nodeToWorldTransform();
    const Size s = node->getContentSize();
    const Vec2 corners[4] = {t.apply(Vec2(0, 0)), t.apply(Vec2(s.width, 0)), t.apply(Vec2(s.width, s.height)),
                             t.apply(Vec2(0, s.height))};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

bool shownOnStage(const Node* node, Vec2 point)
{
    if (!node->isRunning()) return false;
    for (const Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        auto* view = dynamic_cast<const ScrollView*>(n);
        if (view && view->isClippingToBounds() && !view->containsWorldPoint(point)) return false;
    }
    return true;
}

// The menu item a tap at `point` would press: the first menu, in touch order, that would claim it.
MenuItem* itemTappedAt(const std::vector<TouchDelegate*>& order, Vec2 point)
{
    for (TouchDelegate* d : order)
        if (auto* menu = dynamic_cast<Menu*>(d))
            if (MenuItem* item = menu->itemClaimedAt(point)) return item;
    return nullptr;
}

// The innermost clipping scroll view a node lies in, or null.
ScrollView* clippingViewOf(const Node* node)
{
    for (Node* n = node->getParent(); n; n = n->getParent())
        if (auto* view = dynamic_cast<ScrollView*>(n); view && view->isClippingToBounds()) return view;
    return nullptr;
}

bool isInside(const Node* node, const Node* ancestor)
{
    for (const Node* n = node; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

// An item scrolled out of its list's window, shown and enabled otherwise (its menu too).
bool shownButScrolledOut(MenuItem* item)
{
    if (!item->isRunning() || !item->isEnabled()) return false;
    for (const Node* n = item; n; n = n->getParent())
        if (!n->isVisible()) return false;
    auto* menu = dynamic_cast<Menu*>(item->getParent());
    return menu && menu->isEnabled();
}

// Moves the list under the item until the item lies wholly in the list's window (as far as the
// list lets itself be moved).
void scrollIntoView(Node* node)
{
    ScrollView* view = clippingViewOf(node);
    if (!view) return;
    const Rect box = screenBox(node);
    const Vec2 a = view->convertToNodeSpace(Vec2(box.minX(), box.minY()));
    const Vec2 b = view->convertToNodeSpace(Vec2(box.maxX(), box.maxY()));
    const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    const Size s = view->getViewSize();
    Vec2 d(0, 0);
    if (x1 > s.width) d.x = s.width - x1;
    else if (x0 < 0) d.x = -x0;
    if (y1 > s.height) d.y = s.height - y1;
    else if (y0 < 0) d.y = -y0;
    if (d.x != 0 || d.y != 0) view->setContentOffset(view->getContentOffset() + d, false);
}

struct Candidate {
    Node* node;
    ScrollView* scrolledOutOf;  // set for an item waiting out of its list's window
};

void collect(Node* node, const std::vector<TouchDelegate*>& order, const Rect& screen, std::vector<Candidate>& out)
{
    if (!node->isVisible()) return;
    auto* item = dynamic_cast<MenuItem*>(node);
    if ((item && item->hasCallback()) || (!item && node->isFocusable())) {
        const Vec2 centre = MenuFocus::centreOf(node);
        ScrollView* view = item ? clippingViewOf(node) : nullptr;
        if (view && !view->containsWorldPoint(centre)) {
            if (shownButScrolledOut(item)) out.push_back({node, view});
        } else if (screen.containsPoint(centre) && shownOnStage(node, centre)) {
            MenuItem* tapped = itemTappedAt(order, centre);
            if (item ? tapped == item : tapped == nullptr) out.push_back({node, nullptr});
        }
    }
    for (Node* child : node->getChildren()) collect(child, order, screen, out);
}

float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

} // namespace

Vec2 MenuFocus::centreOf(const Node* node)
{
    const Rect box = screenBox(node);
    return Vec2(box.midX(), box.midY());
}

std::vector<Node*> MenuFocus::targets(Node* root, const TouchDispatcher& touches, const Rect& screen)
{
    std::vector<Candidate> found;
    if (root) collect(root, touches.targetedDelegates(), screen, found);
    // A scrolled-out entry counts when an entry of its list can be tapped now: then the list is
    // not under a blocker, and scrolling brings this one under a finger too.
    auto listReachable = [&](ScrollView* view) {
        for (const Candidate& c : found)
            if (!c.scrolledOutOf && isInside(c.node, view)) return true;
        return false;
    };
    std::vector<Node*> out;
    for (const Candidate& c : found)
        if (!c.scrolledOutOf || listReachable(c.scrolledOutOf)) out.push_back(c.node);
    return out;
}

Node* MenuFocus::markedStart(const std::vector<Node*>& all)
{
    for (Node* n : all)
        if (n->isFocusStart()) return n;
    return nullptr;
}

Node* MenuFocus::startTarget(const std::vector<Node*>& all, const Rect& screen)
{
    if (all.empty()) return nullptr;
    if (Node* marked = markedStart(all)) return marked;
    const Vec2 middle(screen.midX(), screen.midY());
    return *std::min_element(all.begin(), all.end(), [&](Node* a, Node* b) {
        return distance(centreOf(a), middle) < distance(centreOf(b), middle);
    });
}

Node* MenuFocus::successor(const std::vector<Node*>& all, Node* root) const
{
    if (!focused_ || !root) return nullptr;
    if (isInside(focused_.get(), root)) {
        // Still on this screen, only no longer a target: a toggle shows its other state in its place.
        const Vec2 was(focusedBox_.midX(), focusedBox_.midY());
        for (Node* n : all) {
            const Rect box = screenBox(n);
            if (distance(centreOf(n), was) < 2 && std::fabs(box.size.width - focusedBox_.size.width) < 2 &&
                std::fabs(box.size.height - focusedBox_.size.height) < 2)
                return n;
        }
    }
    // Only a screen that names its start takes the ring up by itself: a level in play, whose one
    // target is its pause button, does not.
    return markedStart(all);
}

Node* MenuFocus::current(Node* root, const TouchDispatcher& touches, const Rect& screen)
{
    if (!focused_) return nullptr;
    screen_ = screen;
    const std::vector<Node*> all = targets(root, touches, screen);
    if (std::find(all.begin(), all.end(), focused_.get()) == all.end()) {
        // A ring shown by the keys follows a press that took its target away.
        Node* next = shown_ ? successor(all, root) : nullptr;
        if (!next) {
            clear();
            return nullptr;
        }
        focused_ = next;
        scrollIntoView(next);
    }
    focusedBox_ = screenBox(focused_.get());
    return focused_.get();
}

bool MenuFocus::move(Direction direction, Node* root, const TouchDispatcher& touches, const Rect& screen)
{
    screen_ = screen;
    if (shown_) current(root, touches, screen);
    const std::vector<Node*> all = targets(root, touches, screen);
    if (all.empty()) {
        clear();
        return false;
    }
    const bool had = focused_ && std::find(all.begin(), all.end(), focused_.get()) != all.end();
    if (!had || !shown_) {
        // The first press shows where the focus is (or starts it) without moving it.
        if (!had) focused_ = startTarget(all, screen);
        shown_ = true;
        scrollIntoView(focused_.get());
        focusedBox_ = screenBox(focused_.get());
        return true;
    }
    const Vec2 way = direction == Direction::Left    ? Vec2(-1, 0)
                     : direction == Direction::Right ? Vec2(1, 0)
                     : direction == Direction::Up    ? Vec2(0, 1)
                                                     : Vec2(0, -1);
    const Vec2 from = centreOf(focused_.get());
    Node* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Node* n : all) {
        if (n == focused_.get()) continue;
        const Vec2 v = centreOf(n) - from;
        const float along = v.x * way.x + v.y * way.y;
        if (along < 1) continue;
        // Straight ahead beats nearer but far off to the side.
        const float score = along + 2 * std::fabs(v.x * way.y - v.y * way.x);
        if (score < bestScore) bestScore = score, best = n;
    }
    if (best) focused_ = best;
    scrollIntoView(focused_.get());
    focusedBox_ = screenBox(focused_.get());
    return true;
}

std::optional<Vec2> MenuFocus::pressPoint(Node* root, const TouchDispatcher& touches, const Rect& screen)
{
    if (!shown_) return std::nullopt;
    Node* node = current(root, touches, screen);
    if (!node) return std::nullopt;
    return centreOf(node);
}

void MenuFocus::clear()
{
    focused_ = nullptr;
    shown_ = false;
}

void MenuFocus::setRingPicture(Texture2D* picture, float corner, float inset)
{
    ring_ = picture;
    ringCorner_ = std::max(0.0f, corner);
    ringInset_ = std::max(0.0f, inset);
}

Rect MenuFocus::ringRect(const Rect& box, const Rect& screen) const
{
    const float g = ring_ ? ringInset_ : 8;
    // A target at the edge of the screen keeps its whole ring in sight, pressed against the edge.
    const float x0 = std::max(box.minX() - g, screen.minX()), x1 = std::min(box.maxX() + g, screen.maxX());
    const float y0 = std::max(box.minY() - g, screen.minY()), y1 = std::min(box.maxY() + g, screen.maxY());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

void MenuFocus::drawPicture(Renderer& renderer, const Rect& ring) const
{
    const float tw = float(ring_->pixelsWide()), th = float(ring_->pixelsHigh());
    // Corners shrink together when the ring is smaller than two of them.
    const float c = std::min({ringCorner_, ring.size.width / 2, ring.size.height / 2});
    const float cu = ringCorner_ / tw, cv = ringCorner_ / th;
    // Columns and rows on screen (x left to right, y bottom to top) and in the picture (u left to
    // right, v top to bottom).
    const float xs[4] = {ring.minX(), ring.minX() + c, ring.maxX() - c, ring.maxX()};
    const float ys[4] = {ring.minY(), ring.minY() + c, ring.maxY() - c, ring.maxY()};
    const float us[4] = {0, cu, 1 - cu, 1};
    const float vs[4] = {1, 1 - cv, cv, 0};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            QuadCommand q;
            q.texture = ring_.get();
            q.local = Rect(xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]);
            q.uv[0] = Vec2(us[col], vs[row]);
            q.uv[1] = Vec2(us[col + 1], vs[row]);
            q.uv[2] = Vec2(us[col + 1], vs[row + 1]);
            q.uv[3] = Vec2(us[col], vs[row + 1]);
            q.color = Color4B(255, 255, 255, 255);
            q.blend = BlendFunc::alpha();
            renderer.drawQuad(q);
        }
}

void MenuFocus::draw(Renderer& renderer, Node* root, const TouchDispatcher& touches, const Rect& screen)
{
    if (!shown_) return;
    Node* node = current(root, touches, screen);
    if (!node) return;
    const Rect outer = ringRect(screenBox(node), screen);
    if (ring_) {
        drawPicture(renderer, outer);
        return;
    }
    // A light ring with a dark edge inside, so it reads on bright and dark buttons alike.
    auto ring = [&](float shrink, float width, Color4B colour) {
        const float x0 = outer.minX() + shrink, y0 = outer.minY() + shrink, x1 = outer.maxX() - shrink, y1 = outer.maxY() - shrink;
        const Rect sides[4] = {Rect(x0, y0, x1 - x0, width), Rect(x0, y1 - width, x1 - x0, width),
                               Rect(x0, y0 + width, width, y1 - y0 - 2 * width),
                               Rect(x1 - width, y0 + width, width, y1 - y0 - 2 * width)};
        for (const Rect& side : sides) {
            QuadCommand q;
            q.local = side;
            q.color = colour;
            renderer.drawQuad(q);
        }
    };
    ring(0, 5, Color4B(255, 226, 90, 240));
    ring(5, 2, Color4B(40, 20, 0, 160));
}

} // namespace engine
