#include "platform/vehicles/RaycastCar.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "platform/core/Log.h"
#include "platform/physics/WheelRig.h"

namespace wf {

namespace {

constexpr int kWheels = 4;
constexpr float kGravity = 9.81f;
// Up . world up below this counts as lying on the roof or the side.
constexpr float kUpsetUp = 0.3f;
constexpr float kUpsetSeconds = 3.0f;
/// Slower than this (m/s) with fewer than two wheels down, a car counts as beached.
constexpr float kBeachedSpeed = 1.0f;
/// Metres of clearance beside the car where a beached car is set down.
constexpr float kBeachedShift = 1.0f;
constexpr float kRightingLift = 1.0f;
// Full lock is reached in a quarter second, so a tap on the stick does not jerk the car.
constexpr float kSteerLocksPerSecond = 4.0f;
// A coasting car slows a little, as a drivetrain would, and stays parked on gentle slopes.
constexpr float kCoastBrake = 0.05f;
// Below this share of the acceleration its engine asks for, a car counts as held back (by a
// wall, a car it pushes); its driven tyres then spin and lose side grip, so the tail swings round
// at full lock instead of holding the car pinned nose first.
constexpr float kHeldShare = 0.35f;
// m/s^2 of asked acceleration under which a car is not judged at all (coasting, at top speed).
constexpr float kJudgedPush = 1.0f;
// How fast the spin follows, 1/s: a blocked car spins up within a fifth of a second, and the
// tyres bite again only over the next second, so a car half turned from the wall keeps turning.
constexpr float kSpinUpRate = 5.0f;
constexpr float kSpinDownRate = 1.0f;
// Share of the tyres' grip a fully spinning wheel loses.
constexpr float kSpinGripLoss = 0.9f;
// Share of the engine's force with which spinning front tyres throw the nose towards the lock.
constexpr float kSpinThrow = 1.5f;
// A hard landing may put four times the car's weight on one spring before Bullet clips it.
constexpr float kMaxSpringLoadInWeights = 4.0f;

std::optional<std::string> CarProblem(const CarDesc& desc) {
    const float lengths[] = {desc.mass, desc.wheelRadius, desc.wheelWidth,
                             desc.suspensionRestLength, desc.topSpeed};
    for (float value : lengths) {
        if (!std::isfinite(value) || value <= 0.0f) {
            return "mass, wheel size, suspension rest length and top speed must be finite and > 0";
        }
    }
    const float others[] = {desc.suspensionStiffness,   desc.suspensionDamping,
                            desc.suspensionCompression, desc.frictionSlip,
                            desc.maxEngineForce,        desc.maxBrakeForce,
                            desc.maxSteerDegrees,       desc.dragCoefficient,
                            desc.centreOfMassDrop,      desc.chassisFriction};
    for (float value : others) {
        if (!std::isfinite(value) || value < 0.0f)
            return "car tuning values must be finite and >= 0";
    }
    if (!(desc.rollInfluence >= 0.0f && desc.rollInfluence <= 1.0f))
        return "roll influence must be within 0..1";
    return std::nullopt;
}

BodyDesc ChassisDesc(const CarDesc& desc, const Vec3& position, const Quat& rotation) {
    BodyDesc body;
    body.mass = desc.mass;
    body.boxes.push_back({desc.chassisHalfExtents, Vec3(0.0f, desc.centreOfMassDrop, 0.0f),
                          kIdentityRotation, desc.userData});
    body.boxes.insert(body.boxes.end(), desc.extraBoxes.begin(), desc.extraBoxes.end());
    body.position = position;
    body.rotation = rotation;
    body.layer = desc.layer;
    body.mask = desc.mask;
    body.userData = desc.userData;
    // Air drag is applied explicitly each step, so Bullet's own damping would count it twice.
    body.linearDamping = 0.0f;
    body.angularDamping = desc.angularDamping;
    body.friction = desc.chassisFriction;
    return body;
}

SuspensionTuning Tuning(const CarDesc& desc) {
    SuspensionTuning tuning;
    tuning.stiffness = desc.suspensionStiffness;
    tuning.compression = desc.suspensionCompression;
    tuning.damping = desc.suspensionDamping;
    tuning.maxTravel = desc.suspensionRestLength;
    tuning.frictionSlip = desc.frictionSlip;
    tuning.maxSpringForce = desc.mass * kGravity * kMaxSpringLoadInWeights;
    return tuning;
}

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float Clamped(float value, float low, float high, const char* name) {
    if (std::isfinite(value)) return std::clamp(value, low, high);
    Log::Line(std::string("RaycastCar::SetControls: ") + name + " is not finite; using 0");
    return 0.0f;
}

// Yaw that keeps the car's heading; a car standing on its nose or tail is headed by its roof.
float Heading(const Quat& rotation) {
    Vec3 forward = rotation * Vec3(0.0f, 0.0f, 1.0f);
    if (forward.x * forward.x + forward.z * forward.z < 0.01f) {
        const Vec3 up = rotation * Vec3(0.0f, 1.0f, 0.0f);
        forward = forward.y < 0.0f ? up : -up;
    }
    return std::atan2(forward.x, forward.z);
}

}  // namespace

struct RaycastCar::State {
    State(PhysicsWorld& w, const CarDesc& d) : world(w), desc(d), tuning(Tuning(d)) {}

    void Build(const Vec3& position, const Quat& rotation);
    void AddWheels();
    float Speed() const;
    Quat Rotation() const { return world.GetPose(body).rotation; }
    void Steer(float dt);
    void Drive(float dt);
    float EngineForce(float speed, float dt) const;
    void Drag();
    void Spin(float dt, float force);
    void ThrowNose();
    void WatchUpset(float dt);
    int WheelsOnGround() const;
    void Right(bool sideways);
    void Place(const Vec3& position, const Quat& rotation);

    PhysicsWorld& world;
    CarDesc desc;
    SuspensionTuning tuning;
    BodyId body = 0;
    /// Only for a car with a body.
    std::unique_ptr<WheelRig> wheels;
    float throttle = 0.0f;
    float steer = 0.0f;
    float brake = 0.0f;
    /// Radians, positive to the right, following `steer` at a limited rate.
    float steerAngle = 0.0f;
    /// 0..1: how far the driven wheels spin because the car does not move as the engine pushes.
    float spin = 0.0f;
    /// The forward speed and the engine's asked acceleration (m/s^2) of the previous step.
    float lastSpeed = 0.0f;
    float lastPush = 0.0f;
    float upsetSeconds = 0.0f;
    int rightingCount = 0;
};

void RaycastCar::State::Build(const Vec3& position, const Quat& rotation) {
    if (const auto problem = CarProblem(desc)) {
        Log::Line("RaycastCar: " + *problem + "; the car has no body");
        return;
    }
    body = world.CreateBody(ChassisDesc(desc, position, rotation));
    if (body == 0) {
        Log::Line("RaycastCar: the world refused the chassis; the car has no body");
        return;
    }
    wheels = std::make_unique<WheelRig>(world, body, tuning);
    AddWheels();
}

void RaycastCar::State::AddWheels() {
    const float x = desc.chassisHalfExtents.x - 0.5f * desc.wheelWidth;
    const float z = desc.chassisHalfExtents.z - desc.wheelRadius;
    // Fully extended, a wheel's centre is level with the floor of the chassis box.
    const float y = desc.centreOfMassDrop - desc.chassisHalfExtents.y + desc.suspensionRestLength;
    const Vec3 mounts[kWheels] = {{-x, y, z}, {x, y, z}, {-x, y, -z}, {x, y, -z}};
    for (int i = 0; i < kWheels; ++i) {
        wheels->AddWheel(
            {mounts[i], desc.suspensionRestLength, desc.wheelRadius, i < 2, desc.rollInfluence});
    }
}

float RaycastCar::State::Speed() const {
    return glm::dot(world.LinearVelocity(body), Rotation() * Vec3(0.0f, 0.0f, 1.0f));
}

void RaycastCar::State::Steer(float dt) {
    const float lock = glm::radians(desc.maxSteerDegrees);
    const float most = kSteerLocksPerSecond * lock * dt;
    steerAngle += std::clamp(steer * lock - steerAngle, -most, most);
    wheels->SetSteering(0, steerAngle);
    wheels->SetSteering(1, steerAngle);
}

void RaycastCar::State::Drive(float dt) {
    // Bullet ignores a wheel's brake while its engine pushes, so braking cuts the engine.
    const bool braking = brake > 0.0f;
    const float force = braking ? 0.0f : EngineForce(Speed(), dt);
    const float brakeFraction = braking ? brake : (throttle == 0.0f ? kCoastBrake : 0.0f);
    // Bullet's brake is the largest impulse per step that may stop a wheel's rolling.
    const float brakeImpulse = brakeFraction * desc.maxBrakeForce * dt;
    for (int i = 0; i < kWheels; ++i) {
        wheels->SetEngineForce(i, force / kWheels);
        wheels->SetBrake(i, brakeImpulse);
    }
    Spin(dt, force);
}

void RaycastCar::State::Spin(float dt, float force) {
    const float speed = Speed();
    const float gained = (speed - lastSpeed) / dt;
    // Only tyres on the ground can spin against something; in the air the engine pushes nothing.
    const bool judged = std::abs(lastPush) > kJudgedPush && WheelsOnGround() > 0;
    const bool held = judged && gained / lastPush < kHeldShare;
    const float rate = held ? kSpinUpRate : kSpinDownRate;
    spin += ((held ? 1.0f : 0.0f) - spin) * std::min(rate * dt, 1.0f);
    lastSpeed = speed;
    lastPush = force / desc.mass;
    for (int i = 0; i < kWheels; ++i)
        wheels->SetGrip(i, desc.frictionSlip * (1.0f - kSpinGripLoss * spin));
    ThrowNose();
}

// Tyres that spin against a wall still scrub sideways: the front ones carry the nose the way
// they point (the other way in reverse), which is how a pinned car turns free.
void RaycastCar::State::ThrowNose() {
    const float lock = glm::radians(desc.maxSteerDegrees);
    if (spin <= 0.0f || lock <= 0.0f) return;
    const Pose pose = world.GetPose(body);
    const Vec3 right = pose.rotation * Vec3(1.0f, 0.0f, 0.0f);
    const Vec3 frontAxle =
        pose.position +
        pose.rotation * Vec3(0.0f, 0.0f, desc.chassisHalfExtents.z - desc.wheelRadius);
    const float share = steerAngle / lock * throttle * spin * kSpinThrow;
    world.AddForceAtPoint(body, right * (share * desc.maxEngineForce), frontAxle);
}

float RaycastCar::State::EngineForce(float speed, float dt) const {
    const float wanted = throttle * desc.maxEngineForce;
    // Never more than brings the car to top speed within this step, so it never overshoots.
    const float limit = throttle > 0.0f ? desc.topSpeed - speed : -desc.topSpeed - speed;
    const float room = limit * desc.mass / dt;
    return throttle > 0.0f ? std::min(wanted, std::max(room, 0.0f))
                           : std::max(wanted, std::min(room, 0.0f));
}

void RaycastCar::State::Drag() {
    const Vec3 velocity = world.LinearVelocity(body);
    world.AddForce(body, -desc.dragCoefficient * glm::length(velocity) * velocity);
}

int RaycastCar::State::WheelsOnGround() const {
    int touching = 0;
    for (int i = 0; i < wheels->WheelCount(); ++i) {
        if (wheels->Touching(i)) ++touching;
    }
    return touching;
}

void RaycastCar::State::WatchUpset(float dt) {
    const Vec3 up = Rotation() * Vec3(0.0f, 1.0f, 0.0f);
    // Beached on another car or a loose part, wheels in the air, going nowhere: as stuck as on
    // its roof, and set down beside where it was.
    const bool upset = up.y < kUpsetUp;
    const bool beached = !upset && WheelsOnGround() < 2 && std::abs(Speed()) < kBeachedSpeed;
    upsetSeconds = upset || beached ? upsetSeconds + dt : 0.0f;
    if (upsetSeconds >= kUpsetSeconds) Right(beached);
}

void RaycastCar::State::Right(bool sideways) {
    const Pose pose = world.GetPose(body);
    const Quat upright = glm::angleAxis(Heading(pose.rotation), Vec3(0.0f, 1.0f, 0.0f));
    const Vec3 aside =
        sideways ? upright * Vec3(desc.chassisHalfExtents.x * 2.0f + kBeachedShift, 0.0f, 0.0f)
                 : Vec3(0.0f);
    Place(pose.position + aside + Vec3(0.0f, kRightingLift, 0.0f), upright);
    ++rightingCount;
}

void RaycastCar::State::Place(const Vec3& position, const Quat& rotation) {
    world.SetPose(body, position, rotation);
    world.SetLinearVelocity(body, Vec3(0.0f));
    world.SetAngularVelocity(body, Vec3(0.0f));
    wheels->ResetSuspension();
    upsetSeconds = 0.0f;
    spin = 0.0f;
    lastSpeed = 0.0f;
    lastPush = 0.0f;
}

RaycastCar::RaycastCar(PhysicsWorld& world, const CarDesc& desc, const Vec3& position,
                       const Quat& rotation)
    : state_(std::make_unique<State>(world, desc)) {
    state_->Build(position, rotation);
}

RaycastCar::~RaycastCar() {
    if (!state_->wheels) return;
    // The rig lets go of the chassis first, or the world would refuse to destroy it.
    state_->wheels.reset();
    state_->world.DestroyBody(state_->body);
}

void RaycastCar::SetDown(const Vec3& position, float heading) {
    if (!state_->wheels) return;
    if (!Finite(position) || !std::isfinite(heading)) {
        Log::Line("RaycastCar::SetDown: position or heading is not finite; the car stays put");
        return;
    }
    state_->Place(position, glm::angleAxis(heading, Vec3(0.0f, 1.0f, 0.0f)));
}

BodyId RaycastCar::Body() const {
    return state_->body;
}

void RaycastCar::SetControls(float throttle, float steer, float brake) {
    state_->throttle = Clamped(throttle, -1.0f, 1.0f, "throttle");
    state_->steer = Clamped(steer, -1.0f, 1.0f, "steer");
    state_->brake = Clamped(brake, 0.0f, 1.0f, "brake");
}

void RaycastCar::BeforeStep(float dt) {
    if (!state_->wheels) return;
    if (!std::isfinite(dt) || dt <= 0.0f) {
        Log::Line("RaycastCar::BeforeStep: dt must be finite and > 0; ignored");
        return;
    }
    state_->Steer(dt);
    state_->Drive(dt);
    // Run here rather than as Bullet's end-of-step action, so that the springs' push and gravity
    // meet in the same step and a parked car reads zero velocity between steps.
    state_->wheels->Update(dt);
    state_->Drag();
    state_->WatchUpset(dt);
}

float RaycastCar::SpeedMs() const {
    return state_->wheels ? state_->Speed() : 0.0f;
}

Vec3 RaycastCar::Velocity() const {
    return state_->wheels ? state_->world.LinearVelocity(state_->body) : Vec3{0.0f};
}

Vec3 RaycastCar::Forward() const {
    return state_->wheels ? state_->Rotation() * Vec3(0.0f, 0.0f, 1.0f) : Vec3(0.0f, 0.0f, 1.0f);
}

Vec3 RaycastCar::Up() const {
    return state_->wheels ? state_->Rotation() * Vec3(0.0f, 1.0f, 0.0f) : Vec3(0.0f, 1.0f, 0.0f);
}

bool RaycastCar::UpsideDown() const {
    return Up().y < kUpsetUp;
}

float RaycastCar::Slip() const {
    if (!state_->wheels) return 0.0f;
    float most = 0.0f;
    for (int i = 0; i < kWheels; ++i) {
        if (state_->wheels->Touching(i)) most = std::max(most, state_->wheels->Slip(i));
    }
    return most;
}

int RaycastCar::RightingCount() const {
    return state_->rightingCount;
}

int RaycastCar::WheelCount() const {
    return state_->wheels ? state_->wheels->WheelCount() : 0;
}

Pose RaycastCar::WheelPose(int i) const {
    if (!state_->wheels) return {};
    if (i < 0 || i >= WheelCount()) {
        Log::Line("RaycastCar::WheelPose: no wheel " + std::to_string(i) +
                  "; giving the chassis pose");
        return state_->world.GetPose(state_->body);
    }
    return state_->wheels->WheelPose(i);
}

}  // namespace wf
