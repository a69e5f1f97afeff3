/*
 * Keeps a vertex array and a buffer that grows as needed, and draws whatever the last Upload put
 * there. Create comes first, since it fixes the record stride and ties the attributes to the
 * buffer. After that each Upload replaces the records and sets the count that the draw calls use.
 */
#include "platform/render/VertexStream.h"

#include <epoxy/gl.h>

namespace wf {

VertexStream::~VertexStream() {
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
    if (buffer_ != 0) glDeleteBuffers(1, &buffer_);
}

void VertexStream::Create(std::size_t stride, const std::vector<StreamAttribute>& attributes,
                          bool perInstance) {
    stride_ = stride;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        const auto location = static_cast<GLuint>(i);
        glEnableVertexAttribArray(location);
        // The vertex array remembers the buffer bound at this call, so drawing needs only the
        // vertex array bound.
        glVertexAttribPointer(location, attributes[i].components, GL_FLOAT, GL_FALSE,
                              static_cast<GLsizei>(stride),
                              reinterpret_cast<const void*>(attributes[i].offset));
        glVertexAttribDivisor(location, perInstance ? 1 : 0);
    }
    glBindVertexArray(0);
}

void VertexStream::Upload(const void* records, std::size_t count) {
    count_ = count;
    if (count == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Grows to twice the need, so slow growth does not reallocate each frame: 100 records make
    // room for 200, and 201 then make room for 402.
    if (count > capacity_) {
        capacity_ = count * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * stride_), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * stride_), records);
}

void VertexStream::DrawTriangles() const {
    if (count_ == 0) return;
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count_));
}

void VertexStream::DrawQuads() const {
    if (count_ == 0) return;
    glBindVertexArray(vao_);
    // Each record is one instance of four strip vertices, so 50 records draw 50 quads.
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count_));
}

}  // namespace wf
