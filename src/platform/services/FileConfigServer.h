#pragma once

#include <string>
#include <utility>

#include "platform/services/RemoteConfigServer.h"

namespace eng {

class MainThreadDispatcher;

// Serves the document of a file (the desktop's default: the studio's published document
// under data/). The file is read at each fetch; the answer arrives in the next drain.
class FileConfigServer : public RemoteConfigServer {
public:
    FileConfigServer(MainThreadDispatcher& dispatcher, std::string path)
        : dispatcher_(dispatcher), path_(std::move(path)) {}

    void Fetch(Callback done) override;
    std::string Describe() const override { return path_; }

    // The studio's published document shipped with the game.
    static std::string DefaultPath();

private:
    MainThreadDispatcher& dispatcher_;
    std::string path_;
};

}  // namespace eng
