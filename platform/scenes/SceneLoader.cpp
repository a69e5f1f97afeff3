/*
 * Turns scene and template JSON into objects of a Scene in two passes. BuildObject first creates
 * the tree and reads its components, while references to other objects are queued in pending_.
 * ResolveAll then looks the paths up, hands each target to its field and runs the component
 * validators; it has to come last, since a path may name an object built later or in another
 * included file. Templates are built on demand by a nested FileBuild that shares the LoadState.
 * SceneLoader::Read gathers files beforehand for Build, while BuildJson reads them as they are
 * needed.
 */
#include "platform/scenes/SceneLoader.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenes/JsonFieldValue.h"
#include "platform/scenes/JsonFile.h"

namespace wf {

// NOLINTNEXTLINE(bugprone-exception-escape): the JSON library's destructor may allocate.
struct SceneFiles {
    std::string label;  ///< the scene file's path, for messages
    nlohmann::json document;
    std::map<std::string, nlohmann::json> includes;   ///< by path
    std::map<std::string, nlohmann::json> templates;  ///< by template name
};

namespace {

// Showing, hiding, paths and teardown all walk the tree recursively; capping the nesting keeps
// every such walk far from the stack limit. The shipped files nest at most five deep.
constexpr int kMaxNesting = 64;

/// Runs one step of a load so that whatever it throws on bad input leaves as a SceneLoadError
/// that starts with `label`.
template <typename Step>
decltype(auto) AtLoaderEdge(const std::string& label, Step&& step) {
    try {
        return step();
    } catch (const SceneLoadError&) {
        // Already carries its file and place, so adding the label again would only repeat it.
        throw;
    } catch (const std::exception& e) {
        throw SceneLoadError(label + ": " + e.what());
    }
}

/// What every file of one load shares: the templates being built (to catch cycles), the
/// holder of each one-per-scene component so far, and the files read ahead, if any.
struct LoadState {
    // Names whose build has begun but not finished; Template adds and removes them.
    std::set<std::string> loading;
    // Keyed by the address of the component's info, with the path of the first holder kept for the
    // message about a second one.
    std::map<const ComponentInfo*, std::string> singles;
    const SceneFiles* readAhead = nullptr;
};

/// The file read ahead under `key`, or nullptr.
const nlohmann::json* Ahead(const std::map<std::string, nlohmann::json>* files,
                            const std::string& key) {
    // Callers pass null when nothing was read ahead, and then read the file themselves. Includes
    // are keyed by full path, templates by bare name.
    if (!files) return nullptr;
    const auto it = files->find(key);
    return it == files->end() ? nullptr : &it->second;
}

/// An object built from a file and the active flag the file asks for.
struct BuiltObject {
    SceneObject* object;
    bool active;
};

/// One file being built: its objects, and the references to resolve once all exist.
class FileBuild : public FieldReader {
  public:
    FileBuild(const SceneLoader& loader, Scene& scene, std::string label, SceneObject* templateRoot,
              LoadState& state)
        : loader_(loader),
          scene_(scene),
          label_(std::move(label)),
          templateRoot_(templateRoot),
          state_(state) {}

    /// `level` counts the object and its parents within this file (a root is level 1).
    BuiltObject BuildObject(const nlohmann::json& j, SceneObject* parent,
                            SceneObject* into = nullptr, int level = 1);
    void ResolveAll();
    /// Names the file the next objects come from (an included part of a scene).
    void SetFile(std::string label) { label_ = std::move(label); }

    void ResolveObject(const std::string& path, std::function<void(SceneObject&)> assign) override {
        // The object, field and file are captured now because current_, field_ and label_ will
        // have moved on by the time ResolveAll uses the entry.
        pending_.push_back({path, std::move(assign), current_, field_, label_});
    }
    SceneObject& Template(const std::string& name) override;

  private:
    // A reference waiting for its target. `from` is where a relative path starts, and `file`
    // restores the right label when a scene spans several files.
    struct Pending {
        std::string path;
        std::function<void(SceneObject&)> assign;
        SceneObject* from;
        std::string field;
        std::string file;
    };
    // A component waiting for its validator, which runs only after all references are assigned.
    struct Built {
        SceneObject* object;
        Component* component;
        std::string file;
    };
    [[noreturn]] void Fail(const SceneObject* object, const std::string& field,
                           const std::string& what) const {
        // Builds messages such as "level.json: object /Yard/Crate: field layer: ..."; the object
        // and field parts are left out when null or empty.
        std::string where = label_;
        if (object) where += ": object " + object->Path();
        if (!field.empty()) where += ": field " + field;
        throw SceneLoadError(where + ": " + what);
    }
    /// Runs `read` for `field` of `o`; any failure names the object and the field.
    template <typename Read>
    void Field(const SceneObject& o, const std::string& field, Read&& read) {
        try {
            read();
        } catch (const SceneLoadError&) {
            // A template loaded while this field was read has already named its own file and
            // place, so its error passes unchanged.
            throw;
        } catch (const std::exception& e) {
            Fail(&o, field, e.what());
        }
    }
    bool ReadActive(const nlohmann::json& j, const SceneObject& o);
    void ReadObjectKeys(const nlohmann::json& j, SceneObject& o);
    void ReadPlacement(const nlohmann::json& j, SceneObject& o);
    void ReadComponent(const nlohmann::json& j, SceneObject& o);
    void ClaimSingle(const ComponentInfo& info, const SceneObject& o);
    SceneObject* Lookup(const std::string& path, SceneObject* from) const;

    const SceneLoader& loader_;
    Scene& scene_;
    std::string label_;
    SceneObject* templateRoot_;
    LoadState& state_;
    std::vector<Pending> pending_;
    std::vector<Built> built_;
    // The object and field being read, kept as members so that ResolveObject, called back from
    // within a field's reader, can record where the request came from.
    SceneObject* current_ = nullptr;
    std::string field_;
};

const std::set<std::string> kObjectKeys = {"name",     "tag",   "layer",      "active",  "position",
                                           "rotation", "scale", "components", "children"};

// A missing "active" means true. The flag is returned rather than applied, because BuildObject
// holds it back for roots.
bool FileBuild::ReadActive(const nlohmann::json& j, const SceneObject& o) {
    bool active = true;
    if (j.contains("active"))
        Field(o, "active", [&] { active = JsonFieldValue(j.at("active")).Flag(); });
    return active;
}

// Keys outside kObjectKeys fail the load, so a misspelt key is reported instead of ignored. A new
// object key must be added to that set as well as read.
void FileBuild::ReadObjectKeys(const nlohmann::json& j, SceneObject& o) {
    for (const auto& [key, value] : j.items()) {
        if (!kObjectKeys.contains(key)) Fail(&o, key, "unknown object key");
    }
    if (j.contains("tag")) Field(o, "tag", [&] { o.tag = JsonFieldValue(j.at("tag")).Text(); });
    if (j.contains("layer")) {
        Field(o, "layer",
              [&] { o.layer = static_cast<int>(JsonFieldValue(j.at("layer")).Whole(0, 31)); });
    }
    ReadPlacement(j, o);
}

// A missing position or scale leaves the object's own value, but rotation is always written:
// without the key it becomes the rotation for zero degrees on each axis.
void FileBuild::ReadPlacement(const nlohmann::json& j, SceneObject& o) {
    auto vec = [&](const char* key, Vec3& out) {
        if (!j.contains(key)) return;
        Field(o, key, [&] { FieldTraits<Vec3>::Read(JsonFieldValue(j.at(key)), out, *this); });
    };
    vec("position", o.placement.localPosition);
    Vec3 euler{0.0f};
    vec("rotation", euler);
    o.placement.localRotation = EulerDegrees(euler);
    vec("scale", o.placement.localScale);
}

void FileBuild::ClaimSingle(const ComponentInfo& info, const SceneObject& o) {
    if (!info.onePerScene) return;
    // emplace inserts only when the type has no holder yet; otherwise `first` points at the
    // earlier one. Since nested template builds share state_, a component inside a template counts
    // towards the same limit.
    const auto [first, claimed] = state_.singles.emplace(&info, o.Path());
    if (!claimed) {
        Fail(&o, info.name,
             "a second " + info.name + " (the first is on " + first->second +
                 "); a scene holds at most one");
    }
}

// Creates one component, attaches it to `o` and fills its fields from the remaining keys.
// References among those fields are only queued here.
void FileBuild::ReadComponent(const nlohmann::json& j, SceneObject& o) {
    if (!j.is_object() || !j.contains("type") || !j.at("type").is_string())
        Fail(&o, "components", "each component needs a \"type\" text");
    const std::string type = j.at("type").get<std::string>();
    const ComponentInfo* info = ComponentRegistry::Find(type);
    if (!info) Fail(&o, "components", "unknown component type \"" + type + "\"");
    ClaimSingle(*info, o);
    std::unique_ptr<Component> component = info->create();
    // Taken before ownership moves to the object, since `component` is null after the move.
    Component& c = *component;
    o.AddComponent(std::move(component), *info);
    built_.push_back({&o, &c, label_});
    current_ = &o;
    for (auto entry = j.begin(); entry != j.end(); ++entry) {
        const std::string& key = entry.key();
        if (key == "type") continue;
        // Messages show the field as type and key, so key "speed" on type "Mover" reads as
        // "Mover.speed".
        field_ = type;
        field_.append(".").append(key);
        const FieldInfo* f = info->FindField(key);
        if (!f) Fail(&o, field_, "no such field on " + type);
        const JsonFieldValue value(entry.value());
        Field(o, field_, [&] { f->read(c, value, *this); });
    }
    // Ends this component's context, so a stale field name is not attached to a later reference.
    field_.clear();
}

// Builds one object and, by recursion, its children, returning it with the active flag the file
// asked for. With `into` the JSON fills that existing object, as for a template root, and its
// "name" is checked but not used to create anything.
BuiltObject FileBuild::BuildObject(const nlohmann::json& j, SceneObject* parent, SceneObject* into,
                                   int level) {
    // Level 64 is still accepted and level 65 fails. The check precedes creation, so the message
    // names the parent, the last object that exists.
    if (level > kMaxNesting)
        Fail(parent, "children",
             "objects nest more than " + std::to_string(kMaxNesting) + " levels deep");
    if (!j.is_object()) Fail(parent, "", "an object must be a JSON object");
    if (!j.contains("name") || !j.at("name").is_string())
        Fail(parent, "name", "every object needs a name");
    SceneObject& o = into ? *into : scene_.CreateObject(j.at("name").get<std::string>(), parent);
    const bool active = ReadActive(j, o);
    // Roots stay hidden until the whole file is built and resolved.
    o.SetActive(parent ? active : false);
    ReadObjectKeys(j, o);
    if (j.contains("components")) {
        if (!j.at("components").is_array()) Fail(&o, "components", "expected a list");
        for (const auto& c : j.at("components")) ReadComponent(c, o);
    }
    if (j.contains("children")) {
        if (!j.at("children").is_array()) Fail(&o, "children", "expected a list");
        for (const auto& child : j.at("children")) BuildObject(child, &o, nullptr, level + 1);
    }
    return {&o, active};
}

// Walks a path one part at a time and gives null as soon as a part is not found. A leading "/"
// starts at the scene, or inside a template at its root, whose own name is not part of the path.
// Other paths start at `from`, where "." stays and ".." climbs; an empty path is `from` itself.
SceneObject* FileBuild::Lookup(const std::string& path, SceneObject* from) const {
    if (path.starts_with('@')) return scene_.FindTemplate(path.substr(1));
    if (path.starts_with('/')) {
        if (!templateRoot_) return scene_.FindByPath(path);
        SceneObject* o = templateRoot_;
        std::size_t pos = 1;
        while (o && pos < path.size()) {
            // With no further slash, find gives npos and min cuts it to the length. For "/A/BC"
            // pos starts at 1, next is 2 and the part is "A"; then pos is 3, next is 5, the part
            // is "BC", and pos 6 ends the loop.
            const std::size_t next = std::min(path.find('/', pos), path.size());
            o = o->FindChild(path.substr(pos, next - pos));
            pos = next + 1;
        }
        return o;
    }
    SceneObject* o = from;
    std::size_t pos = 0;
    while (o && pos < path.size()) {
        const std::size_t next = std::min(path.find('/', pos), path.size());
        const std::string part = path.substr(pos, next - pos);
        if (part == "..") {
            // Climbing above a root gives null, which ends the loop and reports the path as naming
            // no object.
            o = o->Parent();
        } else if (part != ".") {
            o = o->FindChild(part);
        }
        pos = next + 1;
    }
    return o;
}

// Returns the scene's template of that name, building it on first use. Later references share the
// one object, so its file is built once per scene.
SceneObject& FileBuild::Template(const std::string& name) {
    if (SceneObject* existing = scene_.FindTemplate(name)) return *existing;
    if (state_.loading.contains(name))
        throw FieldError("template @" + name + " refers back to itself");
    const std::string file = loader_.AssetsDir() + "/templates/" + name + ".json";
    const nlohmann::json* ahead =
        Ahead(state_.readAhead ? &state_.readAhead->templates : nullptr, name);
    nlohmann::json readNow;
    // `readNow` only owns the JSON when nothing was read ahead; `j` then refers to it, so it must
    // stay alive until the build is done.
    const nlohmann::json& j = ahead ? *ahead : (readNow = loader_.ReadFile(file));
    // Stays in the set until ResolveAll returns, because templates this one names can be built
    // both while its fields are read and while its references are resolved.
    state_.loading.insert(name);
    SceneObject& root = scene_.CreateTemplate(name);
    FileBuild build(loader_, scene_, file, &root, state_);
    // BuildObject hides any object without a parent, so the flag the file asked for has to be
    // applied afterwards.
    root.SetActive(build.BuildObject(j, nullptr, &root).active);
    build.ResolveAll();
    state_.loading.erase(name);
    return root;
}

// Second pass: assigns every queued reference, then validates the components. Validators run in a
// loop of their own so that each sees its component with all references filled in, whatever order
// the objects were built in.
void FileBuild::ResolveAll() {
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        Pending& p = pending_[i];
        // Fail prefixes label_, which by now names the last file built, so it is set back to the
        // file this reference came from.
        label_ = p.file;
        SceneObject* target = nullptr;
        if (p.path.starts_with('@')) {
            try {
                target = &Template(p.path.substr(1));
            } catch (const FieldError& e) {
                // Rethrown with the asking object and field, so the message shows who wanted the
                // template as well as what went wrong in it.
                Fail(p.from, p.field, e.what());
            } catch (const SceneLoadError& e) {
                Fail(p.from, p.field, std::string("template ") + p.path + ": " + e.what());
            }
        } else {
            target = Lookup(p.path, p.from);
        }
        if (!target) Fail(p.from, p.field, "\"" + p.path + "\" names no object");
        try {
            // The target exists, but the field may still refuse it by throwing FieldError; the
            // path is added so the message says which object was refused.
            p.assign(*target);
        } catch (const FieldError& e) {
            Fail(p.from, p.field, "\"" + p.path + "\": " + e.what());
        }
    }
    pending_.clear();
    for (const Built& b : built_) {
        // Validation is optional per component type; an empty text from the validator means no
        // problem.
        if (!b.component->Info().validate) continue;
        const std::string problem = b.component->Info().validate(*b.component);
        label_ = b.file;
        if (!problem.empty()) Fail(b.object, b.component->TypeName(), problem);
    }
    built_.clear();
}

// Returns a reference into `document`, which must therefore outlive its use.
const nlohmann::json& ObjectsOf(const nlohmann::json& document, const std::string& label,
                                const char* kind) {
    if (!document.is_object() || !document.contains("objects") ||
        !document.at("objects").is_array())
        throw SceneLoadError(label + ": " + kind + " needs an \"objects\" list");
    return document.at("objects");
}

// Lists the included files in the order written, or nothing without the key. Only the scene's own
// document is asked, so an "include" inside an included file has no effect.
std::vector<std::string> IncludesOf(const nlohmann::json& document, const std::string& label) {
    std::vector<std::string> files;
    if (!document.contains("include")) return files;
    const nlohmann::json& include = document.at("include");
    if (!include.is_array()) throw SceneLoadError(label + ": \"include\" must be a list of files");
    for (const auto& file : include) {
        if (!file.is_string())
            throw SceneLoadError(label + ": \"include\" must be a list of files");
        files.push_back(file.get<std::string>());
    }
    return files;
}

}  // namespace

void BuiltScene::Show() const {
    // Roots are shown in build order: the scene's own objects first, then those of each included
    // file.
    for (const auto& [root, active] : roots) root->SetActive(active);
}

SceneLoader::SceneLoader(std::string assetsDir)
    : assetsDir_(std::move(assetsDir)), reader_(&JsonFile::Read) {}

nlohmann::json SceneLoader::ReadFile(const std::string& path) const {
    return reader_(path);
}

// The files are handed out as const, so builds only read them and one result can serve several
// builds.
std::shared_ptr<const SceneFiles> SceneLoader::Read(const std::string& file) const {
    auto files = std::make_shared<SceneFiles>();
    files->label = assetsDir_ + "/" + file;
    files->document = ReadFile(files->label);
    ReadAhead(files->document, *files);
    return files;
}

// Only what is well formed is read ahead: the build reports the rest, with its place.
void SceneLoader::ReadAhead(const nlohmann::json& document, SceneFiles& files) const {
    ReadTemplatesNamedIn(document, files);
    if (!document.is_object() || !document.contains("include") ||
        !document.at("include").is_array())
        return;
    for (const auto& file : document.at("include")) {
        if (!file.is_string()) continue;
        const std::string path = assetsDir_ + "/" + file.get<std::string>();
        if (files.includes.contains(path)) continue;
        // The read is evaluated before the map entry is made, so a failed read leaves no empty
        // entry. Unlike a template that cannot be read, it ends the whole Read.
        const nlohmann::json& part = files.includes[path] = ReadFile(path);
        ReadTemplatesNamedIn(part, files);
    }
}

// Any text "@Name" may name a template. One that names none is left for the build, which says
// so only if a field really asks for it. The walk keeps its own stack: a file may nest deeply.
void SceneLoader::ReadTemplatesNamedIn(const nlohmann::json& document, SceneFiles& files) const {
    std::vector<const nlohmann::json*> walk{&document};
    while (!walk.empty()) {
        const nlohmann::json& value = *walk.back();
        walk.pop_back();
        if (value.is_structured()) {
            // Iterating an object visits its values, not its keys, so only values can name a
            // template.
            for (const auto& item : value) walk.push_back(&item);
            continue;
        }
        if (!value.is_string()) continue;
        const std::string& text = value.get_ref<const std::string&>();
        if (text.size() < 2 || !text.starts_with('@')) continue;
        const std::string name = text.substr(1);
        // Reads each template once and also ends cycles: if A names B and B names A, the second
        // mention of A is skipped here.
        if (files.templates.contains(name)) continue;
        nlohmann::json read;
        try {
            read = ReadFile(assetsDir_ + "/templates/" + name + ".json");
        } catch (const SceneLoadError&) {
            continue;
        }
        // The new template is walked too, since it may name others. Pointers into a std::map stay
        // valid as entries are added, so the stack can keep them.
        walk.push_back(&(files.templates[name] = std::move(read)));
    }
}

BuiltScene SceneLoader::Build(Scene& scene, const SceneFiles& files) const {
    return BuildFrom(scene, files.document, files.label, &files);
}

BuiltScene SceneLoader::BuildJson(Scene& scene, const nlohmann::json& document,
                                  const std::string& label) const {
    return BuildFrom(scene, document, label, nullptr);
}

// Shared by Build and BuildJson; a null `readAhead` means that includes and templates are read
// from disk on demand.
BuiltScene SceneLoader::BuildFrom(Scene& scene, const nlohmann::json& document,
                                  const std::string& label, const SceneFiles* readAhead) const {
    return AtLoaderEdge(label, [&] {
        const nlohmann::json& objects = ObjectsOf(document, label, "a scene file");
        // Checked before any object is created, so a malformed include list fails with the scene
        // still untouched.
        const std::vector<std::string> includes = IncludesOf(document, label);
        LoadState state;
        state.readAhead = readAhead;
        // One FileBuild serves the scene and its includes, so their references are queued together
        // and may cross files in either direction.
        FileBuild build(*this, scene, label, nullptr, state);
        BuiltScene built;
        auto buildObjects = [&](const nlohmann::json& list) {
            for (const auto& j : list) {
                const BuiltObject root = build.BuildObject(j, nullptr);
                built.roots.emplace_back(root.object, root.active);
            }
        };
        buildObjects(objects);
        // Parts of a scene kept in files of their own (the interface, the arena) share its paths.
        for (const std::string& file : includes) {
            const std::string path = assetsDir_ + "/" + file;
            const nlohmann::json* ahead = Ahead(readAhead ? &readAhead->includes : nullptr, path);
            nlohmann::json readNow;
            const nlohmann::json& part = ahead ? *ahead : (readNow = ReadFile(path));
            // Set before the objects are built, so that their errors and queued references name
            // the included file.
            build.SetFile(path);
            buildObjects(ObjectsOf(part, path, "an included file"));
        }
        // Called once, after the last include; resolving earlier would fail on paths into files
        // still to come.
        build.ResolveAll();
        return built;
    });
}

SceneObject& SceneLoader::LoadTemplateJson(Scene& scene, const std::string& name,
                                           const nlohmann::json& object) const {
    const std::string label = "template " + name;
    // The explicit return type matters: a plain lambda would deduce a value and try to copy the
    // object instead of returning a reference to it.
    return AtLoaderEdge(label, [&]() -> SceneObject& {
        LoadState state;
        // Registered by hand, as Template would do, because this build starts outside Template.
        state.loading.insert(name);
        SceneObject& root = scene.CreateTemplate(name);
        FileBuild build(*this, scene, label, &root, state);
        root.SetActive(build.BuildObject(object, nullptr, &root).active);
        build.ResolveAll();
        return root;
    });
}

}  // namespace wf
