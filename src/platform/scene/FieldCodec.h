/*
 * Turns JSON values into typed component fields, with the reader picked at compile time by the
 * field's type through specialisations of FieldCodec. A Read checks the JSON kind before
 * converting and reports a mismatch through ctx.Fail, which throws, so the lines after a check can
 * rely on it. Plain values are written at once, while references queue work with ctx.Defer that
 * fills the field later, so the field and the context must stay in place until RunDeferred. The
 * list codecs extend the context's place with each index and put it back at the end.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Callbacks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/LoadContext.h"

namespace eng {

// Reads one field value of a document into a component field. References to objects and
// components are resolved after the whole document is built.
template <class T, class Enable = void>
struct FieldCodec;

namespace detail {
inline void Expect(bool ok, LoadContext& ctx, const char* what) {
    if (!ok)
        ctx.Fail(std::string("expected ") + what);
}
// Binds one callback entry {"target", "method", "arg"?}. When the sender passes a bool
// (toggles) and the method takes one with no fixed "arg", the sender's value is passed.
std::function<void(bool)> BindCallback(const nlohmann::json& entry, LoadContext& ctx,
                                       bool senderPassesBool);
// Numbers that do not fit the field are errors, not silently wrapped (or undefined) values.
inline int ReadInt(const nlohmann::json& j, LoadContext& ctx, const char* what) {
    // A number written as 3.0 is stored as floating point and is refused here, although its value
    // is whole.
    Expect(j.is_number_integer(), ctx, what);
    // The parser stores non-negative integers as unsigned and negative ones as signed, so each is
    // compared in its own 64-bit type. Read as signed, 18446744073709551615 would turn into -1 and
    // seem to fit.
    const bool fits =
        j.is_number_unsigned()
            ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
            : j.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                  j.get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits)
        ctx.Fail("the integer " + j.dump() + " is out of range");
    return j.get<int>();
}
inline float ReadFloat(const nlohmann::json& j, LoadContext& ctx, const char* what) {
    Expect(j.is_number(), ctx, what);
    const double d = j.get<double>();
    // Negating <= also refuses a NaN, for which the comparison is false. 1e39 is a valid double
    // but lies above the largest float, about 3.4e38, and converting it would be undefined.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max()))
        ctx.Fail("the number " + j.dump() + " is out of range");
    return static_cast<float>(d);
}
}  // namespace detail

// An enumeration field given by a member's name or by its number, `names` in member order:
// "expected \"A\", \"B\" or \"C\"" otherwise.
template <class E, std::size_t N>
void ReadEnumByName(const nlohmann::json& j, E& out, const char* const (&names)[N],
                    LoadContext& ctx) {
    // The position in `names` is cast straight to the enumeration, so its members must count up
    // from 0 in the same order. A number below 0 or from N upwards matches nothing and ends in the
    // error.
    for (std::size_t i = 0; i < N; ++i) {
        if ((j.is_string() && j.get<std::string>() == names[i]) ||
            (j.is_number_integer() && j.get<std::int64_t>() == static_cast<std::int64_t>(i))) {
            out = static_cast<E>(i);
            return;
        }
    }
    std::string expected = "expected ";
    for (std::size_t i = 0; i < N; ++i)
        expected += (i == 0       ? ""
                     : i + 1 == N ? " or "
                                  : ", ") +
                    ("\"" + std::string(names[i]) + "\"");
    ctx.Fail(expected);
}

template <>
struct FieldCodec<int> {
    static void Read(const nlohmann::json& j, int& out, LoadContext& ctx) {
        out = detail::ReadInt(j, ctx, "an integer");
    }
};
template <>
struct FieldCodec<float> {
    static void Read(const nlohmann::json& j, float& out, LoadContext& ctx) {
        out = detail::ReadFloat(j, ctx, "a number");
    }
};
template <>
struct FieldCodec<double> {
    static void Read(const nlohmann::json& j, double& out, LoadContext& ctx) {
        // No range check is needed, since the parser holds no number wider than a double's range;
        // integers beyond 2^53 may be rounded.
        detail::Expect(j.is_number(), ctx, "a number");
        out = j.get<double>();
    }
};
template <>
struct FieldCodec<bool> {
    static void Read(const nlohmann::json& j, bool& out, LoadContext& ctx) {
        detail::Expect(j.is_boolean(), ctx, "true or false");
        out = j.get<bool>();
    }
};
template <>
struct FieldCodec<std::string> {
    static void Read(const nlohmann::json& j, std::string& out, LoadContext& ctx) {
        detail::Expect(j.is_string(), ctx, "a text");
        out = j.get<std::string>();
    }
};
template <>
struct FieldCodec<Vec2> {
    static void Read(const nlohmann::json& j, Vec2& out, LoadContext& ctx) {
        // The size must be known before indexing, because operator[] on a const array does no
        // bounds check.
        detail::Expect(j.is_array() && j.size() == 2, ctx, "[x, y]");
        out = {detail::ReadFloat(j[0], ctx, "[x, y]"), detail::ReadFloat(j[1], ctx, "[x, y]")};
    }
};
template <>
struct FieldCodec<Placement> {
    // [x, y, degrees] or {"position": [x, y], "rotation": degrees}
    static void Read(const nlohmann::json& j, Placement& out, LoadContext& ctx) {
        if (j.is_array()) {
            detail::Expect(j.size() == 3, ctx, "[x, y, degrees]");
            out = {{detail::ReadFloat(j[0], ctx, "[x, y, degrees]"),
                    detail::ReadFloat(j[1], ctx, "[x, y, degrees]")},
                   detail::ReadFloat(j[2], ctx, "[x, y, degrees]")};
            return;
        }
        detail::Expect(j.is_object() && j.contains("position"), ctx, "a placement");
        // A misspelt "rotation" would otherwise pass unnoticed and leave the angle at 0.
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() != "position" && it.key() != "rotation")
                ctx.Fail("unknown key '" + it.key() + "' in a placement");
        }
        // Looking up a key in a const object requires that it exists, which the check above
        // ensures. A missing rotation overwrites whatever the field held with 0.
        FieldCodec<Vec2>::Read(j["position"], out.position, ctx);
        out.rotation =
            j.contains("rotation") ? detail::ReadFloat(j["rotation"], ctx, "degrees") : 0.0f;
    }
};
template <>
struct FieldCodec<Color> {
    // "#rrggbb" or "#rrggbbaa"
    static void Read(const nlohmann::json& j, Color& out, LoadContext& ctx) {
        detail::Expect(j.is_string(), ctx, "a colour \"#rrggbb\"");
        const std::string& s = j.get_ref<const std::string&>();
        // The length is tested first, so s[0] is not reached for an empty text.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
            s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + s + "\"");
        // Two hex digits, checked above.
        auto digit = [&](size_t i) {
            const char ch = s[i];
            // Digits sort before letters in ASCII, and | 0x20 folds capitals to lower case: 'F'
            // becomes 'f', giving 5 + 10 = 15.
            return ch <= '9' ? ch - '0' : (ch | 0x20) - 'a' + 10;
        };
        // Joins the digits at i and i + 1: in "#ff8000", byte(1) is 15 * 16 + 15 = 255 and byte(3)
        // is 8 * 16 + 0 = 128.
        auto byte = [&](size_t i) {
            return static_cast<unsigned char>(digit(i) * 16 + digit(i + 1));
        };
        out = {byte(1), byte(3), byte(5),
               s.size() == 9 ? byte(7) : static_cast<unsigned char>(255)};
    }
};

template <>
struct FieldCodec<Ref<GameObject>> {
    static void Read(const nlohmann::json& j, Ref<GameObject>& out, LoadContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        detail::Expect(j.is_string(), ctx, "an object name");
        const std::string name = j.get<std::string>();
        // The work owns a copy of the name but only refers to the field. An unknown name is
        // therefore reported when the work runs, at the place Defer saved.
        ctx.Defer([&out, name, &ctx] { out = ctx.ResolveObject(name); });
    }
};

// Chosen for references to types derived from Component, which must be fully defined where the
// field is registered; a forward declaration is not enough for is_base_of.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void Read(const nlohmann::json& j, Ref<T>& out, LoadContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        detail::Expect(j.is_string(), ctx, "an object name");
        const std::string name = j.get<std::string>();
        ctx.Defer([&out, name, &ctx] {
            GameObject* o = ctx.ResolveObject(name);
            // ResolveObject throws when nothing matches, so `o` needs no test; a missing component
            // is the case left to report.
            T* c = o->GetComponent<T>();
            if (!c)
                ctx.Fail("object '" + name + "' has no component of the field's type");
            out = c;
        });
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const nlohmann::json& j, std::vector<T>& out, LoadContext& ctx) {
        detail::Expect(j.is_array(), ctx, "a list");
        out.clear();
        out.resize(j.size());  // never resized again: deferred references point into it
        // Copied because place() returns a reference to the very string that SetPlace replaces.
        // Element 2 of a list at "/a" is read at "/a/2".
        const std::string base = ctx.place();
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.SetPlace(base + "/" + std::to_string(i));
            FieldCodec<T>::Read(j[i], out[i], ctx);
        }
        ctx.SetPlace(base);
    }
};

// Unlike the vector codec, this one does not clear `out`: entries are added to the callbacks
// already there.
template <class... Args>
struct FieldCodec<Callbacks<Args...>> {
    static_assert(sizeof...(Args) == 0 ||
                      (sizeof...(Args) == 1 && (std::is_same_v<Args, bool> && ...)),
                  "documents bind callback lists without arguments or with one bool");
    static void Read(const nlohmann::json& j, Callbacks<Args...>& out, LoadContext& ctx) {
        detail::Expect(j.is_array(), ctx, "a list of {\"target\", \"method\"}");
        const std::string base = ctx.place();
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.SetPlace(base + "/" + std::to_string(i));
            // The last argument tells BindCallback whether the sender supplies a bool. The result
            // takes a bool in both cases, so the wrappers below adapt it to the list's signature.
            auto bound = detail::BindCallback(j[i], ctx, sizeof...(Args) == 1);
            if constexpr (sizeof...(Args) == 0) {
                // The sender has no value to give, so false merely fills the parameter.
                out.Add([bound] { bound(false); });
            } else {
                out.Add([bound](bool v) { bound(v); });
            }
        }
        ctx.SetPlace(base);
    }
};

}  // namespace eng
