#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace eng {

class GameObject;
class World;

// Builds object trees from scene and template documents.
//
// A document is {"objects": [object, ...]}. An object is
//   {"name": "...", "tag"?: "...", "active"?: bool, "position"?: [x, y], "rotation"?: deg,
//    "components"?: [{"type": "TypeName", <field>: <value>, ...}], "children"?: [object, ...]}
// Fields are those the type registers; object and component references are object names
// (or paths "Parent/Child") of the same document; callback lists are
//   [{"target": "ObjectName", "method": "TypeName.Method", "arg"?: value}].
// Anything unknown stops the load with a DocumentError naming the file and the place.
class DocumentLoader {
public:
    // Parses a file; syntax errors name the line and column.
    static nlohmann::json Parse(const std::string& path);
    static nlohmann::json ParseText(const std::string& text, const std::string& fileForErrors);

    // Builds every object of the document, resolves references, then delivers the
    // creation hooks. With `at`, the (single) root is placed there.
    static std::vector<GameObject*> Build(World& world, const nlohmann::json& doc,
                                          const std::string& file,
                                          std::optional<Placement> at = std::nullopt);
};

}  // namespace eng
