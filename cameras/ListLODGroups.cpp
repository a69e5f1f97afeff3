/*
 * Walks the owner's object tree depth first, gathers one name for each shown LodGroup, and logs
 * the names once with a rule and a total.
 */
#include "cameras/ListLODGroups.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/visual/LodGroup.h"

namespace wf {

namespace {

constexpr std::size_t kRuleLength = 47;

void Collect(const SceneObject& object, std::vector<std::string>& names) {
    // An inactive object ends the walk for its whole branch, so groups below it are not listed.
    if (!object.ActiveInHierarchy()) return;
    for (const auto& c : object.Components()) {
        if (dynamic_cast<const LodGroup*>(c.get()) && c->IsShown()) names.push_back(object.name);
    }
    for (const SceneObject* child : object.Children()) Collect(*child, names);
}

}  // namespace

std::vector<std::string> ListLODGroups::Lines(const SceneObject& root) {
    std::vector<std::string> lines;
    Collect(root, lines);
    // Taken before the rule is appended, or three groups would be reported as four.
    const std::size_t found = lines.size();
    lines.emplace_back(kRuleLength, '-');
    lines.push_back(std::to_string(found) + " LodGroups found");
    return lines;
}

void ListLODGroups::OnFirstRun() {
    for (const std::string& line : Lines(Owner())) Log::Line(line);
}

void ListLODGroups::Describe(ComponentInfoBuilder<ListLODGroups>& d) {
    d.Name("ListLODGroups");
}

}  // namespace wf
