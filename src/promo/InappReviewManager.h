#pragma once

#include "platform/core/Component.h"
#include "platform/time/Task.h"

// The in-app review request of the rating prompt, on the advertisement controller's object.
// The platform's review sheet is not asked for: the task only takes its short wait.
class InappReviewManager : public eng::Component {
public:
    static constexpr double kReviewWaitSeconds = 0.1;

    void showRateMenu();
    eng::Task requireRate();
    // How many review requests have been started in this run.
    int requests() const { return requests_; }

    static void Reflect(eng::TypeBuilder<InappReviewManager>& t);

private:
    int requests_ = 0;
};
