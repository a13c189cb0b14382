/*
 * Sends lines through Write, under one lock, to stderr and an optional file. The settings,
 * counters and captured lines share a single State that is built on first use, so logging from
 * other static initialisers works. Write counts and captures first and filters by level after
 * that.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace eng {

namespace {
struct State {
    std::mutex mu;
    FILE* file = nullptr;
    LogLevel min = LogLevel::Info;
    bool echo = true;
    int warnings = 0;
    int errors = 0;
    bool capture = false;
    std::vector<std::string> captured;
};
State& S() {
    static State s;
    return s;
}
const char* Tag(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "[debug] ";
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mu);
    if (level == LogLevel::Warning) s.warnings++;
    if (level == LogLevel::Error) s.errors++;
    if (s.capture) s.captured.emplace_back(line);
    // Filters output only: with min at Error, a warning isn't printed but still raises warnings
    // and can be captured.
    if (level < s.min) return;
    // A string_view need not end in a zero byte, so its length is passed along.
    if (s.echo) std::fprintf(stderr, "%s%.*s\n", Tag(level), static_cast<int>(line.size()), line.data());
    if (s.file) {
        std::fprintf(s.file, "%s%.*s\n", Tag(level), static_cast<int>(line.size()), line.data());
        // Flushed per line so the file is current if the program dies.
        std::fflush(s.file);
    }
}

void Log::OpenFile(const std::string& path) {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mu);
    if (s.file) std::fclose(s.file);
    // Truncates an existing file; on failure file is null and Write skips it.
    s.file = std::fopen(path.c_str(), "w");
}
void Log::CloseFile() {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mu);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}
void Log::SetMinLevel(LogLevel l) { S().min = l; }
void Log::SetEcho(bool e) { S().echo = e; }
int Log::Warnings() { return S().warnings; }
int Log::Errors() { return S().errors; }
void Log::ResetCounts() {
    S().warnings = 0;
    S().errors = 0;
}
void Log::Capture(bool on) { S().capture = on; }
const std::vector<std::string>& Log::Captured() { return S().captured; }
void Log::ClearCaptured() { S().captured.clear(); }
bool Log::Contains(std::string_view needle) {
    for (auto& l : S().captured)
        if (l.find(needle) != std::string::npos) return true;
    return false;
}

}  // namespace eng
