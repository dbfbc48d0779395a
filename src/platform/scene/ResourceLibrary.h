#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Math.h"

namespace eng {

class GameObject;
class World;

// Finds scene and template documents under the data folder. Files are parsed once for the
// process (ParsedDocuments) and a library holds on to each document it has used: a
// document never changes once read, so every later load of a scene or a template builds
// from the same parsed text.
//   scenes/<Name>.json      a scene ("GamePlay")
//   resources/<path>.json   a template loaded by path ("Cars/Car 01")
//   build.json              {"scenes": [first scene, ...]}
// Documents can also be given in memory (tests), which then take precedence.
class ResourceLibrary {
public:
    ResourceLibrary();

    // The data folder: the one set (--data), else DEALER_DATA in the environment, else the
    // one found from the executable: ../share/dealer from an installed bin/, or data/ beside
    // it in the build tree.
    static std::string DataDir();
    static void SetDataDir(const std::string& dir);

    GameObject* Instantiate(World& world, const std::string& path, const Placement& at);
    void BuildScene(World& world, const std::string& name);
    std::string FirstScene() const;
    bool HasScene(const std::string& name) const;

    // In-memory documents: PutScene("Test", doc), PutResource("Cars/Car 01", doc).
    void PutScene(const std::string& name, nlohmann::json doc);
    void PutResource(const std::string& path, nlohmann::json doc);
    void SetFirstScene(const std::string& name) { firstScene_ = name; }

    // The library keeps only parsed documents, shared by every load; the objects a scene
    // made go with the scene. Nothing here is unused, so nothing is released.
    void UnloadUnused() {}

private:
    const nlohmann::json& Template(const std::string& path, std::string& file);
    const nlohmann::json& Parsed(const std::string& file);

    std::map<std::string, std::shared_ptr<const nlohmann::json>> parsed_;  // by file
    std::map<std::string, nlohmann::json> scenes_;
    std::map<std::string, nlohmann::json> resources_;
    std::string firstScene_;
};

}  // namespace eng
