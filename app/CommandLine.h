#pragma once

namespace wf {

/// Parses the command line and runs the chosen way of playing; returns the process exit code
/// (2 for a bad option).
int RunCommandLine(int argc, char** argv);

}  // namespace wf
