#pragma once

namespace wf {

/// What the current GL context runs on; needs a current context.
class GlDriver {
  public:
    /// True on a rasteriser that runs on the processor (llvmpipe and its kin), where
    /// multisampling and anisotropic filtering cost far more than they show.
    static bool Software();
};

}  // namespace wf
