#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "FreshDir.h"
#include "platform/core/Log.h"
#include "platform/services/analytics/EventLog.h"
#include "platform/services/analytics/EventRecorder.h"
#include "platform/services/analytics/FirebaseAnalyticsClient.h"

// A fresh event log in a folder of its own per test, and a client that logs numbered events
// to it: what the uploader's tests upload.
class EventLogFixture : public ::testing::Test {
protected:
    explicit EventLogFixture(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override {
        eng::Log::SetEcho(false);
        folder_ =
            FreshDir(prefix_ + ::testing::UnitTest::GetInstance()->current_test_info()->name())
                .string();
        std::filesystem::remove_all(folder_);
        log_ = eng::EventLog::Open(folder_, {}, nullptr);
        recorder_.SetLog(log_.get());
    }
    void TearDown() override {
        recorder_.SetLog(nullptr);
        log_.reset();
        std::filesystem::remove_all(folder_);
    }
    // Logs `count` events named Event_<n>, numbered on from the last, and writes them out.
    void Send(int count) {
        for (int i = 0; i < count; ++i)
            firebase_.LogEvent("Event_" + std::to_string(sent_++), "Kind", std::string("test"));
        log_->Flush();
    }

    std::string prefix_;
    std::string folder_;
    std::unique_ptr<eng::EventLog> log_;
    eng::EventRecorder recorder_{"run", [] { return 3.5; }};
    eng::FirebaseAnalyticsClient firebase_{recorder_};
    int sent_ = 0;
};
