#pragma once

namespace eng {

class World;

// A service that takes part in each run of the game and needs that run's world (its clocks,
// timed calls and dispatcher), such as the scripted services of headless runs. The app's
// service kit attaches it to each run's world when the run begins and detaches it before the
// world ends, as it starts and stops a WorkerService:
// - Attach: a fresh start in `world`, as a new process would make.
// - Detach: the run is over; nothing it had under way is delivered afterwards. Calls made
//   while detached (between runs) are refused or do nothing.
class RunService {
public:
    virtual ~RunService() = default;

    virtual void Attach(World& world) = 0;
    virtual void Detach() = 0;
};

}  // namespace eng
