/*
 * Counts how many frames in a row each caster has come back unchanged, and from those counts
 * chooses the set the kept map holds. A frame calls Begin, then Note for each caster, then End;
 * Note answers by the set an earlier End chose, Kept after End by the new one. The two age tables
 * trade places each frame, so a caster absent for one frame starts again at 1.
 */
#include "platform/render/StillCasters.h"

#include <algorithm>
#include <cstring>

namespace wf {

bool StillCasters::Key::operator==(const Key& other) const {
    return mesh == other.mesh && std::memcmp(&model, &other.model, sizeof(Mat4)) == 0;
}

std::size_t StillCasters::KeyHash::operator()(const Key& key) const {
    // FNV-1a over the mesh and the placement's bits: equal keys are equal bit for bit.
    std::uint64_t hash = 1469598103934665603ull;
    const auto mix = [&hash](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    };
    mix(&key.mesh, sizeof(key.mesh));
    mix(&key.model, sizeof(Mat4));
    return static_cast<std::size_t>(hash);
}

void StillCasters::Begin() {
    std::swap(ages_, previous_);
    ages_.clear();
}

bool StillCasters::Note(std::uint64_t mesh, const Mat4& model) {
    const Key key{mesh, model};
    // A caster noted twice in a frame ages once. One that stood at 119 last frame gets 120 here
    // and can join at End.
    if (!ages_.contains(key)) {
        const auto before = previous_.find(key);
        ages_[key] = before == previous_.end() ? 1 : before->second + 1;
    }
    return kept_.contains(key);
}

bool StillCasters::End() {
    ++sinceKeeping_;
    const bool lost = std::any_of(kept_.begin(), kept_.end(),
                                  [this](const Key& key) { return !ages_.contains(key); });
    const bool joined =
        sinceKeeping_ >= kJoinFrames && std::any_of(ages_.begin(), ages_.end(), [this](auto& a) {
            return a.second >= kSettleFrames && !kept_.contains(a.first);
        });
    if (!lost && !joined && !forgotten_) return false;
    forgotten_ = false;
    kept_.clear();
    // Whatever caused the rebuild, it takes in every settled caster, so losing one also brings in
    // those still waiting for kJoinFrames.
    for (const auto& [key, age] : ages_) {
        if (age >= kSettleFrames) kept_.insert(key);
    }
    sinceKeeping_ = 0;
    return true;
}

bool StillCasters::Kept(std::uint64_t mesh, const Mat4& model) const {
    return kept_.contains(Key{mesh, model});
}

void StillCasters::Forget() {
    ages_.clear();
    previous_.clear();
    kept_.clear();
    sinceKeeping_ = 0;
    forgotten_ = true;
}

}  // namespace wf
