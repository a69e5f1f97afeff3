#pragma once

namespace wf {

struct SimOptions;

/// Writes the match options into the match setup and seeds the game's random numbers, as the
/// menus would before loading "GamePlay".
void ApplyMatchSetup(const SimOptions& options);

}  // namespace wf
