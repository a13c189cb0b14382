/*
 * Stores curve keys, evaluates them as Hermite segments and converts them to and from JSON.
 * Evaluate relies on the keys being in time order: SetKeys sorts them, and Read goes through it
 * after filling in the slopes that were left out.
 */
#include "engine/ui/ResponseCurve.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {

// The keys go in as given, unsorted, so t0 must not be greater than t1. Equal times get slope 0
// instead of a division by zero.
ResponseCurve ResponseCurve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return ResponseCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

// Stable, so keys sharing a time keep their given order and form a step from the first value to
// the last.
void ResponseCurve::SetKeys(std::vector<CurveKey> keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
    _keys = std::move(keys);
}

float ResponseCurve::Evaluate(float t) const {
    if (_keys.empty()) return 0;
    if (t <= _keys.front().time) return _keys.front().value;
    if (t >= _keys.back().time) return _keys.back().value;
    // The end checks leave a t strictly between the first and last key, so the search stops inside
    // the array at the first key not before t.
    size_t i = 1;
    while (i < _keys.size() && _keys[i].time < t) ++i;
    const CurveKey& a = _keys[i - 1];
    const CurveKey& b = _keys[i];
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    float s = (t - a.time) / dt;
    float chord = (b.value - a.value) / dt;
    // A straight segment is evaluated exactly: a linear response must give back what it took.
    if (a.outTangent == chord && b.inTangent == chord) return a.value + (b.value - a.value) * s;
    // The slopes are per unit of time while s runs from 0 to 1, hence the factor dt. Between keys
    // (0, 0) and (2, 1) with flat slopes, t = 0.5 gives s = 0.25 and the value 0.15625.
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace eng::ui

// `m` is changed only at the end, once the whole array has been parsed.
void eng::Serde<eng::ui::ResponseCurve>::Read(const Json& j, eng::ui::ResponseCurve& m, LoadContext&) {
    if (!j.is_array()) ThrowSetting("an array of keys [[t, v], ...]", j);
    struct In {
        eng::ui::CurveKey key;
        bool slopesGiven;
    };
    std::vector<In> in;
    for (const Json& k : j) {
        if (!k.is_array() || (k.size() != 2 && k.size() != 4)) ThrowSetting("a key [t, v] or [t, v, inSlope, outSlope]", k);
        for (const Json& n : k)
            if (!IsFloatNumber(n)) ThrowSetting("numbers in a curve key", k);
        In e{{k[0].get<float>(), k[1].get<float>(), 0, 0}, k.size() == 4};
        if (e.slopesGiven) {
            e.key.inTangent = k[2].get<float>();
            e.key.outTangent = k[3].get<float>();
        }
        in.push_back(e);
    }
    // Sorted before the slopes are worked out, since neighbours are meant in time, not in file
    // order; the flag travels with its key.
    std::stable_sort(in.begin(), in.end(), [](const In& a, const In& b) { return a.key.time < b.key.time; });
    std::vector<eng::ui::CurveKey> keys;
    for (size_t i = 0; i < in.size(); ++i) {
        eng::ui::CurveKey k = in[i].key;
        if (!in[i].slopesGiven) {
            // Slopes from the neighbours, so a two-key curve is a straight line.
            const auto& prev = in[i > 0 ? i - 1 : i].key;
            const auto& next = in[i + 1 < in.size() ? i + 1 : i].key;
            // An end key stands in for its own missing neighbour. Keys (0, 0), (1, 2), (3, 3) get
            // slopes 2, 1 and 0.5; a lone key gets 0.
            float dt = next.time - prev.time;
            k.inTangent = k.outTangent = dt > 0 ? (next.value - prev.value) / dt : 0;
        }
        keys.push_back(k);
    }
    m.SetKeys(std::move(keys));
}

// Writes the slopes out for each key, so reading back does not derive them anew.
eng::Json eng::Serde<eng::ui::ResponseCurve>::Write(const eng::ui::ResponseCurve& m, SaveContext&) {
    Json a = Json::array();
    for (const auto& k : m.keys()) a.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
    return a;
}
