#include "platform/vehicles/ChaseDriver.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include <glm/gtx/compatibility.hpp>

#include "platform/core/Log.h"
#include "platform/vehicles/NavMesh.h"

namespace wf {

namespace {

constexpr float kReplanPeriod = 0.5f;
// Calls per fresh look along the corridor. Steering follows the car every call; the way ahead
// barely changes in a step, and looking costs more than the rest of the drive together.
constexpr int kThinkEvery = 2;
constexpr float kTargetJump = 8.0f;
// How much further from its corridor a car may be pushed before the corridor is worthless.
constexpr float kOffCorridor = 3.0f;

constexpr float kStuckProgress = 1.0f;
constexpr float kStuckTime = 0.8f;
constexpr float kRecoverTime = 1.2f;
/// Within this many metres of the last recovery, a new one counts as the same trouble.
constexpr float kRepeatRadius = 4.0f;
/// m/s the car must make in the chosen direction while backing out, and how long it may fail to.
constexpr float kMovingOut = 0.3f;
constexpr float kBlockedTime = 0.6f;
// Below this the car is coasting or creeping on purpose, not pushing against something.
constexpr float kThrottling = 0.1f;
/// A car that has not been further than this from where it is now, in metres, over the whole
/// window of recent spots is going nowhere.
constexpr float kGoingNowhere = 2.0f;
constexpr float kRecentEvery = 0.25f;
/// Recent spots dropped after a failed set-down: it is tried again once they are refilled.
constexpr int kRetrySpots = 2;

constexpr int kCornersAhead = 4;
constexpr float kTurnWindow = 8.0f;
// Closer than this a corner is as good as passed; aiming at it would make the wheel twitch.
constexpr float kCornerReached = 1.0f;
constexpr float kDirectRange = 12.0f;
constexpr float kSamePoint = 1e-3f;
constexpr float kNoTurn = 0.1f;

constexpr float kCruiseSpeed = 24.0f;
constexpr float kTurnSpeed = 7.0f;
// Deceleration planned on when braking for a corner, well inside what a car can do.
constexpr float kPlannedBraking = 8.0f;
constexpr float kFullLockAngle = 0.5f;
constexpr float kPedalPerSpeed = 0.5f;
constexpr float kCoastBand = 1.0f;
constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2.0f;

constexpr DriveCommand kStop{0.0f, 0.0f, 1.0f};

Vec3 Flat(const Vec3& v) {
    return {v.x, 0.0f, v.z};
}

// How far `p` lies from the segment from `a` to `b`, seen from above.
float OffLine(const Vec3& a, const Vec3& b, const Vec3& p) {
    const Vec3 ab = Flat(b - a);
    const float lengthSquared = glm::dot(ab, ab);
    const float t = lengthSquared > 0.0f
                        ? std::clamp(glm::dot(Flat(p - a), ab) / lengthSquared, 0.0f, 1.0f)
                        : 0.0f;
    return FlatDistance(a + ab * t, p);
}

// Positive when `to` lies to the right of `from`, seen from above with y up.
float SignedAngle(const Vec3& from, const Vec3& to) {
    const Vec3 a = Flat(from);
    const Vec3 b = Flat(to);
    if (glm::length(a) < 1e-4f || glm::length(b) < 1e-4f) return 0.0f;
    return std::atan2(glm::cross(a, b).y, glm::dot(a, b));
}

// Cruising speed for straight on, down to kTurnSpeed for a quarter turn or more.
float SpeedForAngle(float radians) {
    const float sharpness = std::clamp(std::abs(radians) / kQuarterTurn, 0.0f, 1.0f);
    return kCruiseSpeed + (kTurnSpeed - kCruiseSpeed) * sharpness;
}

DriveCommand Pedals(float desired, float speed, float steer) {
    const float gap = desired - speed;
    if (gap >= 0.0f) return {std::min(gap * kPedalPerSpeed, 1.0f), steer, 0.0f};
    if (-gap <= kCoastBand) return {0.0f, steer, 0.0f};
    return {0.0f, steer, std::min(-gap * kPedalPerSpeed, 1.0f)};
}

bool Sane(const DriveState& s) {
    return glm::all(glm::isfinite(s.position)) && glm::all(glm::isfinite(s.forward)) &&
           glm::all(glm::isfinite(s.velocity)) && std::isfinite(s.dt) && s.dt >= 0.0f;
}

}  // namespace

ChaseDriver::ChaseDriver(const NavMesh* mesh) : mesh_(mesh), corridor_(mesh) {}

DriveCommand ChaseDriver::Drive(const DriveState& state, const std::optional<Vec3>& target) {
    if (!Sane(state)) {
        LogOnce("ignoring a step with a non-finite car state or a negative dt");
        return kStop;
    }
    if (target && !glm::all(glm::isfinite(*target))) {
        LogOnce("ignoring a non-finite target");
        return kStop;
    }
    if (!target) {
        recoverLeft_ = 0.0f;
        lastTarget_.reset();
        aim_.reset();
        RestartProgress(state.position);
        ForgetTrouble();
        return kStop;
    }
    if (!mesh_ || !mesh_->Ready()) LogOnce("no ready nav mesh, heading straight for the target");
    DriveCommand command;
    if (Recovering()) {
        command = Recover(state);
    } else {
        sincePlan_ += state.dt;
        if (ThinkDue(*target)) {
            FollowTarget(state, *target);
            aim_ = ChooseAim(state.position, *target);
        }
        Aim aim = *aim_;
        if (aim.atTarget) aim.point = *target;
        command = Steer(state, aim);
        WatchProgress(state, command);
    }
    WatchTrouble(state);
    return command;
}

// Unlike WatchProgress this spans recoveries and ignores the pedals: a car rocking to and fro in
// one place, or pushing against the car it chases, is going nowhere however busy it looks.
void ChaseDriver::WatchTrouble(const DriveState& state) {
    sinceRecent_ += state.dt;
    if (sinceRecent_ < kRecentEvery) return;
    sinceRecent_ = 0.0f;
    recent_[static_cast<std::size_t>(recentNext_)] = state.position;
    recentNext_ = (recentNext_ + 1) % kRecentSpots;
    recentCount_ = std::min(recentCount_ + 1, kRecentSpots);
    gaveUp_ = recentCount_ == kRecentSpots &&
              std::all_of(recent_.begin(), recent_.end(), [&](const Vec3& spot) {
                  return FlatDistance(spot, state.position) < kGoingNowhere;
              });
}

bool ChaseDriver::ThinkDue(Vec3 target) {
    const bool jumped = lastTarget_ && glm::length(target - *lastTarget_) > kTargetJump;
    if (aim_ && !jumped && --thinkIn_ > 0) return false;
    thinkIn_ = kThinkEvery;
    return true;
}

void ChaseDriver::ForgetTrouble() {
    recentCount_ = 0;
    sinceRecent_ = 0.0f;
    gaveUp_ = false;
}

void ChaseDriver::Restart(Vec3 position) {
    recoverLeft_ = 0.0f;
    repeats_ = 0;
    lastRecoverySpot_ = Vec3{1e9f};
    corridor_.Reset();
    aim_.reset();
    planFailed_ = false;
    RestartProgress(position);
    ForgetTrouble();
}

void ChaseDriver::PutOffGivingUp() {
    recentCount_ = std::min(recentCount_, kRecentSpots - kRetrySpots);
    gaveUp_ = false;
}

void ChaseDriver::FollowTarget(const DriveState& state, Vec3 target) {
    if (PlanDue(state, target)) {
        sincePlan_ = 0.0f;
        planFailed_ = !corridor_.Plan(state.position, target);
        offsetAtPlan_ = FlatDistance(corridor_.Start(), state.position);
    } else {
        corridor_.Follow(state.position, target);
    }
    lastTarget_ = target;
}

bool ChaseDriver::PlanDue(const DriveState& state, Vec3 target) const {
    if (!mesh_ || !mesh_->Ready()) return false;
    if (sincePlan_ >= kReplanPeriod) return true;
    // A car off the mesh fails every search; waiting out the period keeps that cheap.
    if (planFailed_) return false;
    if (!corridor_.Valid() || !lastTarget_) return true;
    if (glm::length(target - *lastTarget_) > kTargetJump) return true;
    return FlatDistance(corridor_.Start(), state.position) > offsetAtPlan_ + kOffCorridor;
}

ChaseDriver::Aim ChaseDriver::ChooseAim(Vec3 position, Vec3 target) {
    const std::vector<Vec3>& corners = corridor_.Corners(kCornersAhead);
    if (corners.empty()) return {target, 0.0f, true};
    const std::size_t next = NextCorner(corners, position);
    // The end as the next corner means nothing stands between the car and it.
    const bool endInView = FlatDistance(corners[next], corridor_.End()) < kSamePoint;
    if (endInView && FlatDistance(position, target) < kDirectRange) return {target, 0.0f, true};
    return {corners[next], TurnAfter(corners, next, position)};
}

std::size_t ChaseDriver::NextCorner(const std::vector<Vec3>& corners, Vec3 position) const {
    std::size_t next = 0;
    // Polygons meeting along a straight wall leave corners that are no turn at all.
    while (next + 1 < corners.size() &&
           (FlatDistance(position, corners[next]) < kCornerReached ||
            OffLine(corridor_.Start(), corners[next + 1], corners[next]) < kNoTurn)) {
        ++next;
    }
    return next;
}

// Corners close behind one another are one turn: a wall's corner comes out as two or three.
float ChaseDriver::TurnAfter(const std::vector<Vec3>& corners, std::size_t next, Vec3 position) {
    float turn = 0.0f;
    Vec3 from = position;
    for (std::size_t i = next; i + 1 < corners.size(); ++i) {
        turn += std::abs(SignedAngle(corners[i] - from, corners[i + 1] - corners[i]));
        if (FlatDistance(corners[i], corners[i + 1]) > kTurnWindow) break;
        from = corners[i];
    }
    return turn;
}

DriveCommand ChaseDriver::Steer(const DriveState& state, const Aim& aim) const {
    const Vec3 toAim = aim.point - state.position;
    const float error = SignedAngle(state.forward, toAim);
    const float steer = std::clamp(error / kFullLockAngle, -1.0f, 1.0f);
    // Fast enough to still make the corner's speed when braking from here.
    const float cornerSpeed = SpeedForAngle(aim.turnAfter);
    const float reachable =
        std::sqrt(cornerSpeed * cornerSpeed + 2.0f * kPlannedBraking * glm::length(Flat(toAim)));
    const float desired = std::min({kCruiseSpeed, reachable, SpeedForAngle(error)});
    return Pedals(desired, glm::dot(state.velocity, state.forward), steer);
}

void ChaseDriver::WatchProgress(const DriveState& state, const DriveCommand& command) {
    if (command.throttle < kThrottling ||
        FlatDistance(progressFrom_, state.position) >= kStuckProgress) {
        return RestartProgress(state.position);
    }
    stalledFor_ += state.dt;
    if (stalledFor_ < kStuckTime) return;
    // Stuck again where the last way out failed: back out longer and swing the other way.
    repeats_ = FlatDistance(lastRecoverySpot_, state.position) < kRepeatRadius ? repeats_ + 1 : 0;
    lastRecoverySpot_ = state.position;
    recoverLeft_ = kRecoverTime * static_cast<float>(1 + std::min(repeats_, 2));
    // Backing out with the wheel the other way swings the nose towards where it wanted to go.
    recoverSteer_ = command.steer > 0.0f ? -1.0f : 1.0f;
    if (repeats_ % 2 == 1) recoverSteer_ = -recoverSteer_;
    recoverThrottle_ = -1.0f;
    blockedFor_ = 0.0f;
    ++recoveries_;
    RestartProgress(state.position);
}

DriveCommand ChaseDriver::Recover(const DriveState& state) {
    recoverLeft_ -= state.dt;
    // Boxed in behind as well: turn out forwards on full lock instead.
    const float along = glm::dot(state.velocity, state.forward);
    blockedFor_ = along * recoverThrottle_ < kMovingOut ? blockedFor_ + state.dt : 0.0f;
    if (blockedFor_ > kBlockedTime) {
        recoverThrottle_ = -recoverThrottle_;
        recoverSteer_ = -recoverSteer_;
        blockedFor_ = 0.0f;
    }
    if (recoverLeft_ <= 0.0f) {
        recoverLeft_ = 0.0f;
        corridor_.Reset();
        aim_.reset();
        planFailed_ = false;
        RestartProgress(state.position);
    }
    return {recoverThrottle_, recoverSteer_, 0.0f};
}

void ChaseDriver::RestartProgress(Vec3 position) {
    progressFrom_ = position;
    stalledFor_ = 0.0f;
}

void ChaseDriver::LogOnce(const char* problem) {
    if (problem == lastProblem_) return;
    lastProblem_ = problem;
    Log::Line(std::string("ChaseDriver: ") + problem);
}

}  // namespace wf
