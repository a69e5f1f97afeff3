#pragma once

namespace wf {

/// Registers every component class the scene files may name. Call once before loading.
void RegisterComponents();

}  // namespace wf
