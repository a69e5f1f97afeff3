#pragma once

#include "platform/scene/FieldTraits.h"

namespace wf {

/// One row of a level's mission table: what the level spawns and asks, and how long it lasts.
struct Mission {
    int Enemy = 0;           ///< enemy cars spawned; also the destroyed-car goal
    int chasepoint = 0;      ///< the checkpoint goal
    float matchtime = 0.0f;  ///< seconds on the match clock
};

/// A mission row in a scene file: {"Enemy": 3, "chasepoint": 0, "matchtime": 90}; a field left
/// out keeps 0.
template <>
struct FieldTraits<Mission> {
    static void Read(const nlohmann::json& j, Mission& v, FieldReader& reader) {
        detail::Expect(j.is_object(), "a mission row {\"Enemy\", \"chasepoint\", \"matchtime\"}");
        v = Mission{};
        if (j.contains("Enemy")) FieldTraits<int>::Read(j.at("Enemy"), v.Enemy, reader);
        if (j.contains("chasepoint"))
            FieldTraits<int>::Read(j.at("chasepoint"), v.chasepoint, reader);
        if (j.contains("matchtime"))
            FieldTraits<float>::Read(j.at("matchtime"), v.matchtime, reader);
    }
    static void Remap(Mission&, const RefRemap&) {}
    static nlohmann::json Write(const Mission& v) {
        return {{"Enemy", v.Enemy}, {"chasepoint", v.chasepoint}, {"matchtime", v.matchtime}};
    }
};

}  // namespace wf
