#include "platform/scene/ParsedDocuments.h"

#include "platform/scene/DocumentLoader.h"

namespace eng {

std::mutex& ParsedDocuments::Mutex() {
    static std::mutex m;
    return m;
}

std::map<std::string, ParsedDocuments::Entry>& ParsedDocuments::Entries() {
    // Kept until the process ends and never torn down: freeing every node of the documents
    // one by one at exit cost a short run a twentieth of its time, for memory the system takes
    // back at once.
    static auto* entries = new std::map<std::string, Entry>;
    return *entries;
}

std::shared_ptr<const nlohmann::json> ParsedDocuments::Get(const std::string& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    const std::filesystem::file_time_type modified =
        error ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(file, error);
    const int nesting = DocumentLoader::maxNesting();
    if (!error) {
        std::lock_guard lock(Mutex());
        if (auto it = Entries().find(file); it != Entries().end() && it->second.size == size &&
                                            it->second.modified == modified &&
                                            it->second.maxNesting == nesting)
            return it->second.doc;
    }
    // Parsed outside the lock: a large document must not hold up other threads' look-ups.
    auto doc = std::make_shared<const nlohmann::json>(DocumentLoader::Parse(file));
    if (!error) {
        std::lock_guard lock(Mutex());
        Entries()[file] = Entry{size, modified, nesting, doc};
    }
    return doc;
}

}  // namespace eng
