/*
 * Sends game events to the SDK services and, at boot, fetches the remote values before the game
 * scene is loaded. The boot is a chain of callbacks: dependency check, defaults, fetch,
 * activation, WriteRemoteValues. A failed check or fetch goes to ContinueWithDefaults instead, and
 * both ends call LoadGameScene. Callbacks hold the shared Chain rather than the component, and the
 * steps after the dependency check and the setting of defaults are posted to the main thread. The
 * static sends need no instance.
 */
#include "game/analytics/AnalyticsSender.h"

#include <algorithm>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/World.h"
#include "engine/sdk/Services.h"

using eng::sdk::DependencyStatus;
using eng::sdk::Services;

// Holds no service: a service that never answers would otherwise keep itself alive.
struct AnalyticsSender::Chain {
    eng::Ref<AnalyticsSender> self;  // main thread only
    std::mutex mu;                   // guards owner against the gateway's destruction
    // Set to null under mu in OnDestroy and the destructor, so a callback on another thread either
    // finds null or makes the destruction wait until it has finished.
    AnalyticsSender* owner = nullptr;
};

namespace {
constexpr eng::WaitSeconds kWait2{2};
constexpr auto kSessionTimeout = std::chrono::minutes(5);
constexpr auto kCacheExpiration = std::chrono::minutes(30);

// Used twice: handed to the service as its defaults and copied into RemoteDictionary when the boot
// goes on without fetched values, so both paths start from the same set.
std::map<std::string, eng::Json> RemoteDefaults() { return {{"is_new_character_exist", true}}; }

std::string FormatParams(const AnalyticsSender::ParameterMap& params) {
    std::string out = "{";
    for (const auto& [k, v] : params) {
        // Before the first pair only the opening brace is there, so no comma is added; two pairs
        // give {a: 1, b: 2} and an empty map gives {}.
        if (out.size() > 1) out += ", ";
        out += k;
        out += ": ";
        out += v;
    }
    out += "}";
    return out;
}
}  // namespace

eng::Ref<AnalyticsSender> AnalyticsSender::Instance;
eng::sdk::RemoteValues AnalyticsSender::RemoteDictionary;
// Stored on whatever thread answers the dependency check and read by HandleAdRevenueEvent; release
// and acquire make the setup done before the store visible to the reader.
std::atomic<bool> AnalyticsSender::isServiceInitialized{false};
// Shared by the single-pair sends without a lock, so these must stay on one thread.
AnalyticsSender::ParameterMap AnalyticsSender::_singleValuePack;

// ---- Sends ----

std::string AnalyticsSender::RemoveSpaces(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), ' ', '_');
    return out;
}

std::string_view AnalyticsSender::EventTypeName(AnalyticsEventType type) {
    // A negative value turns into a huge index here, so it fails the range test too and gives the
    // empty name that makes the callers drop the event.
    auto i = static_cast<size_t>(type);
    return i < _typeNames.size() ? _typeNames[i] : std::string_view{};
}

namespace {
// Refills the one reused map with a single pair, reusing its node and strings where it can.
void FillSingle(AnalyticsSender::ParameterMap& pack, std::string_view key, std::string_view value) {
    AnalyticsSender::ParameterMap::node_type node;
    // The old node is taken out before the clear, as a map key can be changed only while its node
    // is outside the map.
    if (!pack.empty()) node = pack.extract(pack.begin());
    pack.clear();
    if (node.empty()) {
        pack.emplace(std::string(key), std::string(value));
    } else {
        node.key().assign(key);
        node.mapped().assign(value);
        pack.insert(std::move(node));
    }
    std::string& v = pack.begin()->second;
    // Only the value is changed: "big box" becomes "big_box", while the key keeps its spaces.
    std::replace(v.begin(), v.end(), ' ', '_');
}
}  // namespace

void AnalyticsSender::SendEvent(std::string_view name) {
    eng::Log::Info("<color=green>Analytics: {}</color>", name);
    Services::CustomEventsSdk()->Send(name);
}

void AnalyticsSender::SendEvent(AnalyticsEventType type, std::string_view key, std::string_view value) {
    std::string_view typeName = EventTypeName(type);
    if (typeName.empty()) {
        eng::Log::Error("Analytics: no event type {}; event dropped", static_cast<int>(type));
        return;
    }
    eng::Log::Info("{} {}", typeName, value);
    FillSingle(_singleValuePack, key, value);
    eng::Log::Info("<color=green>Analytics: {}, {}</color>", typeName, FormatParams(_singleValuePack));
    Services::CustomEventsSdk()->Send(typeName, _singleValuePack);
}

void AnalyticsSender::SendEvent(std::string_view name, std::string_view key, std::string_view value) {
    FillSingle(_singleValuePack, key, value);
    eng::Log::Info("<color=green>Analytics: {}, {}</color>", name, key);
    Services::CustomEventsSdk()->Send(name, _singleValuePack);
}

void AnalyticsSender::SendEvent(AnalyticsEventType type, const ParameterMap& parameters) {
    std::string_view typeName = EventTypeName(type);
    if (typeName.empty()) {
        eng::Log::Error("Analytics: no event type {}; event dropped", static_cast<int>(type));
        return;
    }
    // The map goes out as given; spaces in its values are not replaced here.
    Services::CustomEventsSdk()->Send(typeName, parameters);
}

void AnalyticsSender::HandleAdRevenueEvent(const AdRevenueEvent& record) {
    eng::Log::Info("Anal report");
    if (isServiceInitialized.load(std::memory_order_acquire)) {
        namespace ad = eng::sdk::adimpression;
        // The string views point into record, so they hold only while the caller leaves it
        // unchanged.
        const eng::sdk::EventParameter params[] = {
            {ad::Platform, std::string_view(record.Platform)}, {ad::Format, std::string_view(record.Format)},
            {ad::Source, std::string_view(record.Network)},    {ad::Currency, std::string_view(record.Currency)},
            {ad::Value, record.Value},                         {ad::UnitName, std::string_view(record.UnitId)},
        };
        Services::AnalyticsSdk()->LogEvent(ad::Event, params);
    }
    // Attribution is outside the flag test: it gets the revenue even when the analytics service
    // never came up.
    eng::sdk::AdRevenue revenue;
    revenue.source = record.Platform;
    revenue.revenue = record.Value;
    revenue.currency = "USD";
    revenue.network = record.Network;
    revenue.unit = record.UnitId;
    revenue.placement = record.Placement;
    Services::AttributionSdk()->TrackAdRevenue(revenue);
}

void AnalyticsSender::ResetStatics() {
    Instance.Reset(nullptr);
    RemoteDictionary.clear();
    isServiceInitialized.store(false, std::memory_order_release);
    _singleValuePack.clear();
}

// ---- Lifecycle ----

void AnalyticsSender::OnCreate() {
    eng::World::Get().MarkPersistent(&gameObject());
    Instance.Reset(this);
    _service = Services::AnalyticsSdk();
    _chain = std::make_shared<Chain>();
    _chain->self.Reset(this);
    _chain->owner = this;
}

void AnalyticsSender::OnStart() { StartRoutine(StartSequence()); }

void AnalyticsSender::OnDestroy() {
    std::lock_guard<std::mutex> lock(_chain->mu);
    _chain->owner = nullptr;
}

AnalyticsSender::~AnalyticsSender() {
    // Repeats OnDestroy's step for an object freed without it; _chain is empty if OnCreate never
    // ran.
    if (!_chain) return;
    std::lock_guard<std::mutex> lock(_chain->mu);
    _chain->owner = nullptr;
}

eng::Routine AnalyticsSender::StartSequence() {
    InitAnalyticsService();
    // The custom events start after 2 s whatever the dependency check answers.
    co_await kWait2;
    Services::CustomEventsSdk()->Start();
}

// ---- Boot chain ----

void AnalyticsSender::InitAnalyticsService() {
    std::shared_ptr<Chain> chain = _chain;
    _service->CheckAndFixDependencies([chain](DependencyStatus status) {
        // Held for the whole call, so nothing under OnDependencyStatus may lock mu again;
        // std::mutex is not recursive.
        std::lock_guard<std::mutex> lock(chain->mu);
        if (chain->owner) chain->owner->OnDependencyStatus(status);
    });
}

// May run on a worker thread: touches only the service, `app` and the atomic flag.
void AnalyticsSender::OnDependencyStatus(DependencyStatus status) {
    eng::sdk::AnalyticsService& service = *_service;
    if (status != DependencyStatus::Available) {
        // Offline or without the service the game still plays: a warning, not an error.
        eng::Log::Warning("Analytics initialization failed: {0}", eng::sdk::ToString(status));
        std::string why = "the analytics service is unavailable (" + std::string(eng::sdk::ToString(status)) + ")";
        std::shared_ptr<Chain> chain = _chain;
        // ContinueWithDefaults writes RemoteDictionary and loads a scene, and self may be read on
        // the main thread only, hence the post.
        eng::MainThread::Post([chain, why] {
            if (AnalyticsSender* self = chain->self.Get()) self->ContinueWithDefaults(why);
        });
        return;
    }
    service.SetAnalyticsCollectionEnabled(true);
    service.SetSessionTimeoutDuration(kSessionTimeout);
    app = service.DefaultApp();
    isServiceInitialized.store(true, std::memory_order_release);
    service.SetReportUncaughtExceptionsAsFatal(true);
    SetRemoteConfigDefaults();
    eng::Log::Info("Analytics initialized successfully: {0}", eng::sdk::ToString(status));
}

void AnalyticsSender::SetRemoteConfigDefaults() {
    std::map<std::string, eng::Json> defaults = RemoteDefaults();
    std::shared_ptr<Chain> chain = _chain;
    // The callback does not lock mu, so the service may answer inside SetDefaults while the caller
    // still holds it.
    _service->SetDefaults(defaults, [chain] {
        eng::MainThread::Post([chain] {
            if (AnalyticsSender* self = chain->self.Get()) self->FetchRemoteConfig(&AnalyticsSender::WriteRemoteValues);
        });
    });
}

// onSuccess travels through fetch and activation and is called last. The fetch's own bool is
// ignored; the status read in ActivateRetrievedRemoteConfigValues decides.
void AnalyticsSender::FetchRemoteConfig(ChainStep onSuccess) {
    eng::Log::Info("Fetching data...");
    std::shared_ptr<Chain> chain = _chain;
    _service->Fetch(kCacheExpiration, [chain, onSuccess](bool) {
        eng::MainThread::Post([chain, onSuccess] {
            if (AnalyticsSender* self = chain->self.Get()) self->ActivateRetrievedRemoteConfigValues(onSuccess);
        });
    });
}

void AnalyticsSender::ActivateRetrievedRemoteConfigValues(ChainStep onSuccess) {
    eng::sdk::FetchInfo info = _service->Info();
    if (info.lastFetchStatus != eng::sdk::LastFetchStatus::Success) {
        ContinueWithDefaults("the remote values could not be fetched (" +
                             std::string(eng::sdk::ToString(info.lastFetchStatus)) + ")");
        return;
    }
    std::shared_ptr<Chain> chain = _chain;
    auto fetchTime = info.fetchTime;
    _service->Activate([chain, onSuccess, fetchTime](bool) {
        eng::MainThread::Post([chain, onSuccess, fetchTime] {
            AnalyticsSender* self = chain->self.Get();
            if (!self) return;
            eng::Log::Info("Remote data loaded and ready (last fetch time {0}).", eng::sdk::FormatUtc(fetchTime));
            (self->*onSuccess)();
        });
    });
}

void AnalyticsSender::WriteRemoteValues() {
    eng::Log::Info("WriteRemoteValues");
    // Filled before the scene is asked for, so its code can read the values as it starts.
    RemoteDictionary = _service->AllValues();
    LoadGameScene();
}

void AnalyticsSender::ContinueWithDefaults(const std::string& why) {
    eng::Log::Warning("Boot: {}; going on to {} with the default remote values", why, _gameSceneName);
    // Cleared first so no older value stays; is_new_character_exist then reads true with the
    // source Default.
    RemoteDictionary.clear();
    for (auto& [key, value] : RemoteDefaults()) RemoteDictionary[key] = {value, eng::sdk::ValueSource::Default};
    LoadGameScene();
}

void AnalyticsSender::LoadGameScene() {
    // Both ends of the boot come here; without a name nothing is loaded and the current scene
    // stays.
    if (_gameSceneName.empty()) {
        eng::Log::Error("AnalyticsSender: no game scene name is set; the boot stays here");
        return;
    }
    eng::World::Get().LoadScene(_gameSceneName);
}
