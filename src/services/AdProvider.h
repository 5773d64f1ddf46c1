#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dice {

enum class AdKind { Rewarded, Interstitial };

// One advertisement of an advertising network, loading or loaded, as the advertising manager sees it.
// A network raises the events below, on any thread; the manager handles them on the main thread.
class Ad {
public:
    enum class Event {
        Loaded,
        FailedToLoad,
        Opening,
        FailedToShow,
        EarnedReward,
        Closed,
        LeavingApplication
    };
    using Listener = std::function<void(Event)>;

    virtual ~Ad() = default;

    void Subscribe(Listener listener) { listener_ = std::move(listener); }
    // Loads with an empty request; the outcome arrives as Loaded or FailedToLoad.
    virtual void Load() = 0;
    virtual bool IsLoaded() const = 0;
    // Shows a loaded advertisement: Opening, then (rewarded) EarnedReward, then Closed.
    virtual void Show() = 0;
    // The manager gave up on a showing advertisement that never reported its close: take it off the
    // screen if it still is. No event follows.
    virtual void Abandon() {}

protected:
    void Raise(Event event) const {
        if (listener_) listener_(event);
    }

private:
    Listener listener_;
};

// An advertising network: initialised once, then makes advertisements for unit identifiers.
class AdProvider {
public:
    virtual ~AdProvider() = default;

    // The completion's result is of no interest to the game.
    virtual void Initialize(std::function<void()> completion) { completion(); }
    // Child-directed treatment stays unspecified; the devices that get test advertisements.
    virtual void SetTestDevices(const std::vector<std::string>&) {}
    virtual std::unique_ptr<Ad> Create(AdKind kind, const std::string& unitId) = 0;
    // Seconds of real time after which a showing advertisement that has not closed is closed by the
    // manager, so a broken network cannot leave the game frozen; nothing: the network is trusted.
    virtual std::optional<double> openTimeout() const { return std::nullopt; }
    // For the log and the state dump.
    virtual std::string name() const = 0;
};

// The configuration values of the advertising network.
struct AdSettings {
    std::string rewardedAdUnitId;
    std::string interstitialAdUnitId;
    std::vector<std::string> testDevices;
};

}  // namespace dice
