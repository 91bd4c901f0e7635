#pragma once
// Stepped routines: C++20 coroutines owned by a scene object.
//
// A routine runs synchronously until its first wait, then the engine resumes it
// once per frame when its wait is over. It is destroyed with its object (or its
// scene), so a routine can never touch an object that is gone.
#if __has_include(<coroutine>)
#include <coroutine>
#else
// The browser build's older standard library has coroutines only as experimental.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace sv {

// The routine's coroutine object. The engine takes its handle (release) and
// resumes it; until then the Task owns the frame and destroys it if dropped.
class Task {
public:
    // The coroutine's state: what it waits for. Routines start suspended; an
    // exception escaping a routine ends the program.
    struct promise_type {
        enum class Wait { None, Frame, Seconds, Until };
        Wait wait = Wait::None;
        float remaining = 0;              // game seconds left for Wait::Seconds
        std::function<bool()> condition;  // for Wait::Until
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    // Owns a coroutine; moving hands the ownership on, and assigning destroys the one held.
    Task() = default;
    explicit Task(Handle h) : h_(h) {}
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (h_) h_.destroy();
    }
    // Gives up ownership of the coroutine (the engine's way of taking it).
    Handle release() { return std::exchange(h_, {}); }

private:
    Handle h_;
};

// co_await waitSeconds(s): resume after s seconds of game time.
struct waitSeconds {
    float seconds;
    bool await_ready() const noexcept { return seconds <= 0; }
    void await_suspend(Task::Handle h) const noexcept {
        h.promise().wait = Task::promise_type::Wait::Seconds;
        h.promise().remaining = seconds;
    }
    void await_resume() const noexcept {}
};

// co_await nextFrame(): resume in the next frame.
struct nextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept { h.promise().wait = Task::promise_type::Wait::Frame; }
    void await_resume() const noexcept {}
};

// co_await waitUntil(cond): resume in the first frame where cond() is true.
struct waitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Task::Handle h) {
        h.promise().wait = Task::promise_type::Wait::Until;
        h.promise().condition = std::move(condition);
    }
    void await_resume() const noexcept {}
};

}  // namespace sv
