#include "platform/input/TouchLayout.h"

#include <algorithm>
#include <cmath>

namespace wf {

namespace {

constexpr float kMillimetresPerInch = 25.4f;
// Millimetres: thumb-sized, as a phone's own on-screen buttons are.
constexpr float kMargin = 6.0f;
constexpr float kGap = 4.0f;
constexpr float kButton = 16.0f;
constexpr float kWheel = 36.0f;
constexpr float kStick = 32.0f;
constexpr float kPedalWidth = 16.0f;
constexpr float kGasHeight = 26.0f;
constexpr float kBrakeHeight = 18.0f;
constexpr float kSmallestPart = std::min({kButton, kPedalWidth, kBrakeHeight});

float LeftWidth(TouchLayout::Steering steering) {
    switch (steering) {
        case TouchLayout::Steering::kButtons:
            return 2.0f * kButton + kGap;
        case TouchLayout::Steering::kWheel:
            return kWheel;
        case TouchLayout::Steering::kStick:
            return kStick;
        case TouchLayout::Steering::kTilt:
            break;
    }
    return 0.0f;
}

float Tallest(TouchLayout::Steering steering) {
    const float left = steering == TouchLayout::Steering::kButtons ? kButton : LeftWidth(steering);
    return steering == TouchLayout::Steering::kStick ? left : std::max(left, kGasHeight);
}

// Bottom-aligned at `bottom`, from its left edge; sizes in millimetres, `mm` pixels each.
UiBox Sitting(float left, float bottom, float width, float height, float mm) {
    return {{left, bottom - height * mm}, Vec2{width, height} * mm};
}

}  // namespace

float TouchLayout::PixelsPerMm(float dpi) {
    const float known = std::isfinite(dpi) && dpi > 0.0f ? dpi : kFallbackDpi;
    return known / kMillimetresPerInch;
}

namespace {

// Millimetres-to-pixels of the controls when they span from `leftEdge` to `rightEdge`: shrunk alike
// to fit across and up, or 0 when they would have to go below a finger's width.
float Fitted(float leftEdge, float rightEdge, float windowHeight, float perMm,
             TouchLayout::Steering steering) {
    const bool pedals = steering != TouchLayout::Steering::kStick;
    const float across = LeftWidth(steering) + (pedals ? 2.0f * kPedalWidth + 2.0f * kGap : 0.0f);
    const float room = (rightEdge - leftEdge) / perMm;
    const float height = windowHeight / perMm - 2.0f * kMargin;
    const float fit = std::min({1.0f, room / across, height / Tallest(steering)});
    return fit * kSmallestPart >= TouchLayout::kSmallestMm ? fit * perMm : 0.0f;
}

}  // namespace

TouchLayout::Boxes TouchLayout::For(Vec2 window, float dpi, Steering steering,
                                    const std::optional<UiBox>& keepClear) {
    const float perMm = PixelsPerMm(dpi);
    const bool pedals = steering != Steering::kStick;
    const float leftEdge = kMargin * perMm;
    const float windowEdge = window.x - kMargin * perMm;
    float rightEdge = windowEdge;
    float pedalsBottom = window.y - kMargin * perMm;
    float mm = 0.0f;
    if (pedals && keepClear) {
        // Beside the fire button where there is room, else above it.
        rightEdge = std::min(windowEdge, keepClear->min.x - kGap * perMm);
        mm = Fitted(leftEdge, rightEdge, window.y, perMm, steering);
        if (mm == 0.0f) {
            rightEdge = windowEdge;
            pedalsBottom = std::min(pedalsBottom, keepClear->min.y - kGap * perMm);
        }
    }
    if (mm == 0.0f) mm = Fitted(leftEdge, rightEdge, window.y, perMm, steering);
    // Too small a window for a finger anywhere: the smallest usable size, as far as it goes.
    if (mm == 0.0f) mm = perMm * kSmallestMm / kSmallestPart;
    const float bottom = window.y - kMargin * perMm;

    Boxes boxes;
    switch (steering) {
        case Steering::kButtons:
            boxes.steerLeft = Sitting(leftEdge, bottom, kButton, kButton, mm);
            boxes.steerRight =
                Sitting(leftEdge + (kButton + kGap) * mm, bottom, kButton, kButton, mm);
            break;
        case Steering::kWheel:
            boxes.wheel = Sitting(leftEdge, bottom, kWheel, kWheel, mm);
            break;
        case Steering::kStick:
            boxes.stick = Sitting(leftEdge, bottom, kStick, kStick, mm);
            break;
        case Steering::kTilt:
            break;
    }
    if (pedals) {
        boxes.gas =
            Sitting(rightEdge - kPedalWidth * mm, pedalsBottom, kPedalWidth, kGasHeight, mm);
        boxes.brake = Sitting(rightEdge - (2.0f * kPedalWidth + kGap) * mm, pedalsBottom,
                              kPedalWidth, kBrakeHeight, mm);
    }
    return boxes;
}

}  // namespace wf
