#pragma once
// A response curve: keys (time, value, in and out slopes) joined by cubic Hermite segments and
// held flat past the ends. Scene files give [[t, v], ...] (slopes follow the neighbours, i.e. a
// straight line between two keys) or [[t, v, inSlope, outSlope], ...].
#include <vector>

#include "engine/core/Serde.h"

namespace eng::ui {

struct CurveKey {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

class ResponseCurve {
public:
    ResponseCurve() = default;
    explicit ResponseCurve(std::vector<CurveKey> keys) : _keys(std::move(keys)) {}
    // The straight line from (t0, v0) to (t1, v1).
    static ResponseCurve Linear(float t0, float v0, float t1, float v1);

    float Evaluate(float t) const;
    const std::vector<CurveKey>& keys() const { return _keys; }
    void SetKeys(std::vector<CurveKey> keys);

private:
    std::vector<CurveKey> _keys;
};

}  // namespace eng::ui

template <>
struct eng::Serde<eng::ui::ResponseCurve> {
    static void Read(const Json& j, eng::ui::ResponseCurve& m, LoadContext& ctx);
    static Json Write(const eng::ui::ResponseCurve& m, SaveContext&);
    static void Copy(const eng::ui::ResponseCurve& s, eng::ui::ResponseCurve& d, CopyContext&) { d = s; }
};
