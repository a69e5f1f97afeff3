#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wf {

/// Where one float attribute sits in a vertex or instance record; attribute locations are
/// numbered in the order given.
struct StreamAttribute {
    int components;
    std::size_t offset;
};

/// A GPU buffer of records rewritten every frame, with the vertex array that reads it. Per
/// instance streams draw a four-corner strip per record, the corners made up in the shader.
class VertexStream {
  public:
    VertexStream() = default;
    ~VertexStream();
    VertexStream(const VertexStream&) = delete;
    VertexStream& operator=(const VertexStream&) = delete;

    /// Needs a current GL context.
    void Create(std::size_t stride, const std::vector<StreamAttribute>& attributes,
                bool perInstance);
    /// Replaces the contents with count records of the stride given to Create.
    void Upload(const void* records, std::size_t count);
    /// Per-vertex streams: the uploaded records as a triangle list.
    void DrawTriangles() const;
    /// Per-instance streams: one quad per uploaded record.
    void DrawQuads() const;

  private:
    std::uint32_t vao_ = 0;
    std::uint32_t buffer_ = 0;
    std::size_t stride_ = 0;
    std::size_t count_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace wf
