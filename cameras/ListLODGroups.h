#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentInfo.h"

namespace wf {

class SceneObject;

/// Inventory tool: when it first runs it logs the name of every shown level-of-detail group in
/// its object and below, a rule of dashes, and how many there were.
class ListLODGroups : public Component {
  public:
    /// The lines for `root` and its descendants, in that order.
    static std::vector<std::string> Lines(const SceneObject& root);

    static void Describe(ComponentInfoBuilder<ListLODGroups>& d);

  protected:
    void OnFirstRun() override;
};

}  // namespace wf
