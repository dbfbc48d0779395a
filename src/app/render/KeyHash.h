#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// FNV-1a over the values that go into a drawing, eight bytes at a step: a key that changes
// whenever any of it does, for the layers that keep a drawing while it stays the same
// (TownLayer, CanvasLayer) and the desktop window's frame key. Each step is a bijection of the
// running key, so two inputs that differ in one value always get different keys, and others
// collide about once in 2^64.
class KeyHash {
public:
    template <class T>
    KeyHash& Add(const T& value) {
        return Bytes(reinterpret_cast<const unsigned char*>(&value), sizeof(T));
    }
    KeyHash& Add(const std::string& text) {
        Bytes(reinterpret_cast<const unsigned char*>(text.data()), text.size());
        return Add(text.size());
    }
    std::uint64_t value() const { return hash_; }

private:
    static constexpr std::uint64_t kPrime = 1099511628211ull;

    KeyHash& Bytes(const unsigned char* bytes, std::size_t n) {
        for (; n >= sizeof(std::uint64_t);
             bytes += sizeof(std::uint64_t), n -= sizeof(std::uint64_t)) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes, sizeof word);
            hash_ = (hash_ ^ word) * kPrime;
        }
        for (; n > 0; ++bytes, --n)
            hash_ = (hash_ ^ *bytes) * kPrime;
        return *this;
    }

    std::uint64_t hash_ = 14695981039346656037ull;
};
