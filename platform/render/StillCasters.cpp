#include "platform/render/StillCasters.h"

#include <algorithm>
#include <cstring>

namespace wf {

StillCasters::Key::Key(std::uint64_t meshId, const Mat4& placement)
    : mesh(meshId), model(placement) {
    // FNV-1a over the mesh and the placement's bits, a word at a time: equal keys are equal bit
    // for bit. The last steps spread the high bits into the low ones that pick a bucket.
    std::uint64_t words[1 + sizeof(Mat4) / sizeof(std::uint64_t)];
    words[0] = mesh;
    std::memcpy(&words[1], &model, sizeof(Mat4));
    std::uint64_t h = 1469598103934665603ull;
    for (const std::uint64_t word : words) h = (h ^ word) * 1099511628211ull;
    h ^= h >> 32;
    h *= 0x9E3779B97F4A7C15ull;
    hash = static_cast<std::size_t>(h ^ (h >> 29));
}

bool StillCasters::Key::operator==(const Key& other) const {
    return hash == other.hash && mesh == other.mesh &&
           std::memcmp(&model, &other.model, sizeof(Mat4)) == 0;
}

void StillCasters::Begin() {
    std::swap(ages_, previous_);
    ages_.clear();
}

bool StillCasters::Note(std::uint64_t mesh, const Mat4& model) {
    const Key key{mesh, model};
    const auto [age, first] = ages_.try_emplace(key, 1);
    if (first) {
        const auto before = previous_.find(key);
        if (before != previous_.end()) age->second = before->second + 1;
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
