/*
 * Simulates advertisements whose loads and endings are driven from outside. Each ScriptedAd
 * registers with the network for its lifetime, and the network keeps raw pointers to them, the
 * current load outcome and the single advertisement showing.
 */
#include "services/ScriptedAdNetwork.h"

#include <algorithm>

namespace dice {

void ScriptedAdNetwork::SetLoadOutcome(LoadOutcome outcome) {
    outcome_ = outcome;
    if (outcome == LoadOutcome::Pending) return;
    // A resolved load may make a new advertisement, which registers meanwhile.
    const std::vector<ScriptedAd*> ads = ads_;
    for (ScriptedAd* ad : ads) {
        // A handler run by an earlier Resolve may have destroyed this advertisement, so the copied
        // pointer is looked up in the live list before it is dereferenced.
        if (std::find(ads_.begin(), ads_.end(), ad) != ads_.end() && ad->pending_) ad->Resolve(outcome);
    }
}

bool ScriptedAdNetwork::EarnReward() {
    if (!showing_) return false;
    if (showing_->kind_ == AdKind::Rewarded) showing_->Raise(Ad::Event::EarnedReward);
    return true;
}

bool ScriptedAdNetwork::Close() {
    if (!showing_) return false;
    ScriptedAd* ad = showing_;
    // Cleared before the event, because Show refuses while this is set and a Closed handler may
    // want to show the next advertisement.
    showing_ = nullptr;
    ad->Raise(Ad::Event::Closed);
    return true;
}

void ScriptedAdNetwork::Register(ScriptedAd* ad) { ads_.push_back(ad); }

void ScriptedAdNetwork::Unregister(ScriptedAd* ad) {
    std::erase(ads_, ad);
    if (showing_ == ad) showing_ = nullptr;
}

ScriptedAd::ScriptedAd(ScriptedAdNetwork& network, AdKind kind) : network_(network), kind_(kind) {
    network_.Register(this);
}

ScriptedAd::~ScriptedAd() { network_.Unregister(this); }

void ScriptedAd::Load() {
    ++network_.loads_[static_cast<size_t>(kind_)];
    // With a Pending outcome the flag stays set, and a later SetLoadOutcome finds the load by it.
    pending_ = true;
    if (network_.outcome_ != ScriptedAdNetwork::LoadOutcome::Pending) Resolve(network_.outcome_);
}

void ScriptedAd::Resolve(ScriptedAdNetwork::LoadOutcome outcome) {
    pending_ = false;
    loaded_ = outcome == ScriptedAdNetwork::LoadOutcome::Loaded;
    Raise(loaded_ ? Event::Loaded : Event::FailedToLoad);
}

void ScriptedAd::Show() {
    if (!loaded_ || network_.showing_) {
        Raise(Event::FailedToShow);
        return;
    }
    // A load pays for one showing; the next Show fails until another load succeeds.
    loaded_ = false;
    network_.showing_ = this;
    Raise(Event::Opening);
}

void ScriptedAd::Abandon() {
    if (network_.showing_ == this) network_.showing_ = nullptr;
}

std::unique_ptr<Ad> ScriptedAdProvider::Create(AdKind kind, const std::string&) {
    return std::make_unique<ScriptedAd>(*network_, kind);
}

}  // namespace dice
