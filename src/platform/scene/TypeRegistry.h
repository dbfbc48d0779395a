#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "platform/core/Component.h"
#include "platform/scene/FieldCodec.h"

namespace eng {

// Argument of a method bound in a document: fixed in the document, or passed by the sender.
using MethodArg = std::variant<std::monostate, int, float, std::string, bool>;

struct MethodInfo {
    enum class Param { None, Int, Float, String, Bool };
    Param param = Param::None;
    std::function<void(Component&, const MethodArg&)> call;
};

// What documents may say about one component type: how to create it, its fields and the
// methods that callback lists may bind.
struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::function<Component*(Component*)> cast;  // null when the component is not of this type
    OwnHooks hooks;                              // see OwnHooks
    // By name in a hash table: a load looks up every field a document gives.
    std::unordered_map<std::string,
                       std::function<void(Component&, const nlohmann::json&, LoadContext&)>>
        fields;
    std::map<std::string, MethodInfo> methods;
};

template <class T>
class TypeBuilder;

// Component types by document name. Each type registers itself once (a static Reflect
// function called from its layer's registration list).
class TypeRegistry {
public:
    static TypeRegistry& Instance();

    template <class T>
    TypeBuilder<T> Register(const std::string& name);
    // Registers T with the fields and methods its static Reflect(TypeBuilder<T>&) declares.
    template <class T>
    void RegisterReflected(const std::string& name) {
        auto builder = Register<T>(name);
        T::Reflect(builder);
    }
    const TypeInfo* Find(const std::string& name) const;
    const std::map<std::string, TypeInfo>& types() const { return types_; }

private:
    std::map<std::string, TypeInfo> types_;
    // The same types by name in a hash table, for the loads that look one up per component;
    // the names are the keys of types_.
    std::unordered_map<std::string_view, const TypeInfo*> byName_;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F>
    TypeBuilder& Field(const std::string& name, F T::*member) {
        info_.fields[name] = [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            FieldCodec<F>::Read(j, static_cast<T&>(c).*member, ctx);
        };
        return *this;
    }

    TypeBuilder& Method(const std::string& name, void (T::*m)()) {
        info_.methods[name] = {MethodInfo::Param::None,
                               [m](Component& c, const MethodArg&) { (static_cast<T&>(c).*m)(); }};
        return *this;
    }
    TypeBuilder& Method(const std::string& name, void (T::*m)(int)) {
        info_.methods[name] = {MethodInfo::Param::Int, [m](Component& c, const MethodArg& a) {
                                   (static_cast<T&>(c).*m)(std::get<int>(a));
                               }};
        return *this;
    }
    TypeBuilder& Method(const std::string& name, void (T::*m)(float)) {
        info_.methods[name] = {MethodInfo::Param::Float, [m](Component& c, const MethodArg& a) {
                                   (static_cast<T&>(c).*m)(std::get<float>(a));
                               }};
        return *this;
    }
    TypeBuilder& Method(const std::string& name, void (T::*m)(bool)) {
        info_.methods[name] = {MethodInfo::Param::Bool, [m](Component& c, const MethodArg& a) {
                                   (static_cast<T&>(c).*m)(std::get<bool>(a));
                               }};
        return *this;
    }
    TypeBuilder& Method(const std::string& name, void (T::*m)(const std::string&)) {
        info_.methods[name] = {MethodInfo::Param::String, [m](Component& c, const MethodArg& a) {
                                   (static_cast<T&>(c).*m)(std::get<std::string>(a));
                               }};
        return *this;
    }
    TypeBuilder& Method(const std::string& name, void (T::*m)(std::string)) {
        info_.methods[name] = {MethodInfo::Param::String, [m](Component& c, const MethodArg& a) {
                                   (static_cast<T&>(c).*m)(std::get<std::string>(a));
                               }};
        return *this;
    }

    // Takes over the fields and methods of an already registered base type.
    TypeBuilder& Inherit(const std::string& baseName) {
        if (const TypeInfo* base = TypeRegistry::Instance().Find(baseName)) {
            for (const auto& [k, v] : base->fields)
                info_.fields.emplace(k, v);
            for (const auto& [k, v] : base->methods)
                info_.methods.emplace(k, v);
        }
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class T>
TypeBuilder<T> TypeRegistry::Register(const std::string& name) {
    TypeInfo info;
    info.name = name;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        info.create = [] { return std::make_unique<T>(); };
    }
    info.cast = [](Component* c) -> Component* { return dynamic_cast<T*>(c); };
    info.hooks = OwnHooks::Of<T>();
    const auto at = types_.insert_or_assign(name, std::move(info)).first;
    byName_[at->first] = &at->second;
    return TypeBuilder<T>(at->second);
}

}  // namespace eng
