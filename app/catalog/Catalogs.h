#pragma once

namespace wf {

// Each group of components registers itself in its own file, so the groups grow independently.
void RegisterSpineComponents();
void RegisterMatchFlowComponents();
void RegisterCombatComponents();
void RegisterPresentationComponents();
void RegisterCareerLevelComponents();
void RegisterCareerMenuComponents();
void RegisterMenuComponents();
void RegisterSceneChainComponents();
void RegisterBattleMenuComponents();
void RegisterSceneToolComponents();
void RegisterCameraComponents();

}  // namespace wf
