#pragma once
// The friend panel: while a follower is the player's friend its panel shows, with a bar that
// follows the friend's health, and a notice says it joined; 700 ms after the friendship ends the
// panel is gone and a notice says so. A summon whose join texts are both empty joins quietly.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Serde.h"
#include "engine/core/Task.h"

class FollowerBotBehaviour;
class PublicValueWidthImage;

class FriendBotAttach : public eng::Component {
    ENG_COMPONENT(FriendBotAttach, eng::Component)
public:
    static void Describe(eng::Schema<FriendBotAttach>& s);
    static constexpr int kEndNoticeDelayMs = 700;

    struct SummonData {
        eng::Ref<PublicValueWidthImage> _fillImage;
        eng::Ref<eng::GameObject> _friendUI;
        std::string _joinTextUp;
        std::string _joinTextDown;
        std::string _endText;
        eng::Ref<eng::GameObject> _imagePrefab;
        eng::Ref<FollowerBotBehaviour> _botPrefab;
    };

    void Attach(FollowerBotBehaviour* follower);
    void Detach(FollowerBotBehaviour* follower);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    SummonData* Find(FollowerBotBehaviour* follower);
    eng::Task DetachAsync(SummonData* summon);

    // Settings
    std::vector<SummonData> _summons;
    // State
    std::unordered_map<const eng::TypeInfo*, size_t> _summonsDic;
};

template <>
struct eng::Serde<FriendBotAttach::SummonData> {
    static void Read(const Json& j, FriendBotAttach::SummonData& m, LoadContext& ctx);
    static Json Write(const FriendBotAttach::SummonData& m, SaveContext& ctx);
    static void Copy(const FriendBotAttach::SummonData& s, FriendBotAttach::SummonData& d, CopyContext& ctx);
};
