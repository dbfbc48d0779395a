#pragma once

#include <map>
#include <string>

namespace eng {

class Component;
class LoadContext;
struct TypeInfo;

// Settings that replace what a document says for every component of a type built from a
// document (a test or scenario playing the game with other editor values). Each value is
// text: read as JSON when it parses as such and the field accepts it, else as a text.
class FieldOverrides {
public:
    void Set(const std::string& type, const std::string& field, const std::string& value);
    void Clear() { values_.clear(); }
    bool empty() const { return values_.empty(); }

    // Applies the overrides of the component's type after its document fields were read.
    void Apply(const TypeInfo& info, Component& component, LoadContext& ctx) const;

private:
    std::map<std::string, std::map<std::string, std::string>> values_;
};

}  // namespace eng
