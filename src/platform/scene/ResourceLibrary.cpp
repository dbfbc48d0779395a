/*
 * Turns scene and template names into documents and passes them to DocumentLoader::Build, which
 * makes their objects in a world. A look-up tries the documents put in memory first, then a file
 * under the data folder. Scene and template files go through parsed_, which shares ownership of
 * what ParsedDocuments hands out, so this library keeps building from the document it first read.
 * The data folder is worked out anew at each look-up, so SetDataDir affects only the look-ups that
 * follow it.
 */
#include "platform/scene/ResourceLibrary.h"

#include <cstdlib>
#include <filesystem>

#include "platform/scene/DocumentError.h"
#include "platform/scene/DocumentLoader.h"
#include "platform/scene/ParsedDocuments.h"

// Where an installed game keeps its data, relative to the folder of its executable.
#ifndef DEALER_INSTALLED_DATA
#define DEALER_INSTALLED_DATA "../share/dealer"
#endif

namespace eng {
namespace {
std::string& ConfiguredDir() {
    static std::string dir;
    return dir;
}

// The data beside the running executable: the installed layout (bin/dealer with
// share/dealer), else the build tree's data/ next to it; "data" in the current folder when
// neither holds the game's build.json.
std::string DataBesideExecutable() {
    namespace fs = std::filesystem;
    std::error_code error;
    // Linux keeps a link to the running binary here; where it cannot be read, the error leads to
    // the "data" fallback.
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        const fs::path folder = exe.parent_path();
        // For /opt/game/bin/dealer with the default setting this tries
        // /opt/game/bin/../share/dealer, returned as /opt/game/share/dealer, then
        // /opt/game/bin/data.
        for (const fs::path& candidate : {folder / DEALER_INSTALLED_DATA, folder / "data"}) {
            if (fs::is_regular_file(candidate / "build.json", error))
                return candidate.lexically_normal().string();
        }
    }
    return "data";
}
}  // namespace

ResourceLibrary::ResourceLibrary() = default;

std::string ResourceLibrary::DataDir() {
    if (!ConfiguredDir().empty())
        return ConfiguredDir();
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("DEALER_DATA"); env && *env)
        return env;
    // The disk is searched once and the answer kept, while the two settings above are read again
    // on every call.
    static const std::string beside = DataBesideExecutable();
    return beside;
}

void ResourceLibrary::SetDataDir(const std::string& dir) {
    ConfiguredDir() = dir;
}

void ResourceLibrary::PutScene(const std::string& name, nlohmann::json doc) {
    scenes_[name] = std::move(doc);
}

void ResourceLibrary::PutResource(const std::string& path, nlohmann::json doc) {
    resources_[path] = std::move(doc);
}

const nlohmann::json& ResourceLibrary::Parsed(const std::string& file) {
    if (auto it = parsed_.find(file); it != parsed_.end())
        return *it->second;
    // The reference stays good for the library's life: parsed_ keeps its own share even after
    // ParsedDocuments replaces its entry.
    return *parsed_.emplace(file, ParsedDocuments::Get(file)).first->second;
}

const nlohmann::json& ResourceLibrary::Template(const std::string& path, std::string& file) {
    if (auto it = resources_.find(path); it != resources_.end()) {
        file = "<memory>/resources/" + path;
        return it->second;
    }
    file = DataDir() + "/resources/" + path + ".json";
    if (auto it = parsed_.find(file); it != parsed_.end())
        return *it->second;
    if (!std::filesystem::exists(file))
        throw DocumentError(file, "resource '" + path + "'", "no such template");
    return Parsed(file);
}

GameObject* ResourceLibrary::Instantiate(World& world, const std::string& path,
                                         const Placement& at) {
    std::string file;
    const nlohmann::json& doc = Template(path, file);
    // The contains test must come first, since operator[] on a const document is undefined for a
    // missing key.
    if (!doc.contains("objects") || !doc["objects"].is_array() || doc["objects"].size() != 1)
        throw DocumentError(file, "/objects", "a template holds exactly one root object");
    return DocumentLoader::Build(world, doc, file, at).front();
}

bool ResourceLibrary::HasScene(const std::string& name) const {
    return scenes_.count(name) > 0 ||
           std::filesystem::exists(DataDir() + "/scenes/" + name + ".json");
}

void ResourceLibrary::BuildScene(World& world, const std::string& name) {
    if (auto it = scenes_.find(name); it != scenes_.end()) {
        DocumentLoader::Build(world, it->second, "<memory>/scenes/" + name);
        return;
    }
    const std::string file = DataDir() + "/scenes/" + name + ".json";
    // A document already held is built without asking the disk, even if its file has since been
    // removed.
    if (!parsed_.count(file) && !std::filesystem::exists(file))
        throw DocumentError(file, "scene '" + name + "'", "no such scene");
    DocumentLoader::Build(world, Parsed(file), file);
}

std::string ResourceLibrary::FirstScene() const {
    if (!firstScene_.empty())
        return firstScene_;
    const std::string file = DataDir() + "/build.json";
    // Read straight from the disk on each call, past both caches; {"scenes": ["A", "B"]} gives
    // "A".
    const nlohmann::json build = DocumentLoader::Parse(file);
    if (!build.contains("scenes") || !build["scenes"].is_array() || build["scenes"].empty() ||
        !build["scenes"][0].is_string())
        throw DocumentError(file, "/scenes", "expected a list of scene names");
    return build["scenes"][0].get<std::string>();
}

}  // namespace eng
