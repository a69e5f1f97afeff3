#include "platform/scenes/SceneLoader.h"

#include <fstream>
#include <set>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace wf {

namespace {

nlohmann::json ReadDiskFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw SceneLoadError(path + ": cannot be opened");
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw SceneLoadError(path + ": not valid JSON: " + e.what());
    }
}

/// One file being built: its objects, and the references to resolve once all exist.
class FileBuild : public FieldReader {
  public:
    FileBuild(const SceneLoader& loader, Scene& scene, std::string label, SceneObject* templateRoot,
              std::set<std::string>& loading, const SceneFiles* readAhead)
        : loader_(loader),
          scene_(scene),
          label_(std::move(label)),
          templateRoot_(templateRoot),
          loading_(loading),
          readAhead_(readAhead) {}

    void BuildObject(const nlohmann::json& j, SceneObject* parent, SceneObject* into = nullptr);
    void ResolveAll();

    void ResolveObject(const std::string& path, std::function<void(SceneObject&)> assign) override {
        pending_.push_back({path, std::move(assign), current_, field_});
    }
    SceneObject& Template(const std::string& name) override;

  private:
    struct Pending {
        std::string path;
        std::function<void(SceneObject&)> assign;
        SceneObject* from;
        std::string field;
    };
    [[noreturn]] void Fail(const SceneObject* object, const std::string& field,
                           const std::string& what) const {
        std::string where = label_;
        if (object) where += ": object " + object->Path();
        if (!field.empty()) where += ": field " + field;
        throw SceneLoadError(where + ": " + what);
    }
    void ReadPlacement(const nlohmann::json& j, SceneObject& o);
    void ReadComponent(const nlohmann::json& j, SceneObject& o);
    SceneObject* Lookup(const std::string& path, SceneObject* from) const;

    const SceneLoader& loader_;
    Scene& scene_;
    std::string label_;
    SceneObject* templateRoot_;
    std::set<std::string>& loading_;
    const SceneFiles* readAhead_;
    std::vector<Pending> pending_;
    std::vector<std::pair<SceneObject*, Component*>> built_;
    SceneObject* current_ = nullptr;
    std::string field_;
};

const std::set<std::string> kObjectKeys = {"name",     "tag",   "layer",      "active",  "position",
                                           "rotation", "scale", "components", "children"};

void FileBuild::ReadPlacement(const nlohmann::json& j, SceneObject& o) {
    auto vec = [&](const char* key, Vec3& out) {
        if (!j.contains(key)) return;
        try {
            FieldTraits<Vec3>::Read(j.at(key), out, *this);
        } catch (const FieldError& e) {
            Fail(&o, key, e.what());
        }
    };
    vec("position", o.placement.localPosition);
    Vec3 euler{0.0f};
    vec("rotation", euler);
    o.placement.localRotation = EulerDegrees(euler);
    vec("scale", o.placement.localScale);
}

void FileBuild::ReadComponent(const nlohmann::json& j, SceneObject& o) {
    if (!j.is_object() || !j.contains("type") || !j.at("type").is_string())
        Fail(&o, "components", "each component needs a \"type\" text");
    const std::string type = j.at("type").get<std::string>();
    const ComponentInfo* info = ComponentRegistry::Find(type);
    if (!info) Fail(&o, "components", "unknown component type \"" + type + "\"");
    std::unique_ptr<Component> component = info->create();
    Component& c = *component;
    o.AddComponent(std::move(component), *info);
    built_.emplace_back(&o, &c);
    current_ = &o;
    for (const auto& [key, value] : j.items()) {
        if (key == "type") continue;
        const FieldInfo* f = info->FindField(key);
        if (!f) Fail(&o, type + "." + key, "no such field on " + type);
        field_ = type + "." + key;
        try {
            f->read(c, value, *this);
        } catch (const FieldError& e) {
            Fail(&o, field_, e.what());
        }
    }
    field_.clear();
}

void FileBuild::BuildObject(const nlohmann::json& j, SceneObject* parent, SceneObject* into) {
    if (!j.is_object()) Fail(parent, "", "an object must be a JSON object");
    if (!j.contains("name") || !j.at("name").is_string())
        Fail(parent, "name", "every object needs a name");
    SceneObject& o = into ? *into : scene_.CreateObject(j.at("name").get<std::string>(), parent);
    const bool active = j.value("active", true);
    // Roots stay hidden until the whole file is built and resolved.
    o.SetActive(parent ? active : false);
    for (const auto& [key, value] : j.items()) {
        if (!kObjectKeys.contains(key)) Fail(&o, key, "unknown object key");
    }
    if (j.contains("tag")) {
        if (!j.at("tag").is_string()) Fail(&o, "tag", "expected a text");
        o.tag = j.at("tag").get<std::string>();
    }
    if (j.contains("layer")) {
        if (!j.at("layer").is_number_integer() || j.at("layer").get<int>() < 0 ||
            j.at("layer").get<int>() > 31)
            Fail(&o, "layer", "expected a whole number from 0 to 31");
        o.layer = j.at("layer").get<int>();
    }
    ReadPlacement(j, o);
    if (j.contains("components")) {
        if (!j.at("components").is_array()) Fail(&o, "components", "expected a list");
        for (const auto& c : j.at("components")) ReadComponent(c, o);
    }
    if (j.contains("children")) {
        if (!j.at("children").is_array()) Fail(&o, "children", "expected a list");
        for (const auto& child : j.at("children")) BuildObject(child, &o);
    }
}

SceneObject* FileBuild::Lookup(const std::string& path, SceneObject* from) const {
    if (path.starts_with('@')) return scene_.FindTemplate(path.substr(1));
    if (path.starts_with('/')) {
        if (!templateRoot_) return scene_.FindByPath(path);
        SceneObject* o = templateRoot_;
        std::size_t pos = 1;
        while (o && pos < path.size()) {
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
            o = o->Parent();
        } else if (part != ".") {
            o = o->FindChild(part);
        }
        pos = next + 1;
    }
    return o;
}

SceneObject& FileBuild::Template(const std::string& name) {
    if (SceneObject* existing = scene_.FindTemplate(name)) return *existing;
    if (loading_.contains(name)) throw FieldError("template @" + name + " refers back to itself");
    const std::string file = loader_.AssetsDir() + "/templates/" + name + ".json";
    const auto ahead = readAhead_ ? readAhead_->templates.find(name)
                                  : std::map<std::string, nlohmann::json>::const_iterator{};
    const bool wasRead = readAhead_ && ahead != readAhead_->templates.end();
    nlohmann::json readNow;
    const nlohmann::json& j = wasRead ? ahead->second : (readNow = loader_.ReadFile(file));
    loading_.insert(name);
    SceneObject& root = scene_.CreateTemplate(name);
    FileBuild build(loader_, scene_, file, &root, loading_, readAhead_);
    build.BuildObject(j, nullptr, &root);
    root.SetActive(j.value("active", true));
    build.ResolveAll();
    loading_.erase(name);
    return root;
}

void FileBuild::ResolveAll() {
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        Pending& p = pending_[i];
        SceneObject* target = nullptr;
        if (p.path.starts_with('@')) {
            try {
                target = &Template(p.path.substr(1));
            } catch (const FieldError& e) {
                Fail(p.from, p.field, e.what());
            } catch (const SceneLoadError& e) {
                Fail(p.from, p.field, std::string("template ") + p.path + ": " + e.what());
            }
        } else {
            target = Lookup(p.path, p.from);
        }
        if (!target) Fail(p.from, p.field, "\"" + p.path + "\" names no object");
        try {
            p.assign(*target);
        } catch (const FieldError& e) {
            Fail(p.from, p.field, "\"" + p.path + "\": " + e.what());
        }
    }
    pending_.clear();
    for (const auto& [object, component] : built_) {
        if (!component->Info().validate) continue;
        const std::string problem = component->Info().validate(*component);
        if (!problem.empty()) Fail(object, component->TypeName(), problem);
    }
    built_.clear();
}

}  // namespace

void BuiltScene::Show() const {
    for (const auto& [root, active] : roots) root->SetActive(active);
}

SceneLoader::SceneLoader(std::string assetsDir)
    : assetsDir_(std::move(assetsDir)), reader_(&ReadDiskFile) {}

SceneFiles SceneLoader::Read(const std::string& file) const {
    SceneFiles files;
    files.label = assetsDir_ + "/" + file;
    files.document = ReadFile(files.label);
    ReadAhead(files.document, files);
    return files;
}

// Only what is well formed is read ahead: the build reports what is not, with its place.
void SceneLoader::ReadAhead(const nlohmann::json& document, SceneFiles& files) const {
    ReadTemplatesNamedIn(document, files);
    if (!document.is_object() || !document.contains("include") ||
        !document.at("include").is_array())
        return;
    for (const auto& file : document.at("include")) {
        if (!file.is_string()) continue;
        const std::string path = assetsDir_ + "/" + file.get<std::string>();
        if (files.includes.contains(path)) continue;
        const auto& part = files.includes[path] = ReadFile(path);
        ReadTemplatesNamedIn(part, files);
    }
}

// Any text "@Name" may name a template. One that names none is left for the build, which says
// so only if a field really asks for it.
void SceneLoader::ReadTemplatesNamedIn(const nlohmann::json& value, SceneFiles& files) const {
    if (value.is_structured()) {
        for (const auto& item : value) ReadTemplatesNamedIn(item, files);
        return;
    }
    if (!value.is_string()) return;
    const std::string& text = value.get_ref<const std::string&>();
    if (!text.starts_with('@') || text.size() < 2 || files.templates.contains(text.substr(1)))
        return;
    const std::string name = text.substr(1);
    nlohmann::json parsed;
    try {
        parsed = ReadFile(assetsDir_ + "/templates/" + name + ".json");
    } catch (const SceneLoadError&) {
        return;
    }
    const auto& held = files.templates[name] = std::move(parsed);
    ReadTemplatesNamedIn(held, files);
}

BuiltScene SceneLoader::Build(Scene& scene, const SceneFiles& files) const {
    const nlohmann::json& document = files.document;
    const std::string& label = files.label;
    if (!document.is_object() || !document.contains("objects") ||
        !document.at("objects").is_array())
        throw SceneLoadError(label + ": a scene file needs an \"objects\" list");
    std::set<std::string> loading;
    FileBuild build(*this, scene, label, nullptr, loading, &files);
    BuiltScene built;
    auto buildObjects = [&](const nlohmann::json& doc) {
        for (const auto& j : doc.at("objects")) {
            build.BuildObject(j, nullptr);
            built.roots.emplace_back(scene.Roots().back(),
                                     j.is_object() && j.value("active", true));
        }
    };
    buildObjects(document);
    // Parts of a scene kept in files of their own (the interface, the arena) share its paths.
    if (document.contains("include")) {
        if (!document.at("include").is_array())
            throw SceneLoadError(label + ": \"include\" must be a list of files");
        for (const auto& file : document.at("include")) {
            if (!file.is_string())
                throw SceneLoadError(label + ": \"include\" must be a list of files");
            const std::string path = assetsDir_ + "/" + file.get<std::string>();
            const auto ahead = files.includes.find(path);
            nlohmann::json readNow;
            const nlohmann::json& part =
                ahead != files.includes.end() ? ahead->second : (readNow = ReadFile(path));
            if (!part.is_object() || !part.contains("objects") || !part.at("objects").is_array())
                throw SceneLoadError(path + ": an included file needs an \"objects\" list");
            buildObjects(part);
        }
    }
    build.ResolveAll();
    return built;
}

BuiltScene SceneLoader::BuildJson(Scene& scene, const nlohmann::json& document,
                                  const std::string& label) const {
    SceneFiles files;
    files.label = label;
    files.document = document;
    return Build(scene, files);
}

SceneObject& SceneLoader::LoadTemplateJson(Scene& scene, const std::string& name,
                                           const nlohmann::json& object) const {
    std::set<std::string> loading{name};
    SceneObject& root = scene.CreateTemplate(name);
    FileBuild build(*this, scene, "template " + name, &root, loading, nullptr);
    build.BuildObject(object, nullptr, &root);
    root.SetActive(object.value("active", true));
    build.ResolveAll();
    return root;
}

}  // namespace wf
