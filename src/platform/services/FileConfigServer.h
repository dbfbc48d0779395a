#pragma once

#include <string>
#include <thread>
#include <utility>

#include "platform/services/RemoteConfigServer.h"
#include "platform/services/RunService.h"

namespace eng {

class MainThreadDispatcher;

// Serves the document of a file (the desktop's default: the studio's published document
// under data/, or --remote-config FILE). The file is read at each fetch on a thread of its
// own, like an address, so a slow or strange file never holds a frame (OutsideFile refuses
// what is not a regular file); the answer arrives in a later drain of the run's dispatcher.
class FileConfigServer : public RemoteConfigServer, public RunService {
public:
    // Detached: the service kit attaches it to each run's world.
    explicit FileConfigServer(std::string path) : path_(std::move(path)) {}
    // Answering through this dispatcher at once.
    FileConfigServer(MainThreadDispatcher& dispatcher, std::string path)
        : dispatcher_(&dispatcher), path_(std::move(path)) {}

    ~FileConfigServer() override;
    FileConfigServer(const FileConfigServer&) = delete;
    FileConfigServer& operator=(const FileConfigServer&) = delete;

    void Attach(World& world) override;
    // Waits for a read in progress, whose answer is then the ended run's.
    void Detach() override;

    void Fetch(Callback done) override;
    std::string Describe() const override { return path_; }

    // The studio's published document shipped with the game.
    static std::string DefaultPath();

private:
    void Join();

    MainThreadDispatcher* dispatcher_ = nullptr;
    std::string path_;
    std::thread reader_;
};

}  // namespace eng
