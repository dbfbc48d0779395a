#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// FNV-1a over the bytes of what goes into a drawing: a key that changes whenever any of it
// does, for the layers that keep a drawing while it stays the same (TownLayer, CanvasLayer).
class KeyHash {
public:
    template <class T>
    KeyHash& Add(const T& value) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (std::size_t i = 0; i < sizeof(T); ++i)
            hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
        return *this;
    }
    KeyHash& Add(const std::string& text) {
        for (const char c : text)
            hash_ = (hash_ ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        return Add(text.size());
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};
