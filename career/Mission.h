#pragma once

#include <string>

#include "platform/scene/FieldTraits.h"

namespace wf {

/// One row of a level's mission table: what the level spawns and asks, and how long it lasts.
struct Mission {
    int Enemy = 0;           ///< enemy cars spawned; also the destroyed-car goal
    int chasepoint = 0;      ///< the checkpoint goal
    float matchtime = 0.0f;  ///< seconds on the match clock
    /// The mission reward a won level pays on top of its cars and checkpoints; 0 leaves the
    /// match setup's missionReward as it is.
    int reward = 0;
    /// Full health of each enemy car this level spawns; 0 keeps the car template's.
    int enemyHealth = 0;
};

/// A mission row in a scene file: {"Enemy": 3, "chasepoint": 0, "matchtime": 90, "reward": 1000,
/// "enemyHealth": 60}; a field left out keeps 0.
template <>
struct FieldTraits<Mission> {
    static void Read(const FieldValue& value, Mission& v, FieldReader& reader) {
        static constexpr const char* kShape =
            "a mission row {\"Enemy\", \"chasepoint\", \"matchtime\", \"reward\", "
            "\"enemyHealth\"}";
        v = Mission{};
        value.WithMember("Enemy", kShape,
                         [&](const FieldValue& m) { FieldTraits<int>::Read(m, v.Enemy, reader); });
        value.WithMember("chasepoint", kShape, [&](const FieldValue& m) {
            FieldTraits<int>::Read(m, v.chasepoint, reader);
        });
        value.WithMember("matchtime", kShape, [&](const FieldValue& m) {
            FieldTraits<float>::Read(m, v.matchtime, reader);
        });
        value.WithMember("reward", kShape,
                         [&](const FieldValue& m) { FieldTraits<int>::Read(m, v.reward, reader); });
        value.WithMember("enemyHealth", kShape, [&](const FieldValue& m) {
            FieldTraits<int>::Read(m, v.enemyHealth, reader);
        });
    }
    static void Remap(Mission&, const RefRemap&) {}
    static std::string Write(const Mission& v) {
        return "{\"Enemy\": " + FieldText::Whole(v.Enemy) +
               ", \"chasepoint\": " + FieldText::Whole(v.chasepoint) +
               ", \"matchtime\": " + FieldText::Number(v.matchtime) +
               ", \"reward\": " + FieldText::Whole(v.reward) +
               ", \"enemyHealth\": " + FieldText::Whole(v.enemyHealth) + "}";
    }
};

}  // namespace wf
