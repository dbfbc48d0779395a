#include "platform/services/FileConfigServer.h"

#include <fstream>
#include <iterator>

#include "platform/core/MainThreadDispatcher.h"
#include "platform/core/World.h"
#include "platform/scene/ResourceLibrary.h"

namespace eng {
namespace {
RemoteServerAnswer ReadDocument(const std::string& path) {
    RemoteServerAnswer answer;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        answer.error = path + ": cannot be read";
        return answer;
    }
    // One byte past the cap is enough to know the document is too large.
    std::string text(RemoteDocument::kMaxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    return RemoteServerAnswer::FromText(text, path);
}
}  // namespace

void FileConfigServer::Attach(World& world) {
    dispatcher_ = &world.dispatcher();
}

void FileConfigServer::Fetch(Callback done) {
    if (!dispatcher_)
        return;  // between runs
    dispatcher_->Post([answer = ReadDocument(path_), done = std::move(done)]() mutable {
        done(std::move(answer));
    });
}

std::string FileConfigServer::DefaultPath() {
    return ResourceLibrary::DataDir() + "/remote_config.json";
}

}  // namespace eng
