#pragma once
// The row of running syringe effects on the HUD: an icon with its time left for each effect the
// player's syringe applier starts, gone when the effect stops. Every syringe kind that can start
// an effect needs an entry in `_statusDatas`. The icons line up left to right, `_gap` apart, in
// the order their effects started.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Serde.h"
#include "game/arsenal/SyringeManager.h"

class StatusElement;
class SyringeProcessor;

struct StatusData {
    SyringeType Type = SyringeType::HealthBoost;
    std::string Sprite;
};

template <>
struct eng::Serde<StatusData> {
    static void Read(const Json& j, StatusData& m, LoadContext& ctx);
    static Json Write(const StatusData& m, SaveContext& ctx);
    static void Copy(const StatusData& s, StatusData& d, CopyContext&) { d = s; }
};

class StatusBar : public eng::Component {
    ENG_COMPONENT(StatusBar, eng::Component)
public:
    static void Describe(eng::Schema<StatusBar>& s);

    // Settings
    eng::Ref<StatusElement> _statusObjPrefab;
    std::vector<StatusData> _statusDatas;
    eng::Ref<eng::Transform> _t;  // where the elements are placed; none: this object
    float _gap = 6;

    size_t Shown() const { return _statusList.size(); }
    StatusElement* ElementOf(const SyringeProcessor* effect) const;

    void ProcessorStart(SyringeProcessor* effect);
    void ProcessorStop(SyringeProcessor* effect);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Relayout();
    std::map<SyringeType, StatusData> _statusDB;
    std::vector<const SyringeProcessor*> _order;  // effects shown, oldest first
    std::map<const SyringeProcessor*, eng::Ref<StatusElement>> _statusList;
};
