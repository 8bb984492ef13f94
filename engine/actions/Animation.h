#pragma once
// Frame animation data: sprite frames shown one after another, each for delayPerUnit seconds, the
// whole list played `loops` times. Plain data; the action that plays it on a sprite reads it.
// AnimationCache keeps animations by name.
#include "engine/base/Array.h"
#include "engine/base/Ref.h"
#include "engine/resources/SpriteFrame.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class Animation : public Ref {
public:
    // Empty animation: no frames, delay 0 s, 1 loop.
    static Animation* create();
    // delayPerUnit: seconds per frame (negative becomes 0). loops: passes over the list, at least 1
    // (0 becomes 1). Null frames in the list are skipped.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);
    static Animation* createWithSpriteFrames(const Array<SpriteFrame>* frames, float delayPerUnit, unsigned loops = 1);
    ~Animation() override;

    // Appends a frame (null is ignored).
    void addSpriteFrame(SpriteFrame* frame);
    // Appends the whole picture of a file as one frame; false (logged by the texture cache) when the
    // file cannot be loaded.
    bool addSpriteFrameWithFileName(const std::string& file);
    // Appends a frame of the sprite-frame cache; false (logged by the cache) when it has no such frame.
    bool addSpriteFrameWithFrameName(const std::string& frameName);

    const std::vector<SpriteFrame*>& frames() const { return frames_; }
    std::size_t frameCount() const { return frames_.size(); }
    float delayPerUnit() const { return delay_; }
    void setDelayPerUnit(float seconds) { delay_ = seconds > 0 ? seconds : 0; }
    unsigned loops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops > 0 ? loops : 1; }
    // Seconds for one pass over the frames.
    float duration() const { return delay_ * float(frames_.size()); }
    // Seconds for all loops.
    float totalDuration() const { return duration() * float(loops_); }
    // Whether the sprite gets its previous picture back when the animation ends (default false).
    bool restoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }

private:
    Animation() = default;
    std::vector<SpriteFrame*> frames_; // each retained
    float delay_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

class AnimationCache {
public:
    static AnimationCache* getInstance();
    static void destroyInstance();

    // Adds or replaces (held by the cache).
    void addAnimation(Animation* animation, const std::string& name);
    // Null, with one log line naming it, when there is no such animation.
    Animation* animationByName(const std::string& name) const;
    void removeAnimationByName(const std::string& name);
    void removeAllAnimations();
    std::size_t count() const { return animations_.size(); }

private:
    AnimationCache() = default;
    ~AnimationCache();
    std::map<std::string, Animation*> animations_; // each retained
};

} // namespace engine
