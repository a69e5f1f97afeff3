#pragma once

namespace wf {

/// Work that belongs to a world's step itself, such as a car's engine and suspension rays, so that
/// whoever steps the world need not know who takes part. PhysicsWorld::Step calls each registered
/// participant once, in registration order, before the world moves anything.
class StepParticipant {
  public:
    virtual ~StepParticipant() = default;
    /// `dt` is the step's length in seconds, > 0.
    virtual void BeforeStep(float dt) = 0;

  protected:
    StepParticipant() = default;
    StepParticipant(const StepParticipant&) = default;
    StepParticipant& operator=(const StepParticipant&) = default;
};

}  // namespace wf
