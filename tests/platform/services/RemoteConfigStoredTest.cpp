#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "FreshDir.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/services/FileConfigServer.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/RemoteDocument.h"

namespace {

namespace fs = std::filesystem;
using namespace eng;

// A document just under the fetch's limit whose object value is mostly quotes, so its
// stored form (the object as an escaped text) is far larger than the document.
std::string QuoteHeavyDocument(std::size_t bytes) {
    std::string quotes;
    for (int i = 0; i < 2000; ++i)
        quotes += "\\\"";  // \" in the document: one quote in the value
    std::string profile = "{";
    for (int i = 0; profile.size() + quotes.size() + 64 < bytes; ++i)
        profile += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":\"" + quotes + "\"";
    profile += "}";
    return "{\"New_Banner_Ad_Active\": true, \"Device_Profile\": " + profile + "}";
}

// What a fetch accepted and activated is what the next start reads back: a 900 KB document
// whose stored form passes the fetch's 1 MiB limit keeps every value across a relaunch.
TEST(RemoteConfigStoredTest, ALargeActivatedDocumentIsReadBackAtTheNextStart) {
    const fs::path file = FreshDir("remote_large") / "remote.json";
    const std::string document = QuoteHeavyDocument(900 * 1024);
    ASSERT_LT(document.size(), RemoteDocument::kMaxBytes);
    std::ofstream(file, std::ios::binary) << document;
    const RemoteDocument::Entries published = RemoteDocument::Parse(document, file.string());
    ASSERT_GT(RemoteDocument::Write(published).size(), RemoteDocument::kMaxBytes);

    Log::ClearLines();
    MemoryPreferenceStore store;
    FileConfigServer server(file.string());
    RemoteConfig config(server);
    for (int run = 0; run < 2; ++run) {
        Services services;
        services.prefs = &store;
        World world(services);
        server.Attach(world);
        config.Attach(world);
        if (run == 0) {
            bool activated = false;
            config.FetchAsync(0.0, [&](const FetchTask& task) {
                EXPECT_TRUE(task.IsCompleted());
                config.ActivateAsync([&](bool done) { activated = done; });
            });
            // The file is read on a thread of its own: frames until it answers.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!activated && std::chrono::steady_clock::now() < deadline) {
                world.Step(0.1f);
                std::this_thread::yield();
            }
            ASSERT_TRUE(activated);
        }
        const RemoteValues values = config.AllValues();
        ASSERT_EQ(values.size(), published.size()) << "run " << run;
        for (size_t i = 0; i < values.size(); ++i) {
            EXPECT_EQ(values[i].first, published[i].first);
            EXPECT_EQ(values[i].second.StringValue(), published[i].second);
        }
        config.Detach();
        server.Detach();
    }
    EXPECT_FALSE(Log::Contains("Starting without remote values"));
    fs::remove(file);
}

}  // namespace
