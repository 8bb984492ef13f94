/*
 * Emits, moves and draws short-lived textured squares from a fixed pool of particles. A particle
 * file is checked once into a Description kept by resolved path, and each system copies its
 * settings from there; effects built in code fill the Config directly. On each tick update() first
 * emits, then steps the living particles, then may remove the node, while draw() only reads the
 * result. The first count_ slots of particles_ are the living ones, and both loops rely on that.
 * The settings are read at birth and most become rates per second stored in the particle, so
 * changing those affects only later particles.
 */
#include "engine/nodes/ParticleSystem.h"
#include "engine/resources/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/resources/PList.h"
#include "engine/render/Renderer.h"
#include "engine/resources/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace engine {

namespace {
// Shared by all systems. Each init adds the same odd constant, so the value repeats only after
// 2^64 inits and systems created one after another start from different states.
uint64_t g_seedCounter = 0x9E3779B97F4A7C15ull;

// Largest magnitude accepted for positions, speeds, accelerations, angles, sizes and times: far
// beyond any real effect, small enough that the arithmetic of a particle's life stays finite.
constexpr double kMaxMagnitude = 1e6;

// The numbers of one particle file, each checked against the range the emitter can use. A value
// that is not finite or lies outside its range is logged and replaced by the default, so no later
// cast or division ever meets it.
class Fields {
public:
    Fields(const PListValue& d, const std::string& file) : d_(d), file_(file) {}

    // A missing key gives the fallback without a log line, and the fallback itself is never
    // checked against the range. Callers use this: maxParticles falls back to 0 although its range
    // starts at 1, so 0 means there was no usable value.
    double get(const std::string& key, double fallback, double lo, double hi) const
    {
        const PListValue* v = d_.find(key);
        if (!v) return fallback;
        const double x = v->asNumber(fallback);
        if (std::isfinite(x) && x >= lo && x <= hi) return x;
        log("ParticleSystem: %s: \"%s\" is %g, outside %g to %g; using %g", file_.c_str(), key.c_str(), x, lo, hi,
            fallback);
        return fallback;
    }
    float num(const std::string& key, double fallback = 0) const
    {
        return float(get(key, fallback, -kMaxMagnitude, kMaxMagnitude));
    }
    Vec2 vec(const std::string& key) const { return Vec2(num(key + "x"), num(key + "y")); }
    // Components 0..1; variances -1..1.
    Color4F color(const std::string& prefix, const Color4F& fallback, bool variance) const
    {
        const double lo = variance ? -1 : 0;
        return Color4F(float(get(prefix + "Red", fallback.r, lo, 1)), float(get(prefix + "Green", fallback.g, lo, 1)),
                       float(get(prefix + "Blue", fallback.b, lo, 1)), float(get(prefix + "Alpha", fallback.a, lo, 1)));
    }
    // One of the blend factors the renderers know.
    uint32_t blendFactor(const std::string& key, uint32_t fallback) const
    {
        // The accepted factors form two runs, ZERO to ONE and SRC_COLOR to ONE_MINUS_DST_COLOR, so
        // the range check alone would let the numbers between them through. Comparing the cast
        // value with the original also refuses fractions: 0.5 becomes 0, which differs.
        const double x = get(key, fallback, BlendFunc::ZERO, BlendFunc::ONE_MINUS_DST_COLOR);
        const uint32_t f = uint32_t(x);
        if (double(f) == x && (f <= BlendFunc::ONE || f >= BlendFunc::SRC_COLOR)) return f;
        log("ParticleSystem: %s: \"%s\" is %g, not a blend factor; using %u", file_.c_str(), key.c_str(), x,
            unsigned(fallback));
        return fallback;
    }

private:
    // Both members are references, so the dictionary and the file name must outlive this object;
    // readDescription() keeps it as a local for that reason.
    const PListValue& d_;
    const std::string& file_;
};

// NaN counts as 0: colours reach integer casts when drawn.
float clamp01(float v) { return v >= 0 ? (v <= 1 ? v : 1) : 0; }
} // namespace

namespace {
// Kept file descriptions by resolved path.
std::unordered_map<std::string, ParticleSystem::Description>& describedFiles()
{
    static std::unordered_map<std::string, ParticleSystem::Description> files;
    return files;
}

// Files that could not be used, by resolved path: a burst asked for on every shot reads and reports
// a bad file once, not once a shot.
std::unordered_set<std::string>& failedFiles()
{
    static std::unordered_set<std::string> files;
    return files;
}
} // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile)
{
    // The resolved path is the key, so different names that lead to the same file share one
    // description or one remembered failure.
    const std::string key = FileUtils::getInstance()->fullPathForFilename(plistFile);
    auto& files = describedFiles();
    auto it = files.find(key);
    if (it == files.end()) {
        if (failedFiles().count(key)) return nullptr;
        std::optional<PListValue> dict = PList::loadFile(plistFile, FileKind::Particles);
        Description d;
        if (!dict || !dict->isDict() || !readDescription(*dict, plistFile, d)) {
            // Only this case needs a line here, because readDescription() logs its own failure.
            if (dict && !dict->isDict()) log("ParticleSystem: %s is not a particle dictionary", plistFile.c_str());
            failedFiles().insert(key);
            return nullptr;
        }
        it = files.emplace(key, std::move(d)).first;
    }
    auto* p = new ParticleSystem;
    return autoreleased(p, p->initWithDescription(it->second, plistFile));
}

// Systems already made are not affected, since they hold their own copies of the settings.
void ParticleSystem::purgeCachedFiles()
{
    describedFiles().clear();
    failedFiles().clear();
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int count)
{
    auto* p = new ParticleSystem;
    return autoreleased(p, p->initWithTotalParticles(count));
}

ParticleSystem::~ParticleSystem()
{
    if (texture_) texture_->release();
}

bool ParticleSystem::initWithTotalParticles(int count)
{
    if (count <= 0 || count > kMaxParticles) {
        log("ParticleSystem: bad particle count %d", count);
        return false;
    }
    // The pool gets its full size here and does not grow while particles run; living and dying
    // only move count_.
    particles_.assign(std::size_t(count), Particle());
    count_ = 0;
    rng_ = (g_seedCounter += 0x9E3779B97F4A7C15ull);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    scheduleUpdate();
    return true;
}

bool ParticleSystem::initWithDictionary(const PListValue& dict, const std::string& plistFile)
{
    Description d;
    return readDescription(dict, plistFile, d) && initWithDescription(d, plistFile);
}

bool ParticleSystem::readDescription(const PListValue& d, const std::string& plistFile, Description& out)
{
    const Fields f(d, plistFile);
    // The cast drops a fraction, so 70.9 gives 70. A count of 5000 is logged by get() and comes
    // back as 0, which fails the test below.
    out.totalParticles = int(f.get("maxParticles", 0, 1, kMaxParticles));
    if (out.totalParticles <= 0) {
        log("ParticleSystem: %s has no usable maxParticles", plistFile.c_str());
        return false;
    }
    Config& c = out.config;
    c.angle = f.num("angle");
    c.angleVar = f.num("angleVariance");
    c.duration = f.num("duration", kDurationInfinity);
    out.blend.src = f.blendFactor("blendFuncSource", BlendFunc::SRC_ALPHA);
    out.blend.dst = f.blendFactor("blendFuncDestination", BlendFunc::ONE_MINUS_SRC_ALPHA);
    c.startColor = f.color("startColor", Color4F(1, 1, 1, 1), false);
    c.startColorVar = f.color("startColorVariance", Color4F(0, 0, 0, 0), true);
    c.endColor = f.color("finishColor", Color4F(1, 1, 1, 0), false);
    c.endColorVar = f.color("finishColorVariance", Color4F(0, 0, 0, 0), true);
    c.startSize = f.num("startParticleSize", 10);
    c.startSizeVar = f.num("startParticleSizeVariance");
    // Without this key the fallback is the marker for a constant size, and a file that writes -1
    // gets the same effect.
    c.endSize = f.num("finishParticleSize", kStartSizeEqualToEndSize);
    c.endSizeVar = f.num("finishParticleSizeVariance");
    c.sourcePosition = f.vec("sourcePosition");
    c.posVar = f.vec("sourcePositionVariance");
    c.startSpin = f.num("rotationStart");
    c.startSpinVar = f.num("rotationStartVariance");
    c.endSpin = f.num("rotationEnd");
    c.endSpinVar = f.num("rotationEndVariance");
    // Only exactly 1 selects radius mode; a fraction such as 0.5 passes the range check and gives
    // gravity mode.
    c.mode = f.get("emitterType", 0, 0, 1) == 1 ? Mode::Radius : Mode::Gravity;
    c.gravity = f.vec("gravity");
    c.speed = f.num("speed");
    c.speedVar = f.num("speedVariance");
    c.radialAccel = f.num("radialAcceleration");
    c.radialAccelVar = f.num("radialAccelVariance");
    c.tangentialAccel = f.num("tangentialAcceleration");
    c.tangentialAccelVar = f.num("tangentialAccelVariance");
    c.rotationIsDir = d.boolean("rotationIsDir", false);
    c.startRadius = f.num("maxRadius");
    c.startRadiusVar = f.num("maxRadiusVariance");
    // A missing minRadius becomes 0, so particles move in to the centre. This differs from the
    // Config default, which keeps the radius constant.
    c.endRadius = f.num("minRadius");
    c.endRadiusVar = f.num("minRadiusVariance");
    c.rotatePerSecond = f.num("rotatePerSecond");
    c.rotatePerSecondVar = f.num("rotatePerSecondVariance");
    c.life = f.num("particleLifespan", 1);
    c.lifeVar = f.num("particleLifespanVariance");
    c.emissionRate = f.num("emissionRate");
    out.positionType = PositionType(int(f.get("positionType", 0, 0, 2)));

    // Only the path is kept, not the texture, so a cached description holds no texture reference.
    // The texture is fetched when a system is made.
    const std::string textureName = d.string("textureFileName");
    if (!textureName.empty()) {
        // Next to the particle file when it is there, else by the name as given.
        const std::string path = FileUtils::fullPathFromRelativeFile(textureName, plistFile);
        out.texturePath = FileUtils::getInstance()->isFileExist(path) ? path : textureName;
    }
    return true;
}

bool ParticleSystem::initWithDescription(const Description& d, const std::string& plistFile)
{
    // Runs first because it checks the count and sizes the pool; on failure the settings below
    // stay untouched. A missing texture, in contrast, does not fail the init.
    if (!initWithTotalParticles(d.totalParticles)) return false;
    config_ = d.config;
    blend_ = d.blend;
    positionType_ = d.positionType;
    if (!d.texturePath.empty()) setTexture(TextureCache::getInstance()->addImage(d.texturePath));
    if (!texture_) log("ParticleSystem: %s has no texture; particles draw as plain squares", plistFile.c_str());
    return true;
}

void ParticleSystem::setTexture(Texture2D* texture)
{
    // The new texture is retained before the old one is released, so setting the same texture
    // again cannot drop its last reference in between. Null simply clears it.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
}

float ParticleSystem::random11()
{
    // xorshift64*: cheap, deterministic per system.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    const uint64_t r = rng_ * 0x2545F4914F6CDD1Dull;
    // The top 53 bits give a fraction from 0 up to just below 1, which is stretched to -1..1: a
    // fraction of 0.5 gives 0. Rounding to float can reach 1 exactly, so the upper end is
    // included.
    return float(double(r >> 11) / double(1ull << 53)) * 2.0f - 1.0f;
}

// Takes one random draw even when the variance is 0, so adding or removing a call changes
// everything a given seed produces afterwards.
float ParticleSystem::vary(float base, float variance) { return base + variance * random11(); }

void ParticleSystem::onEnter()
{
    Node::onEnter();
    // Removal with cleanup stops the ticks started at init; scheduling again here lets a system
    // that is added back run on.
    scheduleUpdate();
}

void ParticleSystem::stopSystem()
{
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem()
{
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    // Dropping the count is enough to kill the particles, as initParticle() fills a slot again
    // before it is used. The random generator is not restarted.
    count_ = 0;
}

void ParticleSystem::initParticle(Particle& p)
{
    const Config& c = config_;
    p.timeToLive = std::max(0.0f, vary(c.life, c.lifeVar));
    p.pos = Vec2(vary(c.sourcePosition.x, c.posVar.x), vary(c.sourcePosition.y, c.posVar.y));
    auto varyColor = [this](const Color4F& base, const Color4F& var) {
        return Color4F(clamp01(vary(base.r, var.r)), clamp01(vary(base.g, var.g)), clamp01(vary(base.b, var.b)),
                       clamp01(vary(base.a, var.a)));
    };
    const Color4F start = varyColor(c.startColor, c.startColorVar);
    const Color4F end = varyColor(c.endColor, c.endColorVar);
    // Divisor for all the rates below. The floor avoids dividing by zero when the varied lifespan
    // is 0; such a particle dies in the next stepping loop anyway.
    const float life = std::max(p.timeToLive, 1e-6f);
    p.color = start;
    // Change per second: alpha going from 1 to 0 over 2 seconds gives -0.5.
    p.deltaColor = Color4F((end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life, (end.a - start.a) / life);
    const float startSize = std::max(0.0f, vary(c.startSize, c.startSizeVar));
    p.size = startSize;
    if (c.endSize == kStartSizeEqualToEndSize) {
        p.deltaSize = 0;
    } else {
        const float endSize = std::max(0.0f, vary(c.endSize, c.endSizeVar));
        p.deltaSize = (endSize - startSize) / life;
    }
    const float startSpin = vary(c.startSpin, c.startSpinVar);
    const float endSpin = vary(c.endSpin, c.endSpinVar);
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;

    // startPos is the emitter's place at birth in the space draw() will use, while pos stays an
    // offset from it. The two cases must therefore match the choice of base transform in draw().
    switch (positionType_) {
    case PositionType::Free: p.startPos = convertToWorldSpace(Vec2()); break;
    case PositionType::Relative: p.startPos = position_; break;
    case PositionType::Grouped: p.startPos = Vec2(); break;
    }

    const float a = vary(c.angle, c.angleVar) * kDegToRad;
    if (c.mode == Mode::Gravity) {
        const float speed = vary(c.speed, c.speedVar);
        p.dir = Vec2(std::cos(a) * speed, std::sin(a) * speed);
        p.radialAccel = vary(c.radialAccel, c.radialAccelVar);
        p.tangentialAccel = vary(c.tangentialAccel, c.tangentialAccelVar);
        // atan2 measures counter-clockwise and rotation is clockwise, hence the minus: a particle
        // flying straight up gets -90. This is set at birth only and does not follow later changes
        // of direction.
        if (c.rotationIsDir) p.rotation = -std::atan2(p.dir.y, p.dir.x) * (1.0f / kDegToRad);
    } else {
        const float startRadius = vary(c.startRadius, c.startRadiusVar);
        const float endRadius = c.endRadius == kStartRadiusEqualToEndRadius ? startRadius : vary(c.endRadius, c.endRadiusVar);
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / life;
        p.angle = a;
        // Holds radians per second despite its name, because update() adds it to an angle in
        // radians.
        p.degreesPerSecond = vary(c.rotatePerSecond, c.rotatePerSecondVar) * kDegToRad;
    }
}

void ParticleSystem::addParticle()
{
    if (count_ >= int(particles_.size())) return;
    initParticle(particles_[std::size_t(count_)]);
    ++count_;
}

void ParticleSystem::update(float dt)
{
    if (active_) {
        // Seconds between two births. With no emission rate, a life of 2 and a pool of 50 give
        // 0.04, which keeps the pool about full.
        const float rate = config_.emissionRate > 0 ? 1.0f / config_.emissionRate
                                                    : std::max(config_.life, 1e-3f) / float(particles_.size());
        // No time is gathered while the pool is full, otherwise the freed slots would later be
        // filled in one burst. With an interval of 0.04, a tick of 0.1 emits two particles and
        // carries 0.02 over.
        if (count_ < int(particles_.size())) emitCounter_ += dt;
        while (count_ < int(particles_.size()) && emitCounter_ > rate) {
            addParticle();
            emitCounter_ -= rate;
        }
        elapsed_ += dt;
        if (config_.duration != kDurationInfinity && config_.duration < elapsed_) stopSystem();
    }

    for (int i = 0; i < count_;) {
        Particle& p = particles_[std::size_t(i)];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // Keep the living ones packed at the front.
            particles_[std::size_t(i)] = particles_[std::size_t(count_ - 1)];
            --count_;
            // The index stays put, because this slot now holds the former last particle, which
            // still has to be stepped in this tick.
            continue;
        }
        if (config_.mode == Mode::Gravity) {
            Vec2 radial;
            // A particle exactly on the origin has no outward direction; skipping the division
            // leaves both accelerations at zero instead of NaN.
            if (p.pos.x != 0 || p.pos.y != 0) radial = p.pos / p.pos.length();
            Vec2 tangential(-radial.y, radial.x);
            radial = radial * p.radialAccel;
            tangential = tangential * p.tangentialAccel;
            const Vec2 accel = radial + tangential + config_.gravity;
            // Speed is updated before position, so the new speed already counts in this tick.
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // The position is rebuilt from angle and radius, so the source position and its
            // variance have no effect in radius mode. The minus signs put angle 0 on the left:
            // radius 10 gives (-10, 0).
            p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        p.color.r = clamp01(p.color.r + p.deltaColor.r * dt);
        p.color.g = clamp01(p.color.g + p.deltaColor.g * dt);
        p.color.b = clamp01(p.color.b + p.deltaColor.b * dt);
        p.color.a = clamp01(p.color.a + p.deltaColor.a * dt);
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // Must stay last: the parent may hold the final reference, so no member may be touched after
    // the removal.
    if (autoRemove_ && isFinished() && getParent()) {
        unscheduleUpdate();
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& world)
{
    if (count_ == 0) return;
    // Free particles are stored in world space, relative ones in the parent's space.
    AffineTransform base = world;
    if (positionType_ == PositionType::Free) base = AffineTransform::identity();
    else if (positionType_ == PositionType::Relative && getParent()) base = getParent()->nodeToWorldTransform();
    // What every particle's quad shares.
    QuadCommand q;
    q.texture = texture_;
    const Vec2 uv[4] = {Vec2(0, 1), Vec2(1, 1), Vec2(1, 0), Vec2(0, 0)};
    for (int k = 0; k < 4; ++k) q.uv[k] = uv[k];
    q.blend = blend_;
    renderer.applyClip(q);
    for (int i = 0; i < count_; ++i) {
        const Particle& p = particles_[std::size_t(i)];
        const Vec2 at = positionType_ == PositionType::Grouped ? p.pos : p.startPos + p.pos;
        // Most effects never turn their particles: no sine and cosine for those.
        float cs = 1, sn = 0;
        if (p.rotation != 0) {
            const float rad = p.rotation * kDegToRad;
            cs = std::cos(rad);
            sn = std::sin(rad);
        }
        AffineTransform local;
        local.a = cs;
        local.b = -sn;
        local.c = sn;
        local.d = cs;
        local.tx = at.x;
        local.ty = at.y;
        const float half = p.size * 0.5f;
        q.local = Rect(-half, -half, p.size, p.size);
        // The particle's own turn and offset apply first, then the map from its storage space to
        // the world.
        q.transform = local.then(base);
        // Adding 0.5 rounds to nearest, and the 0..1 clamping in update() keeps the casts in
        // range. Only the node's opacity is applied, not its colour: alpha 0.5 at opacity 128
        // gives 64.
        q.color = Color4B(uint8_t(p.color.r * 255 + 0.5f), uint8_t(p.color.g * 255 + 0.5f), uint8_t(p.color.b * 255 + 0.5f),
                          uint8_t(p.color.a * float(opacity_) + 0.5f));
        renderer.drawQuad(q);
    }
}

ParticleSystem* ParticleSun::create()
{
    ParticleSystem* p = ParticleSystem::createWithTotalParticles(350);
    if (!p) return nullptr;
    ParticleSystem::Config& c = p->config();
    c.duration = ParticleSystem::kDurationInfinity;
    c.mode = ParticleSystem::Mode::Gravity;
    c.speed = 20;
    c.speedVar = 5;
    c.angle = 90;
    // A variance of 360 sends particles in every direction, whatever the base angle.
    c.angleVar = 360;
    c.life = 1;
    c.lifeVar = 0.5f;
    c.startSize = 30;
    c.startSizeVar = 10;
    c.endSize = ParticleSystem::kStartSizeEqualToEndSize;
    // Needs life to be set first. At an average life of one second, 350 births a second roughly
    // fill the pool of 350.
    c.emissionRate = 350 / c.life;
    c.startColor = Color4F(0.76f, 0.25f, 0.12f, 1);
    c.startColorVar = Color4F(0, 0, 0, 0);
    // Fades through colour rather than alpha: under additive blending, black adds nothing to the
    // picture.
    c.endColor = Color4F(0, 0, 0, 1);
    c.endColorVar = Color4F(0, 0, 0, 0);
    p->setBlendAdditive(true);
    return p;
}

} // namespace engine
