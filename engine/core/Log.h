/*
 * Gives every level a plain-line form and an fmt form, both of which end in the static Write, so
 * callers share one set of counts and settings.
 */
#pragma once
// One logger: lines go to stderr and to the log file, exactly as given (mark-up stays).
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Order matters: Write prints nothing for a level that compares below the minimum.
enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    static void Write(LogLevel level, std::string_view line);
    static void OpenFile(const std::string& path);
    static void CloseFile();
    static void SetMinLevel(LogLevel l);
    static void SetEcho(bool toStderr);
    static int Warnings();
    static int Errors();
    static void ResetCounts();
    // Recent lines, for tests that check what was logged.
    static void Capture(bool on);
    // Refers to the live list, which changes with later captured lines and ClearCaptured.
    static const std::vector<std::string>& Captured();
    static void ClearCaptured();
    static bool Contains(std::string_view needle);

    // A lone string prefers these non-template overloads, so braces in it are printed as they are:
    // Info("{}") logs {}.
    static void Info(std::string_view s) { Write(LogLevel::Info, s); }
    static void Warning(std::string_view s) { Write(LogLevel::Warning, s); }
    static void Error(std::string_view s) { Write(LogLevel::Error, s); }
    static void Debug(std::string_view s) { Write(LogLevel::Debug, s); }
    // Formatting happens before Write tests the level, so a filtered line still costs it.
    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Debug(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...));
    }
};

}  // namespace eng
