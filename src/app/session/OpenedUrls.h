#pragma once

#include <string>
#include <vector>

#include "platform/services/RunService.h"

// Headless runs: the web addresses the game asked to open, recorded instead of handed to a
// browser. Each run of the game starts with none (a new process has opened nothing).
class OpenedUrls : public eng::RunService {
public:
    void Attach(eng::World&) override { urls_.clear(); }
    void Detach() override {}

    void Record(const std::string& url) { urls_.push_back(url); }
    const std::vector<std::string>& urls() const { return urls_; }

private:
    std::vector<std::string> urls_;
};
