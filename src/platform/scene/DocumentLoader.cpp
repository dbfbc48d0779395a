/*
 * Turns a JSON document and the documents it includes into objects of a World. Build first creates
 * all objects dormant, with their components and fields, while BindCallback queues the lookups
 * that need other objects. Once everything exists the queued lookups run, and only then are the
 * roots activated. An error anywhere on the way discards all that was built and goes on to the
 * caller. One LoadContext carries the current file and place, the created objects and the queue
 * through all of this.
 */
#include "platform/scene/DocumentLoader.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/DocumentError.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/ParsedDocuments.h"
#include "platform/scene/TypeRegistry.h"

namespace eng {
namespace {

// One limit shared by all loads. Returning a reference lets SetMaxNesting write through the same
// function that the checks read.
int& MaxNesting() {
    static int levels = DocumentLoader::kDefaultMaxNesting;
    return levels;
}

void CheckKeys(const nlohmann::json& j, std::initializer_list<const char*> allowed,
               LoadContext& ctx, const char* what) {
    // Expects an object, as key() is not valid for the elements of a list; callers test that
    // first.
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* a : allowed)
            ok = ok || it.key() == a;
        if (!ok)
            ctx.Fail("unknown key '" + it.key() + "' in " + what);
    }
}

void BuildComponent(GameObject* o, const nlohmann::json& cj, LoadContext& ctx) {
    const auto typeAt = cj.is_object() ? cj.find("type") : cj.end();
    // The code below uses typeAt without another test, so it counts on Fail not returning.
    if (!cj.is_object() || typeAt == cj.end() || !typeAt->is_string())
        ctx.Fail("a component needs \"type\"");
    const std::string& type = typeAt->get_ref<const std::string&>();
    const TypeInfo* info = TypeRegistry::Instance().Find(type);
    if (!info)
        ctx.Fail("unknown component type '" + type + "'");
    if (!info->create)
        ctx.Fail("component type '" + type + "' cannot be created from a document");
    // The component joins its object before its fields are read. When a field fails, it is
    // therefore removed together with the object by the cleanup in Build.
    Component* c = o->AddComponent(info->create(), info->hooks);
    for (auto it = cj.begin(); it != cj.end(); ++it) {
        if (it == typeAt)
            continue;
        const std::string& key = it.key();
        LoadContext::PlaceScope place(ctx, "/", key);
        auto f = info->fields.find(key);
        if (f == info->fields.end())
            ctx.Fail("unknown field '" + key + "' of " + type);
        f->second(*c, it.value(), ctx);
    }
    // Applied after the document's own fields, so that an override has the last word.
    ctx.world().fieldOverrides().Apply(*info, *c, ctx);
}

// `level` counts from 1 for a root. Recursion stops at the nesting limit, long before the
// stack could run out.
GameObject* BuildObject(World& world, const nlohmann::json& oj, GameObject* parent, int level,
                        LoadContext& ctx) {
    if (!oj.is_object())
        ctx.Fail("expected an object");
    // With a limit of 3, a root (1), its child (2) and grandchild (3) are built, and the next
    // level fails before its object is created.
    if (level > MaxNesting())
        ctx.Fail("objects nested deeper than " + std::to_string(MaxNesting()) + " levels");
    // One walk over the keys, as many objects are built at each load: each known key's
    // value, and the first unknown key is an error.
    enum Key { kName, kTag, kActive, kPosition, kRotation, kComponents, kChildren, kKeys };
    // The names stand in the order of the enum, because a name's index here is used as its Key. A
    // new key needs a place in both.
    static constexpr std::string_view kKnown[kKeys] = {
        "name", "tag", "active", "position", "rotation", "components", "children"};
    const nlohmann::json* value[kKeys] = {};
    for (auto it = oj.begin(); it != oj.end(); ++it) {
        const std::string& key = it.key();
        const auto known = std::find(std::begin(kKnown), std::end(kKnown), key);
        if (known == std::end(kKnown))
            ctx.Fail("unknown key '" + key + "' in an object");
        // Points into the document, which must stay alive and unchanged while the object is built.
        value[known - std::begin(kKnown)] = &it.value();
    }
    if (!value[kName] || !value[kName]->is_string())
        ctx.Fail("an object needs a \"name\"");
    GameObject* o = world.CreateDormant(value[kName]->get_ref<const std::string&>(), parent);
    // Registered at once: the cleanup in Build finds objects through this list, so a failure in
    // any step below still discards this one.
    ctx.AddObject(o);
    if (value[kTag]) {
        LoadContext::PlaceScope place(ctx, "/tag");
        std::string tag;
        FieldCodec<std::string>::Read(*value[kTag], tag, ctx);
        o->SetTag(tag);
    }
    if (value[kPosition]) {
        // The scope extends the place named in messages while it lives, giving for example
        // "/objects/0/children/2/position".
        LoadContext::PlaceScope place(ctx, "/position");
        Vec2 p;
        FieldCodec<Vec2>::Read(*value[kPosition], p, ctx);
        o->SetLocalPosition(p);
    }
    if (value[kRotation]) {
        LoadContext::PlaceScope place(ctx, "/rotation");
        float r = 0;
        FieldCodec<float>::Read(*value[kRotation], r, ctx);
        o->SetLocalRotation(r);
    }
    if (value[kActive]) {
        LoadContext::PlaceScope place(ctx, "/active");
        bool a = true;
        FieldCodec<bool>::Read(*value[kActive], a, ctx);
        o->SetActive(a);
    }
    if (value[kComponents]) {
        const auto& comps = *value[kComponents];
        LoadContext::PlaceScope place(ctx, "/components");
        if (!comps.is_array())
            ctx.Fail("expected a list of components");
        for (size_t i = 0; i < comps.size(); ++i) {
            LoadContext::PlaceScope item(ctx, "/", i);
            BuildComponent(o, comps[i], ctx);
        }
    }
    if (value[kChildren]) {
        const auto& kids = *value[kChildren];
        LoadContext::PlaceScope place(ctx, "/children");
        if (!kids.is_array())
            ctx.Fail("expected a list of objects");
        for (size_t i = 0; i < kids.size(); ++i) {
            LoadContext::PlaceScope item(ctx, "/", i);
            // A child is built after its parent's own values and components, whatever the order of
            // the keys in the document.
            BuildObject(world, kids[i], o, level + 1, ctx);
        }
    }
    return o;
}

MethodArg ReadArg(const nlohmann::json& a, MethodInfo::Param p, LoadContext& ctx) {
    // The method's declared parameter decides what is accepted, not the kind of JSON value: a
    // number for a String parameter is an error, not converted to text.
    switch (p) {
        case MethodInfo::Param::Int:
            return detail::ReadInt(a, ctx, "an integer \"arg\" for the method");
        case MethodInfo::Param::Float:
            return detail::ReadFloat(a, ctx, "a number \"arg\" for the method");
        case MethodInfo::Param::String:
            if (!a.is_string())
                ctx.Fail("the method takes a text \"arg\"");
            return a.get<std::string>();
        case MethodInfo::Param::Bool:
            if (!a.is_boolean())
                ctx.Fail("the method takes a true/false \"arg\"");
            return a.get<bool>();
        case MethodInfo::Param::None:
            ctx.Fail("the method takes no \"arg\"");
    }
    return {};
}

// Builds the document's roots, then those of the documents it includes (files beside it),
// all into one context so that references may cross between them.
void BuildRoots(World& world, const nlohmann::json& doc, LoadContext& ctx,
                std::vector<GameObject*>& roots, std::vector<std::string>& including) {
    // The callers have checked that "objects" is there and is a list; indexing a missing key of a
    // const JSON object is not allowed.
    const auto& objs = doc["objects"];
    for (size_t i = 0; i < objs.size(); ++i) {
        ctx.SetPlace("/objects/" + std::to_string(i));
        roots.push_back(BuildObject(world, objs[i], nullptr, 1, ctx));
    }
    if (!doc.contains("include"))
        return;
    ctx.SetPlace("/include");
    const auto& inc = doc["include"];
    if (!inc.is_array())
        ctx.Fail("expected a list of file names");
    // Included names are relative to the including document: "shops.json" in "scenes/town.json"
    // becomes "scenes/shops.json". Without a slash the folder part is empty.
    const std::string file = ctx.file();
    const auto slash = file.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : file.substr(0, slash + 1);
    for (size_t i = 0; i < inc.size(); ++i) {
        ctx.SetPlace("/include/" + std::to_string(i));
        if (!inc[i].is_string())
            ctx.Fail("expected a file name");
        const std::string path = dir + inc[i].get<std::string>();
        // The list holds only the chain of documents being built right now. Two siblings may
        // include the same document, which is then built twice, while a document that leads back
        // to itself would never end.
        if (std::find(including.begin(), including.end(), path) != including.end())
            ctx.Fail("'" + path + "' includes itself");
        // Shared ownership keeps the parsed text alive while its objects are built.
        std::shared_ptr<const nlohmann::json> sub;
        try {
            sub = ParsedDocuments::Get(path);
        } catch (const DocumentError& e) {
            // Name the including place too: the file may simply be missing.
            ctx.Fail(std::string("included document: ") + e.what());
        }
        // From here messages name the included file, and its own includes are resolved against its
        // folder, since the recursive call asks ctx for the file.
        LoadContext::FileScope scope(ctx, path);
        if (!sub->is_object() || !sub->contains("objects") || !(*sub)["objects"].is_array())
            ctx.Fail("a document is {\"objects\": [...]}");
        including.push_back(path);
        BuildRoots(world, *sub, ctx, roots, including);
        including.pop_back();
    }
}

}  // namespace

namespace detail {

// Works in two steps. The form of the entry is checked now, but target and method are looked up in
// a deferred step, as the target may be an object that is built later or in another document. The
// returned function reaches the result through a shared slot.
std::function<void(bool)> BindCallback(const nlohmann::json& entry, LoadContext& ctx,
                                       bool senderPassesBool) {
    if (!entry.is_object() || !entry.contains("target") || !entry["target"].is_string() ||
        !entry.contains("method") || !entry["method"].is_string())
        ctx.Fail("a callback needs \"target\" and \"method\"");
    CheckKeys(entry, {"target", "method", "arg"}, ctx, "a callback");
    const std::string target = entry["target"].get<std::string>();
    const std::string method = entry["method"].get<std::string>();
    // "Door.Open" splits into type "Door" and method "Open"; the split is at the first dot.
    const auto dot = method.find('.');
    if (dot == std::string::npos)
        ctx.Fail("method '" + method + "' must be written Type.Method");
    const std::string typeName = method.substr(0, dot);
    const std::string methodName = method.substr(dot + 1);
    const bool hasArg = entry.contains("arg");
    // A copy, because the parsed text of an included document may be released before the deferred
    // step runs.
    const nlohmann::json arg = hasArg ? entry["arg"] : nlohmann::json();

    auto slot = std::make_shared<std::function<void(bool)>>();
    // The strings and the slot are captured by value, as this call has returned by then. ctx can
    // be captured by reference because Build runs the queue while its context is alive.
    ctx.Defer([=, &ctx] {
        GameObject* o = ctx.ResolveObject(target);
        if (typeName == "GameObject") {
            if (methodName != "SetActive")
                ctx.Fail("GameObject has no bindable method '" + methodName + "'");
            if (hasArg && !arg.is_boolean())
                ctx.Fail("GameObject.SetActive takes a true/false \"arg\"");
            if (!hasArg && !senderPassesBool)
                ctx.Fail("GameObject.SetActive needs an \"arg\"");
            // Held through a Ref and looked up at each call, so that a callback whose target is
            // gone does nothing.
            Ref<GameObject> ref(o);
            const bool fixed = hasArg ? arg.get<bool>() : false;
            *slot = [ref, hasArg, fixed](bool sent) {
                // A fixed "arg" wins over what the sender passes: with "arg": false, a sent true
                // still switches the object off.
                if (GameObject* g = ref.get())
                    g->SetActive(hasArg ? fixed : sent);
            };
            return;
        }
        const TypeInfo* info = TypeRegistry::Instance().Find(typeName);
        if (!info)
            ctx.Fail("unknown component type '" + typeName + "'");
        auto m = info->methods.find(methodName);
        if (m == info->methods.end())
            ctx.Fail(typeName + " has no bindable method '" + methodName + "'");
        Component* comp = nullptr;
        // When several components of the object fit the type, the first in its list is bound.
        for (const auto& c : o->components()) {
            if (info->cast(c.get())) {
                comp = c.get();
                break;
            }
        }
        if (!comp)
            ctx.Fail("object '" + target + "' has no " + typeName);
        const MethodInfo mi = m->second;
        // The sender's value is passed on only if no "arg" is written and the method takes a bool.
        // An Int method without "arg" fails below, at load and not at the first call.
        const bool dynamicBool = !hasArg && mi.param == MethodInfo::Param::Bool && senderPassesBool;
        if (!hasArg && mi.param != MethodInfo::Param::None && !dynamicBool)
            ctx.Fail(method + " needs an \"arg\"");
        // An "arg" for a method without a parameter is refused in ReadArg.
        const MethodArg fixed = hasArg ? ReadArg(arg, mi.param, ctx) : MethodArg{};
        Ref<Component> ref(comp);
        *slot = [ref, mi, fixed, dynamicBool](bool sent) {
            if (Component* c = ref.get())
                mi.call(*c, dynamicBool ? MethodArg{sent} : fixed);
        };
    });
    return [slot](bool sent) {
        // Until the deferred step has filled the slot, a call does nothing.
        if (*slot)
            (*slot)(sent);
    };
}

}  // namespace detail

int DocumentLoader::maxNesting() {
    return MaxNesting();
}

void DocumentLoader::SetMaxNesting(int levels) {
    // At least 1, the level of a root; with less, no object could be built.
    MaxNesting() = levels < 1 ? 1 : levels;
}

JsonLimits DocumentLoader::TextLimits() {
    // A component's fields add a few levels of their own (lists of callbacks, placements).
    constexpr int kFieldLevels = 16;
    // Each object level takes two JSON levels, the object and its list of children. With a limit
    // of 10 this allows 36: the tenth object sits at depth 21, which leaves 15 for its components
    // and their fields.
    return {.maxBytes = kMaxDocumentBytes, .maxDepth = 2 * MaxNesting() + kFieldLevels};
}

nlohmann::json DocumentLoader::ParseText(const std::string& text, const std::string& file) {
    return TextLimits().Parse(text, file);
}

nlohmann::json DocumentLoader::Parse(const std::string& path) {
    return TextLimits().ParseFile(path);
}

std::vector<GameObject*> DocumentLoader::Build(World& world, const nlohmann::json& doc,
                                               const std::string& file,
                                               std::optional<Placement> at) {
    LoadContext ctx(world, file);
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        ctx.Fail("a document is {\"objects\": [...]}");
    CheckKeys(doc, {"objects", "include", "comment"}, ctx, "the document");
    std::vector<GameObject*> roots;
    try {
        // The chain starts with the document itself, so that including it again from below is
        // caught.
        std::vector<std::string> including{file};
        BuildRoots(world, doc, ctx, roots, including);
        // Runs after the last included document is built, so references can point in either
        // direction between them.
        ctx.RunDeferred();
    } catch (...) {
        // Leave nothing half-built behind, not even until the end of the frame.
        std::vector<GameObject*> built;
        // Roots are collected first and discarded afterwards, because asking an object for its
        // parent is no longer possible once a discard has taken it away.
        for (GameObject* o : ctx.objects()) {
            if (!o->parent())
                built.push_back(o);
        }
        for (GameObject* o : built)  // each takes its children with it
            world.DiscardUnbuilt(o);
        throw;
    }
    // Only the first root is moved, and before activation, so it is already in place when it
    // becomes live. The other roots keep the positions from their documents.
    if (at && !roots.empty())
        roots.front()->SetPlacement(*at);
    // Comes last, when fields are set and callbacks bound, so that no object goes live in a
    // half-loaded scene.
    for (GameObject* r : roots)
        world.Activate(r);
    return roots;
}

}  // namespace eng
