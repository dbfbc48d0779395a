#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace eng {

// What a suspended task waits for. The scheduler checks it once per frame, after Update.
struct TaskWait {
    enum class Kind { NextFrame, GameSeconds, RealSeconds, Until };
    Kind kind = Kind::NextFrame;
    double seconds = 0.0;   // requested delay
    double deadline = 0.0;  // filled by the scheduler from the matching clock
    std::function<bool()> condition;
};

// A timed task: a coroutine that may co_await WaitForSeconds, WaitForSecondsRealtime,
// WaitUntil or NextFrame. Start it with Component::StartCoroutine; it then runs at once up
// to its first wait, and is resumed by the world's scheduler.
class Task {
public:
    struct promise_type {
        TaskWait wait;
        std::exception_ptr error;

        Task get_return_object() {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Awaitables: each stores its wait in the promise and suspends.
struct WaitBase {
    TaskWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

struct WaitForSeconds : WaitBase {
    explicit WaitForSeconds(double s) { wait = {TaskWait::Kind::GameSeconds, s, 0.0, {}}; }
};
struct WaitForSecondsRealtime : WaitBase {
    explicit WaitForSecondsRealtime(double s) { wait = {TaskWait::Kind::RealSeconds, s, 0.0, {}}; }
};
struct WaitUntil : WaitBase {
    explicit WaitUntil(std::function<bool()> c) {
        wait = {TaskWait::Kind::Until, 0.0, 0.0, std::move(c)};
    }
};
struct NextFrame : WaitBase {
    NextFrame() { wait = {TaskWait::Kind::NextFrame, 0.0, 0.0, {}}; }
};

// Identifies a started task, so its owner can stop it.
struct TaskHandle {
    unsigned long long id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TaskHandle&) const = default;
};

}  // namespace eng
