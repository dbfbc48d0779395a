/*
 * Converts between JSON text and an ordered list of key and text pairs. Parse flattens values of
 * other types to their JSON text, and Write stores them all as strings, so reading back what Write
 * made gives the same texts.
 */
#include "platform/services/RemoteDocument.h"

#include "platform/scene/DocumentError.h"
#include "platform/scene/JsonLimits.h"

namespace eng {

RemoteDocument::Entries RemoteDocument::Parse(const std::string& text, const std::string& source,
                                              size_t maxBytes) {
    const nlohmann::ordered_json doc =
        JsonLimits{.maxBytes = maxBytes, .maxDepth = 64}.ParseOrdered(text, source);
    if (!doc.is_object())
        throw DocumentError(source, "top level", "expected an object of key to value");
    Entries entries;
    entries.reserve(doc.size());
    // {"a":"x","b":true,"c":[1, 2]} gives the texts x, true and [1,2]; dump drops the spacing.
    for (const auto& [key, value] : doc.items())
        entries.emplace_back(key, value.is_string() ? value.get<std::string>() : value.dump());
    return entries;
}

std::string RemoteDocument::Write(const Entries& entries) {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    // Assigning by key means that a repeated key would keep its first place and its last value.
    for (const auto& [key, value] : entries)
        doc[key] = value;
    return doc.dump();
}

}  // namespace eng
