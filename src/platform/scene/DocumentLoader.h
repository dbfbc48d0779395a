#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/JsonLimits.h"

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
    // How deep objects may nest (children of children...), the roots being level 1, and
    // how long a document's text may be. Deeper or longer documents are refused with an error
    // naming the place; their JSON text is refused before it is parsed (see JsonLimits).
    static constexpr int kDefaultMaxNesting = 128;
    static constexpr std::size_t kMaxDocumentBytes = 32 * 1024 * 1024;
    static int maxNesting();
    static void SetMaxNesting(int levels);
    // The limits for a document's text: room for the objects' nesting (two JSON levels
    // each: the object and its list of children) and for their components' fields.
    static JsonLimits TextLimits();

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
