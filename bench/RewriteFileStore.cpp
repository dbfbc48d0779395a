/*
 * Keeps typed values in a sorted map and writes the whole map to the file after each change. The
 * setters all go through Write, which replaces the entry and calls Save; the getters read the map
 * and never touch the file. Each entry becomes one line of key, type letter and value, separated
 * by tabs, so MyWallet holding the int 3000 is saved as MyWallet, i, 3000.
 */
#include "RewriteFileStore.h"

#include <charconv>
#include <cstdio>
#include <utility>

namespace {

// A key or text on one line: tab, newline and backslash escaped.
void AppendEscaped(std::string& out, const std::string& text) {
    for (char c : text) {
        if (c == '\t' || c == '\n' || c == '\\') {
            out += '\\';
            out += c == '\t' ? 't' : c == '\n' ? 'n' : '\\';
        } else {
            out += c;
        }
    }
}

template <typename Number>
void AppendNumber(std::string& out, Number value) {
    char digits[32];
    // The shortest text that reads back as the same number, 0.1 for 0.1f. No terminator is
    // written, so result.ptr marks the end.
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

}  // namespace

RewriteFileStore::RewriteFileStore(std::string path) : path_(std::move(path)) {}

int RewriteFileStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    // get_if gives null for another type, so a key stored as a float yields the default here, not
    // a converted number.
    const int* value = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

float RewriteFileStore::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    const float* value = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string RewriteFileStore::GetString(const std::string& key,
                                        const std::string& defaultValue) const {
    auto it = values_.find(key);
    const std::string* value =
        it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return value ? *value : defaultValue;
}

void RewriteFileStore::SetInt(const std::string& key, int value) {
    Write(key, value);
}

void RewriteFileStore::SetFloat(const std::string& key, float value) {
    Write(key, value);
}

void RewriteFileStore::SetString(const std::string& key, const std::string& value) {
    Write(key, value);
}

bool RewriteFileStore::HasKey(const std::string& key) const {
    return values_.count(key) > 0;
}

std::optional<eng::PreferenceStore::Type> RewriteFileStore::TypeOf(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    return eng::MemoryPreferenceStore::TypeOfValue(it->second);
}

// Saves even when the key was absent.
void RewriteFileStore::DeleteKey(const std::string& key) {
    values_.erase(key);
    Save();
}

void RewriteFileStore::Write(const std::string& key, eng::MemoryPreferenceStore::Value value) {
    values_.insert_or_assign(key, std::move(value));
    Save();
}

void RewriteFileStore::Save() {
    // Keeps the capacity, so later saves seldom allocate.
    text_.clear();
    for (const auto& [key, value] : values_) {
        AppendEscaped(text_, key);
        text_ += '\t';
        if (const int* i = std::get_if<int>(&value)) {
            text_ += "i\t";
            AppendNumber(text_, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            text_ += "f\t";
            AppendNumber(text_, *f);
        } else {
            text_ += "s\t";
            AppendEscaped(text_, std::get<std::string>(value));
        }
        text_ += '\n';
    }
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    bool written = file && std::fwrite(text_.data(), 1, text_.size(), file) == text_.size();
    // Buffered data may reach the disk only at the close, so a failure there counts as a failed
    // save.
    if (file && std::fclose(file) != 0)
        written = false;
    // One failed save keeps this false for good, whatever later saves do.
    ok_ = ok_ && written;
}
