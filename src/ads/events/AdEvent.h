#pragma once

#include <atomic>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

// One handler of an AdEvent: an object's member function or a plain function. Two handlers
// are equal when they call the same function on the same object, so a subscriber can remove
// exactly what it added.
template <class... Args>
class AdHandler {
public:
    template <class T>
    AdHandler(T* target, void (T::*method)(Args...))
        : call_(std::make_shared<Member<T>>(target, method)) {}
    AdHandler(void (*function)(Args...)) : call_(std::make_shared<Free>(function)) {}

    void operator()(Args... args) const { call_->Call(args...); }
    bool operator==(const AdHandler& other) const { return call_->Same(*other.call_); }

private:
    struct Callable {
        virtual ~Callable() = default;
        virtual void Call(Args... args) const = 0;
        virtual bool Same(const Callable& other) const = 0;
    };
    template <class T>
    struct Member : Callable {
        Member(T* t, void (T::*m)(Args...)) : target(t), method(m) {}
        void Call(Args... args) const override { (target->*method)(args...); }
        bool Same(const Callable& other) const override {
            const auto* o = dynamic_cast<const Member*>(&other);
            return o && o->target == target && o->method == method;
        }
        T* target;
        void (T::*method)(Args...);
    };
    struct Free : Callable {
        explicit Free(void (*f)(Args...)) : function(f) {}
        void Call(Args... args) const override { function(args...); }
        bool Same(const Callable& other) const override {
            const auto* o = dynamic_cast<const Free*>(&other);
            return o && o->function == function;
        }
        void (*function)(Args...);
    };
    std::shared_ptr<const Callable> call_;
};

// A multicast event of the advertisement framework: handlers are added and removed from any
// thread and raised on the raiser's thread, in the order they were added.
//
// The handler list is immutable once published. Adding or removing builds a new list and
// installs it with a compare-and-swap on the one atomic pointer, retrying when another thread
// got there first, so no thread ever waits on a lock. A raise reads the pointer once: changes
// made meanwhile take effect from the next raise. Replaced lists are kept on a retired stack
// until no raise or change is reading any list, then freed.
//
// A handler that throws is logged with the event's name and the raise goes on with the next
// handler: raises also run on the ad network's worker thread, where an escaping exception
// would end the process.
template <class... Args>
class AdEvent {
public:
    using Handler = AdHandler<Args...>;

    explicit AdEvent(std::string name) : name_(std::move(name)) {}
    ~AdEvent() {
        delete list_.load();
        FreeChain(retired_.load());
    }
    AdEvent(const AdEvent&) = delete;
    AdEvent& operator=(const AdEvent&) = delete;

    const std::string& name() const { return name_; }

    // Appends the handler; one added twice runs twice per raise.
    void Add(Handler handler) {
        Change([&handler](std::vector<Handler>& handlers) {
            handlers.push_back(handler);
            return true;
        });
    }
    // Removes the last occurrence of an equal handler; nothing happens when there is none.
    void Remove(const Handler& handler) {
        Change([&handler](std::vector<Handler>& handlers) {
            for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
                if (*it == handler) {
                    handlers.erase(std::next(it).base());
                    return true;
                }
            }
            return false;
        });
    }
    // Drops every handler (a relaunch within one process).
    void Clear() {
        Change([](std::vector<Handler>& handlers) {
            const bool had = !handlers.empty();
            handlers.clear();
            return had;
        });
    }

    // Calls every handler of the list as it stands now; with none, does nothing.
    void Raise(Args... args) const {
        {
            ReadGuard guard(*this);
            if (const List* list = list_.load()) {
                for (const Handler& handler : list->handlers)
                    CallContained(handler, args...);
            }
        }
        Reclaim();
    }

    size_t Count() const {
        size_t n = 0;
        {
            ReadGuard guard(*this);
            if (const List* list = list_.load())
                n = list->handlers.size();
        }
        Reclaim();
        return n;
    }
    bool Contains(const Handler& handler) const {
        bool found = false;
        {
            ReadGuard guard(*this);
            if (const List* list = list_.load()) {
                for (const Handler& h : list->handlers)
                    found = found || h == handler;
            }
        }
        Reclaim();
        return found;
    }

private:
    struct List {
        std::vector<Handler> handlers;
        List* nextRetired = nullptr;
    };

    // Counts threads that may be looking at a published or just replaced list.
    class ReadGuard {
    public:
        explicit ReadGuard(const AdEvent& e) : e_(e) { e_.readers_.fetch_add(1); }
        ~ReadGuard() { e_.readers_.fetch_sub(1); }
        ReadGuard(const ReadGuard&) = delete;
        ReadGuard& operator=(const ReadGuard&) = delete;

    private:
        const AdEvent& e_;
    };

    // `edit` changes a copy of the current handlers and says whether it changed anything.
    template <class Edit>
    void Change(Edit edit) {
        {
            ReadGuard guard(*this);
            List* current = list_.load();
            for (;;) {
                auto next = std::make_unique<List>();
                if (current)
                    next->handlers = current->handlers;
                if (!edit(next->handlers))
                    break;
                List* replacement = next->handlers.empty() ? nullptr : next.get();
                if (list_.compare_exchange_weak(current, replacement)) {
                    if (replacement)
                        next.release();
                    if (current)
                        Retire(current);
                    break;
                }
                // `current` now holds the list another thread installed; edit that one.
            }
        }
        Reclaim();
    }

    void CallContained(const Handler& handler, Args... args) const {
        try {
            handler(args...);
        } catch (const std::exception& e) {
            eng::Log::Error("Event " + name_ + ": a handler failed: " + e.what());
        } catch (...) {
            eng::Log::Error("Event " + name_ + ": a handler failed");
        }
    }

    void Retire(List* list) const { PushChain(list, list); }

    void PushChain(List* first, List* last) const {
        List* head = retired_.load();
        do {
            last->nextRetired = head;
        } while (!retired_.compare_exchange_weak(head, first));
    }

    // Frees the retired lists when nobody can be reading them: a list is retired only after
    // it was unpublished, so a reader still holding it keeps the count above zero until the
    // check below.
    void Reclaim() const {
        if (!retired_.load())
            return;
        List* taken = retired_.exchange(nullptr);
        if (!taken)
            return;
        if (readers_.load() == 0) {
            FreeChain(taken);
            return;
        }
        List* last = taken;
        while (last->nextRetired)
            last = last->nextRetired;
        PushChain(taken, last);
    }

    static void FreeChain(List* list) {
        while (list) {
            List* next = list->nextRetired;
            delete list;
            list = next;
        }
    }

    std::string name_;
    std::atomic<List*> list_{nullptr};  // null: no handlers
    mutable std::atomic<List*> retired_{nullptr};
    mutable std::atomic<int> readers_{0};
};
