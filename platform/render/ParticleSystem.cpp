/*
 * Turns this frame's list of effects (fires, flashes, impacts, weather) into billboards, using
 * tables of layers that describe how each kind looks. Update matches each effect to a remembered
 * emitter by id, has Advance record the particles born since that emitter's last age and drop the
 * expired ones, then has Emit compute where each survivor is now. Nothing is integrated from frame
 * to frame: Place works out position, size and colour from the particle's seed and age. Advance
 * must run before Emit, because Emit measures particle ages against the emitter age that Advance
 * stores.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/visual/EffectEmitter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <span>
#include <unordered_set>

namespace wf {

namespace {

// How one stream of particles looks and moves. A burst emits all of its particles at age 0;
// otherwise they come at rate per second for as long as the emitter lives.
struct Layer {
    // Particles per second; BornAge divides by it, so it may be 0 only in a layer with a burst.
    float rate;
    int burst;
    float lifetime;
    Vec3 velocity;
    Vec3 spread;
    Vec3 acceleration;
    float spawnRadius;
    float startSize;
    float endSize;
    Vec3 startColor;
    Vec3 endColor;
    /// Brightness of light it adds; 0 for smoke.
    float glow;
    /// How much it covers what is behind; 0 for flames.
    float cover;
};

constexpr Vec3 kFlameYellow{1.0f, 0.6f, 0.14f};
constexpr Vec3 kFlameRed{0.8f, 0.12f, 0.02f};
constexpr Vec3 kSmoke{0.22f, 0.2f, 0.19f};
constexpr Vec3 kHotWhite{1.0f, 0.95f, 0.75f};
constexpr Vec3 kSpark{1.0f, 0.7f, 0.25f};

constexpr Layer kSmallFlames{45,           0,     0.8f,  {0, 1.6f, 0}, {0.35f, 0.4f, 0.35f},
                             {0, 1.0f, 0}, 0.35f, 0.75f, 0.2f,         kFlameYellow,
                             kFlameRed,    0.3f,  0};
constexpr Layer kSmallSmoke{
    8,      0,      3.0f, {0, 1.4f, 0}, {0.3f, 0.3f, 0.3f}, {0.25f, 0.3f, 0}, 0.3f, 0.6f, 2.4f,
    kSmoke, kSmoke, 0,    0.55f};
constexpr Layer kLargeFlames{80,           0,     1.0f, {0, 2.4f, 0}, {0.6f, 0.6f, 0.6f},
                             {0, 1.4f, 0}, 0.9f,  1.5f, 0.4f,         kFlameYellow,
                             kFlameRed,    0.22f, 0};
constexpr Layer kLargeSmoke{
    16,     0,      4.0f, {0, 2.0f, 0}, {0.5f, 0.4f, 0.5f}, {0.35f, 0.4f, 0}, 0.7f, 1.3f, 4.8f,
    kSmoke, kSmoke, 0,    0.6f};
// Gone after 0.08 s: an emitter first seen at age 0.1 looks back only to 0.02, so the burst at age
// 0 is not added.
constexpr Layer kFlash{0,    7,     0.08f, {0, 0, 0}, {1.5f, 1.5f, 1.5f}, {0, 0, 0},
                       0.1f, 0.55f, 0.25f, kHotWhite, kFlameYellow,       2.0f,
                       0};
constexpr Layer kImpactBurst{0,    16,    0.35f, {0, 0.5f, 0}, {3.5f, 3.5f, 3.5f}, {0, -4.0f, 0},
                             0.1f, 0.45f, 0.1f,  kHotWhite,    kFlameRed,          1.4f,
                             0};
constexpr Layer kImpactSmoke{
    0,      5,      1.0f, {0, 0.8f, 0}, {0.6f, 0.4f, 0.6f}, {0, 0.2f, 0}, 0.15f, 0.4f, 1.6f,
    kSmoke, kSmoke, 0,    0.45f};
constexpr Layer kSparks{0,
                        28,
                        0.7f,
                        {0, 2.5f, 0},
                        {4.0f, 3.0f, 4.0f},
                        {0, -9.8f, 0},
                        0.05f,
                        0.14f,
                        0.05f,
                        kHotWhite,
                        kSpark,
                        1.8f,
                        0};

// Weather: the emitter rides ahead of the camera and sows its particles over a wide patch
// around it, so a driver always sees some about.
constexpr float kWeatherReach = 20.0f;
constexpr Vec3 kSand{0.85f, 0.72f, 0.52f};
constexpr Vec3 kSnowWhite{0.96f, 0.97f, 1.0f};
constexpr Vec3 kMudGrey{0.5f, 0.45f, 0.37f};
constexpr Layer kDustHaze{10,
                          0,
                          6.0f,
                          {3.0f, 0.3f, 0.8f},
                          {1.0f, 0.3f, 1.0f},
                          {0, 0, 0},
                          kWeatherReach,
                          2.5f,
                          5.0f,
                          kSand,
                          kSand,
                          0,
                          0.06f};
constexpr Layer kDustGrit{200,
                          0,
                          2.5f,
                          {6.0f, 0.2f, 1.5f},
                          {1.5f, 0.5f, 1.5f},
                          {0, 0, 0},
                          kWeatherReach,
                          0.05f,
                          0.05f,
                          kSand,
                          kSand,
                          0,
                          0.7f};
constexpr Layer kSnowFlakes{
    300,           0,     5.0f,  {0.3f, -1.6f, 0}, {0.4f, 0.3f, 0.4f}, {0, 0, 0},
    kWeatherReach, 0.09f, 0.09f, kSnowWhite,       kSnowWhite,         0,
    0.9f};
constexpr Layer kSprayDrops{500,
                            0,
                            1.0f,
                            {1.2f, -10.0f, 0.6f},
                            {0.5f, 1.0f, 0.5f},
                            {0, 0, 0},
                            kWeatherReach,
                            0.04f,
                            0.04f,
                            kMudGrey,
                            kMudGrey,
                            0,
                            0.45f};
constexpr Layer kSprayMist{20,
                           0,
                           5.0f,
                           {1.0f, 0.0f, 0.4f},
                           {0.5f, 0.2f, 0.5f},
                           {0, 0, 0},
                           kWeatherReach,
                           3.0f,
                           6.0f,
                           kMudGrey,
                           kMudGrey,
                           0,
                           0.08f};

// Position in these arrays becomes Spawned::layer and seeds ParticleDice, so swapping two layers
// changes the random draws of both.
constexpr Layer kSmallFire[] = {kSmallSmoke, kSmallFlames};
constexpr Layer kLargeFire[] = {kLargeSmoke, kLargeFlames};
constexpr Layer kMuzzleFlash[] = {kFlash};
constexpr Layer kImpact[] = {kImpactSmoke, kImpactBurst};
constexpr Layer kSparkShower[] = {kSparks};
constexpr Layer kDust[] = {kDustHaze, kDustGrit};
constexpr Layer kSnow[] = {kSnowFlakes};
constexpr Layer kSpray[] = {kSprayMist, kSprayDrops};

std::span<const Layer> LayersOf(EffectKind kind) {
    switch (kind) {
        case EffectKind::SmallFire:
            return kSmallFire;
        case EffectKind::LargeFire:
            return kLargeFire;
        case EffectKind::MuzzleFlash:
            return kMuzzleFlash;
        case EffectKind::Impact:
            return kImpact;
        case EffectKind::Sparks:
            return kSparkShower;
        case EffectKind::Dust:
            return kDust;
        case EffectKind::Snow:
            return kSnow;
        case EffectKind::Spray:
            return kSpray;
    }
    return {};
}

// Scrambles 64 bits so that neighbouring inputs give unrelated outputs. Each step can be undone,
// so distinct inputs stay distinct; the addition keeps 0 from mapping to itself.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// Stable random numbers for one particle: the n-th call gives the same value every frame.
class ParticleDice {
  public:
    // Layer and index share one 64-bit word, the layer above bit 31, so no two particles of an
    // emitter start from the same state.
    ParticleDice(std::uint64_t id, int layer, std::uint32_t index)
        : state_(Mix(id ^ Mix((static_cast<std::uint64_t>(layer) << 32) | index))) {}
    /// 0..1.
    float Unit() {
        // The top 24 bits fit a float exactly, so the result can reach 0 but stays below 1.
        state_ = Mix(state_);
        return static_cast<float>(state_ >> 40) / static_cast<float>(1ULL << 24);
    }
    /// -1..1 on each axis.
    Vec3 Signed3() { return {Unit() * 2 - 1, Unit() * 2 - 1, Unit() * 2 - 1}; }

  private:
    std::uint64_t state_;
};

// Spaces births evenly and then delays each by up to 0.6 of the gap, which keeps them in index
// order. At rate 8, index 8 is born between 1.0 and 1.075 s. Advance relies on getting the same
// answer whenever it asks again.
float BornAge(const Layer& layer, std::uint64_t id, int layerIndex, std::uint32_t index) {
    if (layer.burst > 0) return 0.0f;
    ParticleDice dice(id, layerIndex, index);
    return (static_cast<float>(index) + 0.6f * dice.Unit()) / layer.rate;
}

// Layers are written rising along +y; an effect facing elsewhere throws them along its facing.
// Gravity-like acceleration stays in the world: sparks off a wall still fall.
Quat TurnFromUp(const Vec3& facing) {
    return EffectEmitter::Turn(Vec3{0.0f, 1.0f, 0.0f}, facing);
}

// Computes one particle at age t in closed form, so frame rate and skipped frames don't bend its
// path. The dice must be drawn in this order each time; a draw inserted midway would change
// everything after it.
Particle Place(const Layer& layer, std::uint64_t id, int layerIndex, std::uint32_t index,
               const Vec3& origin, const Quat& turn, float t) {
    ParticleDice dice(id, layerIndex, index);
    dice.Unit();  // the draw BornAge used
    const Vec3 offset = turn * (dice.Signed3() * Vec3{1, 0.3f, 1} * layer.spawnRadius);
    const Vec3 velocity = turn * (layer.velocity + dice.Signed3() * layer.spread);
    const float sizeJitter = 0.75f + 0.5f * dice.Unit();
    const float spin = (dice.Unit() - 0.5f) * 3.0f;
    const float phase = dice.Unit() * 6.2831853f;

    const float u = std::clamp(t / layer.lifetime, 0.0f, 1.0f);
    // Fades in over the first 12% of life and out by the end, so particles neither pop in nor
    // vanish abruptly. Halfway it is 0.5^1.5, about 0.35: kSmallSmoke's cover of 0.55 then gives
    // an alpha of about 0.19.
    const float envelope = std::min(u / 0.12f, 1.0f) * std::pow(1.0f - u, 1.5f);
    const Vec3 colour = glm::mix(layer.startColor, layer.endColor, std::sqrt(u));
    Particle p;
    p.position = origin + offset + velocity * t + 0.5f * layer.acceleration * t * t;
    // A flicker on the scale of a flame; weather, sown metres wide, sways no wider than one.
    p.position.x += 0.08f * std::sin(phase + t * 7.0f) * std::min(layer.spawnRadius, 1.0f);
    p.size = glm::mix(layer.startSize, layer.endSize, u) * sizeJitter;
    const float cover = layer.cover * envelope;
    const Vec3 light = colour * (layer.glow * envelope) + colour * cover;
    p.color = {light.r, light.g, light.b, cover};
    p.rotation = phase + spin * t;
    return p;
}

std::uint32_t IndexAt(double index) {
    // Clamps before the cast, since converting a double outside the target's range is undefined;
    // the -1 that CandidateRange can pass becomes 0.
    return static_cast<std::uint32_t>(std::clamp(index, 0.0, static_cast<double>(UINT32_MAX)));
}

// Indices of a continuous layer whose birth may fall in (from, to]; bursts are all born at 0.
std::pair<std::uint32_t, std::uint32_t> CandidateRange(const Layer& layer, float from, float to) {
    if (layer.burst > 0)
        return {0, from < 0.0f && to >= 0.0f ? static_cast<std::uint32_t>(layer.burst) : 0};
    // Widened by one index on the low side because the random delay in BornAge can carry an
    // earlier index into the interval; Advance tests the exact birth afterwards. At rate 8, the
    // interval 1.0 to 1.1 gives 7 and 8, of which 7 is rejected (born by 0.95).
    const double first = std::max(from, 0.0f);
    if (to < first) return {0, 0};
    return {IndexAt(std::floor(first * layer.rate) - 1.0),
            IndexAt(std::floor(static_cast<double>(to) * layer.rate) + 1.0)};
}

}  // namespace

void ParticleSystem::Advance(Emitter& emitter, const EffectDraw& effect, bool fresh) const {
    const std::span<const Layer> layers = LayersOf(effect.kind);
    float longest = 0.0f;
    for (const Layer& layer : layers) longest = std::max(longest, layer.lifetime);
    // A fresh emitter, or one that skipped more than a lifetime, fills in as if it had stood still.
    const bool backfill = fresh || effect.age - emitter.age > longest;
    // Looking back the longest lifetime finds every particle that could still be alive. When the
    // age is below it, from is negative, which is what lets a burst at age 0 through.
    const float from = backfill ? effect.age - longest : emitter.age;
    const Vec3 fromPosition = backfill ? effect.position : emitter.position;
    const float span = effect.age - from;
    const Quat turn = TurnFromUp(effect.facing);

    for (int l = 0; l < static_cast<int>(layers.size()); ++l) {
        const Layer& layer = layers[static_cast<std::size_t>(l)];
        const auto [begin, end] = CandidateRange(layer, from, effect.age);
        for (std::uint32_t i = begin; i < end; ++i) {
            const float born = BornAge(layer, effect.id, l, i);
            // Open at from and closed at the current age, so consecutive calls meet without adding
            // a birth twice or losing one.
            const bool newlyBorn = born > from && born <= effect.age;
            // The look-back uses the longest lifetime, so shorter layers offer dead particles: a
            // small fire first seen at age 10 scans from 7, but flames born before 9.2 are
            // skipped.
            if (!newlyBorn || effect.age - born > layer.lifetime) continue;
            // Spreads births along the path travelled since the last call instead of bunching them
            // at its end: from 1.0 to 1.1, one born at 1.025 starts a quarter of the way. The test
            // avoids dividing by a near-zero span and uses the current position instead.
            const float along = span > 1e-6f ? (born - from) / span : 1.0f;
            emitter.spawned.push_back(
                {l, i, born, glm::mix(fromPosition, effect.position, along), turn});
        }
    }
    std::erase_if(emitter.spawned, [&](const Spawned& s) {
        return effect.age - s.bornAge > layers[static_cast<std::size_t>(s.layer)].lifetime;
    });
    emitter.age = effect.age;
    emitter.position = effect.position;
}

void ParticleSystem::Emit(const Emitter& emitter, std::uint64_t id) {
    const std::span<const Layer> layers = LayersOf(emitter.kind);
    for (const Spawned& s : emitter.spawned) {
        // Emitters share this budget in list order, so once it is full later effects show nothing
        // this frame, though Advance still keeps them going.
        if (particles_.size() >= kMaxParticles) return;
        const Layer& layer = layers[static_cast<std::size_t>(s.layer)];
        particles_.push_back(
            Place(layer, id, s.layer, s.index, s.origin, s.turn, emitter.age - s.bornAge));
    }
}

void ParticleSystem::Update(const std::vector<EffectDraw>& effects) {
    std::unordered_set<std::uint64_t> seen;
    particles_.clear();
    for (const EffectDraw& effect : effects) {
        // The age test comes first, so a rejected entry does not claim its id: an emitter whose
        // only entry is rejected is erased below. Of several valid entries with one id, the first
        // wins.
        if (!std::isfinite(effect.age) || effect.age < 0.0f || !seen.insert(effect.id).second)
            continue;
        auto [it, inserted] =
            emitters_.try_emplace(effect.id, Emitter{effect.kind, effect.age, effect.position, {}});
        Emitter& emitter = it->second;
        const bool restarted =
            !inserted && (effect.age < emitter.age || effect.kind != emitter.kind);
        // Keeping the old particles would leave births in the future or layer numbers of another
        // kind.
        if (restarted) emitter = Emitter{effect.kind, effect.age, effect.position, {}};
        Advance(emitter, effect, inserted || restarted);
        Emit(emitter, effect.id);
    }
    std::erase_if(emitters_, [&](const auto& entry) { return !seen.contains(entry.first); });
}

}  // namespace wf
