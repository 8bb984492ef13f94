#pragma once
// One finger (or the mouse) on the screen. Locations are design units, origin bottom-left, y up.
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Touch : public Ref {
public:
    explicit Touch(int id, Vec2 location) : id_(id), location_(location), previous_(location), start_(location) {}
    int getID() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    void moveTo(Vec2 location)
    {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_;
    Vec2 location_, previous_, start_;
};

} // namespace engine
