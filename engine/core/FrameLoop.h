#pragma once
// The frame loop as an editable description: named phases, each an ordered list of named steps.
// The "FixedUpdate" phase runs once per physics step; the rest once per frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct FrameStep {
    std::string name;
    std::function<void()> run;
};

struct FramePhase {
    std::string name;
    std::vector<FrameStep> steps;
    FrameStep* Find(const std::string& step);
    bool Remove(const std::string& step);
};

struct FrameLoopDescription {
    std::vector<FramePhase> phases;
    FramePhase* Find(const std::string& phase);
    FrameStep* FindStep(const std::string& phase, const std::string& step);
};

namespace phase {
inline constexpr const char* Initialization = "Initialization";
inline constexpr const char* Input = "Input";
inline constexpr const char* FixedUpdate = "FixedUpdate";
inline constexpr const char* Update = "Update";
inline constexpr const char* PreLateUpdate = "PreLateUpdate";
inline constexpr const char* LateUpdate = "LateUpdate";
inline constexpr const char* PostLateUpdate = "PostLateUpdate";
inline constexpr const char* EndOfFrame = "EndOfFrame";
}  // namespace phase

class FrameLoop {
public:
    static FrameLoopDescription& Default();
    static const FrameLoopDescription& Current();
    static void SetCurrent(const FrameLoopDescription& d);
    static std::shared_ptr<const FrameLoopDescription> CurrentShared();
    // Sets the function of a named step in both the default and the current description.
    static bool SetStep(const std::string& phase, const std::string& step, std::function<void()> fn);
    // Inserts a new step after another (or at the end when `after` is empty) in both descriptions.
    static void InsertStep(const std::string& phase, FrameStep step, const std::string& after = "");
    static void ResetToBuiltIn();
};

}  // namespace eng
