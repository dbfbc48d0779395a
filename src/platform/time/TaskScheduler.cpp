/*
 * Keeps coroutines and delayed calls in one list and runs them from Tick. Start resumes a task
 * straight away, and Resume then either marks it stopped or has Arm fix the deadline of its next
 * wait; Invoke sets its own deadline. Tick asks Due about each entry, and only a resumed coroutine
 * can wait again, while a call runs once. Stop, StopAll and CancelInvokes just set a flag; Tick's
 * closing sweep destroys the coroutine frames and drops the entries.
 */
#include "platform/time/TaskScheduler.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace eng {
namespace {
// Logs the exception in flight; a failing task or call ends, the frame goes on.
void LogFailure(const char* what) {
    try {
        // Rethrows the exception being handled to learn its type, so this may only be called from
        // inside a catch block; with none in flight, a bare throw terminates the program.
        throw;
    } catch (const std::exception& ex) {
        Log::Error(std::string(what) + " failed: " + ex.what());
    } catch (...) {
        Log::Error(std::string(what) + " failed with an unknown error");
    }
}
}  // namespace

TaskScheduler::~TaskScheduler() {
    Clear();
}

void TaskScheduler::Clear() {
    for (auto& e : tasks_) {
        if (e->coroutine)
            e->coroutine.destroy();
    }
    tasks_.clear();
}

void TaskScheduler::Arm(Entry& e) {
    // Deadlines are absolute and taken when the wait begins: a 2 second wait armed at time 5.0
    // ends at 7.0.
    e.armedFrame = clock_.frameCount;
    TaskWait& w = e.coroutine.promise().wait;
    if (w.kind == TaskWait::Kind::GameSeconds)
        w.deadline = clock_.time + w.seconds;
    if (w.kind == TaskWait::Kind::RealSeconds)
        w.deadline = clock_.realTime + w.seconds;
}

TaskHandle TaskScheduler::Start(Component* owner, Task task) {
    auto e = std::make_unique<Entry>();
    e->handle = TaskHandle{nextId_++};
    e->owner = owner;
    // Release hands the coroutine frame to the entry, which is why Clear and Tick destroy it by
    // hand.
    e->coroutine = task.Release();
    if (!e->coroutine)
        return {};
    TaskHandle handle = e->handle;
    // The entry lives on the heap, so this reference holds even if the task starts others during
    // Resume and the vector reallocates.
    Entry& ref = *e;
    tasks_.push_back(std::move(e));
    Resume(ref);
    return handle;
}

TaskHandle TaskScheduler::Invoke(Component* owner, double delaySeconds, std::function<void()> call,
                                 bool realTime) {
    auto e = std::make_unique<Entry>();
    e->handle = TaskHandle{nextId_++};
    e->owner = owner;
    e->call = std::move(call);
    e->armedFrame = clock_.frameCount;
    e->callWait.kind = realTime ? TaskWait::Kind::RealSeconds : TaskWait::Kind::GameSeconds;
    e->callWait.seconds = delaySeconds;
    e->callWait.deadline = (realTime ? clock_.realTime : clock_.time) + delaySeconds;
    TaskHandle handle = e->handle;
    tasks_.push_back(std::move(e));
    return handle;
}

void TaskScheduler::Resume(Entry& e) {
    e.coroutine.resume();
    if (e.coroutine.promise().error) {
        try {
            // Rethrown only to give LogFailure a current exception to inspect.
            std::rethrow_exception(e.coroutine.promise().error);
        } catch (...) {
            LogFailure("Timed task");
        }
        e.stopped = true;
        return;
    }
    if (e.coroutine.done()) {
        e.stopped = true;
        return;
    }
    Arm(e);
}

const TaskWait* TaskScheduler::WaitOf(const Entry& e) const {
    return e.coroutine ? &e.coroutine.promise().wait : &e.callWait;
}

bool TaskScheduler::Due(Entry& e) {
    const TaskWait* w = WaitOf(e);
    // A wait armed in frame 10 is first considered in frame 11, so even a zero delay lasts until
    // the next frame.
    if (clock_.frameCount <= e.armedFrame)
        return false;
    switch (w->kind) {
        case TaskWait::Kind::NextFrame:
            return true;
        case TaskWait::Kind::GameSeconds:
            return clock_.time + Clock::kEpsilon >= w->deadline;
        case TaskWait::Kind::RealSeconds:
            return clock_.realTime + Clock::kEpsilon >= w->deadline;
        case TaskWait::Kind::Until:
            try {
                return !w->condition || w->condition();
            } catch (...) {
                LogFailure("Timed task condition");
                e.stopped = true;
                return false;
            }
    }
    return true;
}

void TaskScheduler::Tick() {
    // Entries added while the loop runs lie past this count and wait for the next Tick.
    const size_t count = tasks_.size();
    for (size_t i = 0; i < count && i < tasks_.size(); ++i) {
        Entry& e = *tasks_[i];
        if (e.stopped || !Due(e))
            continue;
        if (e.coroutine) {
            Resume(e);
        } else {
            // Marked before the call runs, so IsRunning already reports false for its handle
            // inside it.
            e.stopped = true;
            auto call = std::move(e.call);
            try {
                if (call)
                    call();
            } catch (...) {
                LogFailure("Delayed call");
            }
        }
    }
    // Removal waits until the loop is over, so tasks can stop themselves or each other without
    // shifting the indexes.
    std::erase_if(tasks_, [](const std::unique_ptr<Entry>& e) {
        if (!e->stopped)
            return false;
        if (e->coroutine)
            e->coroutine.destroy();
        return true;
    });
}

void TaskScheduler::Stop(TaskHandle handle) {
    for (auto& e : tasks_) {
        if (e->handle == handle)
            e->stopped = true;
    }
}

void TaskScheduler::StopAll(const Component* owner) {
    for (auto& e : tasks_) {
        if (e->owner == owner && e->coroutine)
            e->stopped = true;
    }
}

void TaskScheduler::CancelInvokes(const Component* owner) {
    for (auto& e : tasks_) {
        if (e->owner == owner && !e->coroutine)
            e->stopped = true;
    }
}

bool TaskScheduler::IsRunning(TaskHandle handle) const {
    for (const auto& e : tasks_) {
        if (e->handle == handle)
            return !e->stopped;
    }
    return false;
}

}  // namespace eng
