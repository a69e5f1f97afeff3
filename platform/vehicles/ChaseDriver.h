#pragma once

#include <array>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/vehicles/DriveTypes.h"
#include "platform/vehicles/NavCorridor.h"

namespace wf {

/// Drives one computer car at a target along the mesh: around obstacles, slowing for sharp
/// turns, straight at the target once it is close and in plain view, and backing out when stuck.
/// Deterministic: the same states give the same commands.
class ChaseDriver {
  public:
    /// `mesh` must outlive the driver. Without a ready mesh the car heads straight for targets.
    explicit ChaseDriver(const NavMesh* mesh);

    /// Called every physics step (60 Hz) for each computer car, by its driver component. With no
    /// target the car brakes. Cheap: the corridor is followed and the aim chosen on every other
    /// call, and a full path search runs only every 0.5 s, when the target jumps more than 8 m,
    /// or when the car lost its corridor.
    DriveCommand Drive(const DriveState& state, const std::optional<Vec3>& target);

    /// True while backing out after less than 1 m of progress in 0.8 s of throttle.
    bool Recovering() const { return recoverLeft_ > 0.0f; }

    /// How many times the car has started backing out.
    int Recoveries() const { return recoveries_; }

    /// True once the car, chasing a target, has stayed within 2 m of where it is now for the last
    /// 4 s whatever it tried: it should be set down somewhere clear. Stays true until Restart.
    bool GaveUp() const { return gaveUp_; }

    /// The car was set down at `position`: forget the old way and the old trouble.
    void Restart(Vec3 position);

    /// After a failed attempt to set the car down, ask again in half a second.
    void PutOffGivingUp();

  private:
    struct Aim {
        Vec3 point;
        /// Radians, unsigned, the way turns at `point` and the corners just after it.
        float turnAfter = 0.0f;
        /// The target itself, which is followed every call: it moves between looks.
        bool atTarget = false;
    };

    void FollowTarget(const DriveState& state, Vec3 target);
    bool ThinkDue(Vec3 target);
    bool PlanDue(const DriveState& state, Vec3 target) const;
    Aim ChooseAim(Vec3 position, Vec3 target);
    std::size_t NextCorner(const std::vector<Vec3>& corners, Vec3 position) const;
    static float TurnAfter(const std::vector<Vec3>& corners, std::size_t next, Vec3 position);
    DriveCommand Steer(const DriveState& state, const Aim& aim) const;
    void WatchProgress(const DriveState& state, const DriveCommand& command);
    DriveCommand Recover(const DriveState& state);
    void RestartProgress(Vec3 position);
    void WatchTrouble(const DriveState& state);
    void ForgetTrouble();
    void LogOnce(const char* problem);

    const NavMesh* mesh_;
    NavCorridor corridor_;
    std::optional<Vec3> lastTarget_;
    /// Worked out on the last look; none before the first and after the corridor was dropped.
    std::optional<Aim> aim_;
    int thinkIn_ = 0;
    float sincePlan_ = 0.0f;
    bool planFailed_ = false;
    float offsetAtPlan_ = 0.0f;
    Vec3 progressFrom_{0.0f};
    float stalledFor_ = 0.0f;
    float recoverLeft_ = 0.0f;
    float recoverSteer_ = 0.0f;
    float recoverThrottle_ = -1.0f;
    float blockedFor_ = 0.0f;
    Vec3 lastRecoverySpot_{1e9f};
    int repeats_ = 0;
    int recoveries_ = 0;
    // Where the car was every quarter second over the last 4 s, oldest overwritten first.
    static constexpr int kRecentSpots = 17;
    std::array<Vec3, kRecentSpots> recent_{};
    int recentCount_ = 0;
    int recentNext_ = 0;
    float sinceRecent_ = 0.0f;
    bool gaveUp_ = false;
    const char* lastProblem_ = nullptr;
};

}  // namespace wf
