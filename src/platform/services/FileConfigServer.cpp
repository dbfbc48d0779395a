#include "platform/services/FileConfigServer.h"

#include <utility>

#include "platform/core/MainThreadDispatcher.h"
#include "platform/core/World.h"
#include "platform/scene/DocumentError.h"
#include "platform/scene/OutsideFile.h"
#include "platform/scene/ResourceLibrary.h"

namespace eng {
namespace {
RemoteServerAnswer ReadDocument(const std::string& path) {
    std::string text;
    try {
        text = OutsideFile::Read(path, RemoteDocument::kMaxBytes);
    } catch (const DocumentError& e) {
        RemoteServerAnswer answer;
        answer.error = e.what();
        return answer;
    }
    return RemoteServerAnswer::FromText(text, path);
}
}  // namespace

void FileConfigServer::Attach(World& world) {
    dispatcher_ = &world.dispatcher();
}

FileConfigServer::~FileConfigServer() {
    Join();
}

void FileConfigServer::Detach() {
    Join();
    dispatcher_ = nullptr;
}

void FileConfigServer::Fetch(Callback done) {
    if (!dispatcher_)
        return;  // between runs
    // Fetches follow each other seconds apart; the last read has long ended.
    Join();
    reader_ =
        std::thread([dispatcher = dispatcher_, path = path_, done = std::move(done)]() mutable {
            dispatcher->Post([answer = ReadDocument(path), done = std::move(done)]() mutable {
                done(std::move(answer));
            });
        });
}

void FileConfigServer::Join() {
    if (reader_.joinable())
        reader_.join();
}

std::string FileConfigServer::DefaultPath() {
    return ResourceLibrary::DataDir() + "/remote_config.json";
}

}  // namespace eng
