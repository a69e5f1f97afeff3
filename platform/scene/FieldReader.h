#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace wf {

class SceneObject;
class Tracked;

/// A field value that cannot be read; the loader adds file, object path and field name.
class FieldError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// What a field needs from the loader while it is read from a scene or template file.
class FieldReader {
  public:
    virtual ~FieldReader() = default;
    /// Resolves an object path once the whole file is built; `assign` gets the object. A path
    /// that names nothing stops the load with a message.
    virtual void ResolveObject(const std::string& path,
                               std::function<void(SceneObject&)> assign) = 0;
    /// The template named `name` ("@name" in files); throws FieldError if there is none.
    virtual SceneObject& Template(const std::string& name) = 0;
};

/// Maps a reference into a template's tree onto the matching part of its clone.
using RefRemap = std::function<Tracked*(Tracked*)>;

}  // namespace wf
