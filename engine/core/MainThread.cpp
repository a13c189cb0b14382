/*
 * Hands functions from any thread to the main one: Post queues them under a lock and Drain runs
 * them in order.
 */
#include "engine/core/MainThread.h"

#include <mutex>
#include <thread>
#include <vector>

namespace eng {

namespace {
std::mutex g_mu;
std::vector<std::function<void()>> g_queue;
std::thread::id g_main = std::this_thread::get_id();
}  // namespace

void MainThread::Post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(g_mu);
    g_queue.push_back(std::move(fn));
}

void MainThread::Drain() {
    static std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(g_mu);
        if (g_queue.empty()) return;
        // Swapped out so the functions run without the lock and may Post; those wait for the next
        // Drain.
        batch.swap(g_queue);
    }
    for (auto& f : batch) f();
    batch.clear();
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == g_main; }
void MainThread::MarkMainThread() { g_main = std::this_thread::get_id(); }

}  // namespace eng
