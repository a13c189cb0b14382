#pragma once
// Continuations from worker threads, run by the frame loop on the main thread.
#include <functional>

namespace eng {

class MainThread {
public:
    static void Post(std::function<void()> fn);  // any thread
    static void Drain();                         // main thread, once a frame
    static bool IsMainThread();
    static void MarkMainThread();
};

}  // namespace eng
