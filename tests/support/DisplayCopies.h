#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/models/ModelLibrary.h"
#include "platform/scene/SceneObject.h"
#include "platform/visual/MeshHolder.h"

namespace wf::test {

/// A display copy of a car (showroom, garage) is drawn from its model: every piece with a mesh,
/// at any depth, names the node of the same name in the model named after the copy, and the
/// library has it.
inline void ExpectModelPieces(const SceneObject& copy, ModelLibrary& models,
                              const SceneObject* piece = nullptr) {
    for (const SceneObject* child : (piece ? piece : &copy)->Children()) {
        if (const auto* holder = child->Get<MeshHolder>()) {
            EXPECT_EQ(holder->model, copy.name + "/" + child->name) << copy.name;
            EXPECT_NE(models.Find(holder->model), nullptr) << holder->model;
        }
        ExpectModelPieces(copy, models, child);
    }
}

}  // namespace wf::test
