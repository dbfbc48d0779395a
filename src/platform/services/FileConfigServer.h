#pragma once

#include <string>
#include <utility>

#include "platform/services/RemoteConfigServer.h"
#include "platform/services/RunService.h"

namespace eng {

class MainThreadDispatcher;

// Serves the document of a file (the desktop's default: the studio's published document
// under data/). The file is read at each fetch; the answer arrives in the next drain of the
// run's dispatcher.
class FileConfigServer : public RemoteConfigServer, public RunService {
public:
    // Detached: the service kit attaches it to each run's world.
    explicit FileConfigServer(std::string path) : path_(std::move(path)) {}
    // Answering through this dispatcher at once.
    FileConfigServer(MainThreadDispatcher& dispatcher, std::string path)
        : dispatcher_(&dispatcher), path_(std::move(path)) {}

    void Attach(World& world) override;
    void Detach() override { dispatcher_ = nullptr; }

    void Fetch(Callback done) override;
    std::string Describe() const override { return path_; }

    // The studio's published document shipped with the game.
    static std::string DefaultPath();

private:
    MainThreadDispatcher* dispatcher_ = nullptr;
    std::string path_;
};

}  // namespace eng
