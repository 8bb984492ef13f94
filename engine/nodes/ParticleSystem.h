#pragma once
// Point-particle emitters, loaded from the common property-list particle format or configured in code.
//
// Gravity mode moves particles by speed, gravity and radial/tangential acceleration (units per second
// and per second squared); radius mode spins them about the emitter. Colours are 0..1, sizes in design
// units, angles in degrees counter-clockwise, spins in clockwise degrees, times in seconds. duration
// -1 emits forever. The system is active while it emits; it is finished once it stopped and its last
// particle died, and then removes itself from its parent when autoRemoveOnFinish is set.
// Particles use their own random generator so that effects never disturb the game's random stream.
#include "engine/nodes/Node.h"
#include "engine/resources/Texture2D.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class PListValue;

class ParticleSystem : public Node {
public:
    enum class Mode { Gravity = 0, Radius = 1 };
    // Free: particles stay where they were born in the world; Relative: they follow the emitter's
    // parent; Grouped: they move with the emitter itself.
    enum class PositionType { Free = 0, Relative = 1, Grouped = 2 };
    static constexpr float kDurationInfinity = -1;
    static constexpr float kStartSizeEqualToEndSize = -1;
    static constexpr float kStartRadiusEqualToEndRadius = -1;
    // The game's own files ask for at most 70; a file asking for many more would slow every frame.
    static constexpr int kMaxParticles = 2000;

    // From a particle file (resolved through FileUtils); a missing or malformed file logs one line and
    // gives null. A value that is not finite or out of its range (colours 0..1, variances -1..1,
    // enums, blend factors, other magnitudes up to 1e6) logs one line and takes its default.
    // Each file is read and checked once (a shot makes a system from the same file every time);
    // later systems start from the kept description. A file that could not be used is remembered
    // too: asking for it again gives nullptr at once, without reading or logging it again.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithTotalParticles(int count);
    // Forgets every kept file description and failure, so files are read again (a file rewritten
    // on disk).
    static void purgeCachedFiles();
    ~ParticleSystem() override;

    struct Description;
    // Reads a particle dictionary, checking every value as create() does; false, with a log line,
    // when it has no usable particle count.
    static bool readDescription(const PListValue& dict, const std::string& plistFile, Description& out);
    bool initWithTotalParticles(int count);
    bool initWithDictionary(const PListValue& dict, const std::string& plistFile);
    bool initWithDescription(const Description& d, const std::string& plistFile);

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& world) override;

    void stopSystem();   // stops emitting; living particles run out
    void resetSystem();  // kills every particle and emits again from the start
    bool isActive() const { return active_; }
    // Particles vary by a generator of the system's own, seeded from a process-wide counter; a given
    // seed makes them repeat whatever ran before (for a game that waits for the particles to die).
    void setRandomSeed(uint64_t seed) { rng_ = seed ? seed : 1; }
    bool isFinished() const { return !active_ && count_ == 0; }
    int getParticleCount() const { return count_; }
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }
    void setBlendFunc(const BlendFunc& b) { blend_ = b; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    void setBlendAdditive(bool additive) { blend_ = additive ? BlendFunc::additive() : BlendFunc::alpha(); }
    void setPositionType(PositionType t) { positionType_ = t; }
    PositionType getPositionType() const { return positionType_; }

    // Configuration, public for code-built effects.
    struct Config {
        Mode mode = Mode::Gravity;
        float duration = kDurationInfinity;
        float emissionRate = 0;  // particles per second; 0 = totalParticles / life
        float life = 1, lifeVar = 0;
        float angle = 90, angleVar = 0;
        Vec2 sourcePosition, posVar;
        float startSize = 10, startSizeVar = 0, endSize = kStartSizeEqualToEndSize, endSizeVar = 0;
        float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
        Color4F startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};
        // gravity mode
        Vec2 gravity;
        float speed = 0, speedVar = 0;
        float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
        bool rotationIsDir = false;
        // radius mode
        float startRadius = 0, startRadiusVar = 0, endRadius = kStartRadiusEqualToEndRadius, endRadiusVar = 0;
        float rotatePerSecond = 0, rotatePerSecondVar = 0;
    };
    // A particle file read and checked: what every system made from it starts with.
    struct Description {
        int totalParticles = 0;
        Config config;
        BlendFunc blend = BlendFunc::alpha();
        PositionType positionType = PositionType::Free;
        std::string texturePath;  // as given to the texture cache; empty: the file names none
    };

    Config& config() { return config_; }
    const Config& config() const { return config_; }
    int getTotalParticles() const { return int(particles_.size()); }
    float getElapsed() const { return elapsed_; }

private:
    struct Particle {
        Vec2 pos, startPos;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        // gravity mode
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        // radius mode
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };
    void addParticle();
    void initParticle(Particle& p);
    float random11();  // uniform in [-1, 1]
    float vary(float base, float variance);  // base + variance * random11()

    std::vector<Particle> particles_;
    int count_ = 0;
    Config config_;
    float emitCounter_ = 0;
    float elapsed_ = 0;
    bool active_ = true;
    bool autoRemove_ = false;
    PositionType positionType_ = PositionType::Free;
    Texture2D* texture_ = nullptr;
    BlendFunc blend_ = BlendFunc::alpha();
    uint64_t rng_;
};

// The ready-made sun: a warm additive glow rising about its emitter.
class ParticleSun {
public:
    static ParticleSystem* create();
};

} // namespace engine
