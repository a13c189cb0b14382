#include "engine/ik/IKSolver.h"

#include <algorithm>
#include <vector>

namespace eng {

namespace {
// Null entries are left by solvers disabled during a pass and dropped after it.
std::vector<IKSolver*>& EnabledSolvers() {
    static std::vector<IKSolver*> list;
    return list;
}
bool g_solving = false;
bool g_holes = false;
}  // namespace

void IKSolver::Solve() {
    OnPreUpdate.Raise();
    SolveNow();
    OnPostUpdate.Raise();
}

void IKSolver::OnEnable() { EnabledSolvers().push_back(this); }

void IKSolver::OnDisable() {
    auto& list = EnabledSolvers();
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    if (g_solving) {
        *it = nullptr;
        g_holes = true;
    } else {
        list.erase(it);
    }
}

void IKSolver::SolveAllEnabled() {
    auto& list = EnabledSolvers();
    g_solving = true;
    // Solvers enabled during the pass wait for the next one.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i)
        if (IKSolver* s = list[i]) s->Solve();
    g_solving = false;
    if (g_holes) {
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
        g_holes = false;
    }
}

size_t IKSolver::EnabledCount() { return EnabledSolvers().size(); }

}  // namespace eng
