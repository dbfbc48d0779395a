#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include "platform/services/RunService.h"
#include "platform/services/Services.h"
#include "platform/services/WorkerService.h"

namespace eng {
class MainThreadDispatcher;
class World;
}  // namespace eng
struct SimulatedOutside;
class AnalyticsServices;

// The services of one way of running, owned for as long as the kit lives (the process, or
// the test), and handed to each run of the game. The kit ties their work to the run: a run
// begins with every worker service started on its world's dispatcher and every run service
// attached to its world; when it ends (a relaunch, or the exit) every worker service is
// stopped, its threads joined, every run service detached, and what they had queued for the
// ended run is dropped, never delivered into the next one.
// ServiceKits builds the kit of each way of running; a GameSession begins and ends the runs.
class ServiceKit {
public:
    // A kit with these services and no more, owned elsewhere (a test's own).
    explicit ServiceKit(eng::Services borrowed = {});
    ~ServiceKit();
    ServiceKit(const ServiceKit&) = delete;
    ServiceKit& operator=(const ServiceKit&) = delete;

    // --- Filling the kit --------------------------------------------------------------------
    // Keeps `service` for the kit's life (services are destroyed in the reverse order); a
    // worker service is also started and stopped with every run, a run service attached to
    // and detached from every run's world. Returns it for wiring into services().
    template <class T>
    T& Own(std::unique_ptr<T> service) {
        T& kept = *service;
        Participant p;
        if constexpr (std::is_base_of_v<eng::WorkerService, T>)
            p.worker = &kept;
        if constexpr (std::is_base_of_v<eng::RunService, T>)
            p.run = &kept;
        if (p.worker || p.run)
            participants_.push_back(p);
        owned_.push_back(std::shared_ptr<void>(std::move(service)));
        return kept;
    }
    eng::Services& services() { return services_; }
    // The simulated world outside the game that scenario lines set; null when the kit runs
    // on the real one (the desktop) or has none (tests' own services).
    SimulatedOutside* outside() const { return outside_; }
    void SetOutside(SimulatedOutside* outside) { outside_ = outside; }
    // The analytics back ends with their event log; null in tests' own kits.
    AnalyticsServices* analytics() const { return analytics_; }
    void SetAnalytics(AnalyticsServices* analytics) { analytics_ = analytics; }

    // --- Runs (GameSession calls these) -----------------------------------------------------
    void BeginRun(eng::World& world);
    void EndRun();
    bool running() const { return dispatcher_ != nullptr; }

private:
    // A service that takes part in runs, as a worker, a run service or both.
    struct Participant {
        eng::WorkerService* worker = nullptr;
        eng::RunService* run = nullptr;
    };

    eng::Services services_;
    std::vector<std::shared_ptr<void>> owned_;
    std::vector<Participant> participants_;  // in the order they were given
    eng::MainThreadDispatcher* dispatcher_ = nullptr;
    SimulatedOutside* outside_ = nullptr;
    AnalyticsServices* analytics_ = nullptr;
};
