/*
 * Paints square RGBA tiles from formulas and tells how many metres one tile spans. Paint visits
 * each texel, Shade picks the formula for the pattern number, and Byte turns each channel of the
 * resulting shade into 8 bits. The randomness is hashed from lattice cell and seed, with no stored
 * state, so a pattern comes out the same each time. Tiles repeat without a seam because the noise
 * wraps and the waves run whole cycles per tile; a changed frequency has to keep that.
 */
#include "platform/render/PatternPainter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/Math.h"
#include "platform/render/RenderTypes.h"

namespace wf {

namespace {

constexpr float kTau = 6.2831853f;

// The grounds repeat every 16 m: far enough apart that their tyre marks do not read as a grid.
constexpr std::array<float, kMeshPatternCount> kTileMetres{4, 2, 2, 4, 16, 16, 16, 2, 2, 1};

std::uint32_t Hash(int x, int y, int seed) {
    auto h = static_cast<std::uint32_t>(x) * 374761393u +
             static_cast<std::uint32_t>(y) * 668265263u +
             static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float Lattice(int x, int y, int period, int seed) {
    // The remainder of a negative number is negative or zero in C++, so the period is added back:
    // with period 8, -1 gives 7 and 8 gives 0.
    const int px = ((x % period) + period) % period;
    const int py = ((y % period) + period) % period;
    return static_cast<float>(Hash(px, py, seed) & 0xffffu) / 65535.0f;
}

// Smooth value noise over a `period`-cell lattice on the unit tile: it wraps at u, v = 0 and 1.
float TiledNoise(float u, float v, int period, int seed) {
    const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    // Eases the blend to a zero slope at the lattice points, which would otherwise show as
    // creases: 0.25 becomes about 0.16.
    fx = fx * fx * (3.0f - 2.0f * fx);
    fy = fy * fy * (3.0f - 2.0f * fy);
    const float top =
        std::lerp(Lattice(ix, iy, period, seed), Lattice(ix + 1, iy, period, seed), fx);
    const float bottom =
        std::lerp(Lattice(ix, iy + 1, period, seed), Lattice(ix + 1, iy + 1, period, seed), fx);
    return std::lerp(top, bottom, fy);
}

// Three octaves, 0..1.
float Grain(float u, float v, int period, int seed) {
    // The weights add up to 1, which keeps the range, and doubling a whole period keeps the wrap.
    return 0.55f * TiledNoise(u, v, period, seed) + 0.3f * TiledNoise(u, v, period * 2, seed + 1) +
           0.15f * TiledNoise(u, v, period * 4, seed + 2);
}

// Distance on the unit tile from a wrapped 0..1 coordinate to `centre`, the shorter way round.
float WrappedGap(float a, float centre) {
    // From 0.95 to 0.05 the plain distance is 0.9, the wrapped one 0.1.
    const float d = std::fabs(a - centre);
    return std::min(d, 1.0f - d);
}

// 0..1: how much of a pair of tyre tracks lies under (u, v). The track winds along v and closes
// on itself over the tile; `gauge` and `width` are shares of the tile.
float TyreTrack(float u, float v, float centre, float sway, int waves, float gauge, float width) {
    const float middle = centre + sway * std::sin(kTau * static_cast<float>(waves) * v);
    // Adding 2 keeps fmod's argument positive, since fmod keeps the sign: a wheel at -0.05 lands
    // at 0.95.
    const float left = WrappedGap(u, std::fmod(middle - gauge * 0.5f + 2.0f, 1.0f));
    const float right = WrappedGap(u, std::fmod(middle + gauge * 0.5f + 2.0f, 1.0f));
    const float edge = std::min(left, right);
    return std::clamp(1.0f - edge / width, 0.0f, 1.0f);
}

// Tracks crossing the ground both ways, the marks of cars that drove here before.
float TyreMarks(float u, float v, float gauge, float width) {
    // Takes the strongest track instead of a sum, so crossings don't darken twice. The third call
    // swaps u and v to run across the others.
    return std::max({TyreTrack(u, v, 0.22f, 0.06f, 1, gauge, width),
                     TyreTrack(u, v, 0.63f, 0.09f, 2, gauge, width) * 0.8f,
                     TyreTrack(v, u, 0.41f, 0.07f, 1, gauge, width) * 0.9f});
}

Vec3 Sand(float u, float v) {
    const float grain = Grain(u, v, 32, 11);
    const float ripple =
        0.5f + 0.5f * std::sin(kTau * (v * 24.0f + 0.6f * std::sin(kTau * u * 2.0f)));
    // Metres over the 16 m tile: a 1.8 m gauge is 0.1125 of it, so these divisors must follow
    // kTileMetres.
    const float marks = TyreMarks(u, v, 1.8f / 16.0f, 0.35f / 16.0f);
    const float s = (0.86f + 0.18f * grain + 0.05f * ripple) * (1.0f - 0.3f * marks);
    return Vec3{1.0f, 0.97f, 0.92f} * s;
}

Vec3 Snow(float u, float v) {
    const float grain = Grain(u, v, 16, 21);
    // One random value per texel; about 1.5% of them pass the 0.985 threshold and glint.
    const float sparkle =
        Lattice(static_cast<int>(u * PatternPainter::kSize),
                static_cast<int>(v * PatternPainter::kSize), PatternPainter::kSize, 22);
    const float marks = TyreMarks(u, v, 1.8f / 16.0f, 0.4f / 16.0f);
    const float s =
        (0.9f + 0.1f * grain + (sparkle > 0.985f ? 0.08f : 0.0f)) * (1.0f - 0.22f * marks);
    // Packed snow in the tracks turns grey-blue.
    return glm::mix(Vec3{1.0f}, Vec3{0.86f, 0.9f, 1.0f}, marks) * s;
}

Vec3 Mud(float u, float v) {
    const float grain = Grain(u, v, 16, 31);
    const float puddle = std::clamp((TiledNoise(u, v, 4, 32) - 0.62f) * 6.0f, 0.0f, 1.0f);
    const float marks = TyreMarks(u, v, 1.8f / 16.0f, 0.45f / 16.0f);
    const float s = (0.8f + 0.3f * grain) * (1.0f - 0.35f * marks) * (1.0f - 0.3f * puddle);
    return glm::mix(Vec3{1.0f}, Vec3{0.8f, 0.82f, 0.86f}, puddle) * s;
}

Vec3 Shade(int pattern, float u, float v) {
    switch (pattern) {
        case kPatternChecker:
            return Vec3{(u < 0.5f) == (v < 0.5f) ? 1.0f : 0.7f};
        case kPatternStripes:
            return Vec3{std::fmod(u + v, 1.0f) < 0.5f ? 1.0f : 0.68f};
        case kPatternNoise:
            return Vec3{0.74f + 0.4f * Grain(u, v, 8, 3)};
        case kPatternSand:
            return Sand(u, v);
        case kPatternSnow:
            return Snow(u, v);
        case kPatternMud:
            return Mud(u, v);
        case kPatternCorrugated: {
            const float rib = 0.5f + 0.5f * std::cos(kTau * u * 10.0f);
            const float rust = std::clamp((Grain(u, v, 4, 41) - 0.55f) * 3.0f, 0.0f, 1.0f);
            return glm::mix(Vec3{0.78f + 0.3f * rib}, Vec3{0.75f, 0.5f, 0.35f}, rust * 0.6f);
        }
        case kPatternPlanks: {
            const float board = std::fmod(v * 6.0f, 1.0f);
            const float seam = board < 0.06f ? 0.45f : 1.0f;
            // The whole part of v * 6 numbers the board, giving seeds 51 to 56, so the grain
            // differs from board to board. The jump in noise falls on the seam.
            const float grainLines =
                0.9f + 0.12f * TiledNoise(u, v * 6.0f, 4, 51 + static_cast<int>(v * 6.0f));
            return Vec3{seam * grainLines};
        }
        case kPatternRubber: {
            // The folded v term swings from 0.5 to 0 and back twice per tile, bending the eight
            // grooves into zigzags; it is equal at v = 0 and 1, so they join up.
            const float groove =
                std::fmod(u * 8.0f + std::fabs(std::fmod(v * 2.0f, 1.0f) - 0.5f), 1.0f);
            return Vec3{(groove < 0.25f ? 0.55f : 1.0f) * (0.9f + 0.15f * Grain(u, v, 8, 61))};
        }
        default:
            // Numbers without a case, kPatternPlain among them, get a faint grain.
            return Vec3{0.97f + 0.06f * Grain(u, v, 8, 1)};
    }
}

std::uint8_t Byte(float shade) {
    // Several formulas exceed 1, such as sand at up to 1.09, so the clamp makes them saturate at
    // 255; without it the cast would wrap.
    return static_cast<std::uint8_t>(std::lround(std::clamp(shade, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

float PatternPainter::TileMetres(int pattern) {
    // Out-of-range patterns fall back to plain here as they do in Shade's default, so size and
    // picture agree.
    if (pattern < 0 || pattern >= kMeshPatternCount) return kTileMetres[kPatternPlain];
    return kTileMetres[static_cast<std::size_t>(pattern)];
}

std::vector<std::uint8_t> PatternPainter::Paint(int pattern) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSize) * kSize * 4);
    const float texel = 1.0f / static_cast<float>(kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Texel centres, so that the tile wraps without a doubled edge row.
            const Vec3 s = Shade(pattern, (static_cast<float>(x) + 0.5f) * texel,
                                 (static_cast<float>(y) + 0.5f) * texel);
            const std::size_t at =
                (static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4;
            rgba[at] = Byte(s.r);
            rgba[at + 1] = Byte(s.g);
            rgba[at + 2] = Byte(s.b);
            rgba[at + 3] = 255;
        }
    }
    return rgba;
}

}  // namespace wf
