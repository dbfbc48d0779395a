/*
 * Runs the URL opener with small programs whose result is known and checks which addresses it
 * reports as not opened. Failures come at two moments: inside Open when nothing could be started,
 * or after the program has ended, which WaitAll waits for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/UrlOpener.h"

namespace {

// An opener program and the addresses it reported as not opened.
struct Watched {
    explicit Watched(const char* program) : opener(program) {
        // The handler keeps a pointer to this object, so a Watched must stay where it was built.
        opener.onFailed = [this](const std::string& url) { failed.push_back(url); };
    }
    eng::UrlOpener opener;
    std::vector<std::string> failed;
};

}  // namespace

TEST(UrlOpenerFailure, AnOpenerThatEndsInFailureIsReportedWithItsAddress) {
    // The standard command false starts normally and then exits with a failure code, so Open
    // returns true and the report follows later.
    Watched w("false");
    // Removes earlier lines, so the address found in the log below comes from this test.
    eng::Log::ClearLines();
    ASSERT_TRUE(w.opener.Open("https://example.com/store"));
    w.opener.WaitAll();
    EXPECT_EQ(w.failed, std::vector<std::string>{"https://example.com/store"});
    EXPECT_TRUE(eng::Log::Contains("https://example.com/store"));
    EXPECT_EQ(w.opener.running(), 0u);
}

TEST(UrlOpenerFailure, AnOpenerThatSucceedsIsNotReported) {
    Watched w("true");
    ASSERT_TRUE(w.opener.Open("https://example.com"));
    w.opener.WaitAll();
    EXPECT_TRUE(w.failed.empty());
}

TEST(UrlOpenerFailure, RefusedAndUnstartableAddressesAreReportedAtOnce) {
    Watched missing("dealer-no-such-opener-program");
    EXPECT_FALSE(missing.opener.Open("https://example.com"));
    EXPECT_EQ(missing.failed, std::vector<std::string>{"https://example.com"});

    Watched refused("true");
    // The program is one that would succeed, so the failure can only come from the address.
    EXPECT_FALSE(refused.opener.Open("file:///etc/passwd"));
    EXPECT_EQ(refused.failed, std::vector<std::string>{"file:///etc/passwd"});
}
