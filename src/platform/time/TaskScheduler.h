#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/time/Clock.h"
#include "platform/time/Task.h"

namespace eng {

class Component;

// Runs timed tasks and delayed calls for their owners. Tasks stop when stopped by handle,
// when their owner is removed or deactivated, and never resume afterwards. An exception in
// a task, its WaitUntil condition or a delayed call is logged and ends that task only.
class TaskScheduler {
public:
    explicit TaskScheduler(const Clock& clock) : clock_(clock) {}
    ~TaskScheduler();

    // Runs the task at once up to its first wait.
    TaskHandle Start(Component* owner, Task task);
    void Stop(TaskHandle handle);
    void StopAll(const Component* owner);

    // Delayed calls (game time, or real time when realTime is set). They survive the owner
    // being deactivated, and end with its removal.
    TaskHandle Invoke(Component* owner, double delaySeconds, std::function<void()> call,
                      bool realTime = false);
    void CancelInvokes(const Component* owner);

    // Resumes every task whose wait is over. Called once per frame by the world.
    void Tick();

    bool IsRunning(TaskHandle handle) const;
    size_t Count() const { return tasks_.size(); }
    void Clear();

private:
    struct Entry {
        TaskHandle handle;
        Component* owner = nullptr;
        Task::Handle coroutine;
        std::function<void()> call;  // a delayed call has no coroutine
        TaskWait callWait;
        bool stopped = false;
        long long armedFrame = 0;  // a wait never ends in the frame that began it
    };
    void Arm(Entry& e);
    const TaskWait* WaitOf(const Entry& e) const;
    bool Due(Entry& e);  // a throwing condition stops the task
    void Resume(Entry& e);

    const Clock& clock_;
    std::vector<std::unique_ptr<Entry>> tasks_;
    unsigned long long nextId_ = 1;
};

}  // namespace eng
