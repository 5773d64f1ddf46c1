/*
 * Adapts the one shared in-game card to the Ad interface. Loading succeeds at once, Show lends the
 * card a callback that forwards its events, and Abandon takes the card down silently.
 */
#include "services/LocalAdProvider.h"

#include "services/LocalAdCard.h"

namespace dice {
namespace {

class LocalAd : public Ad {
public:
    explicit LocalAd(AdKind kind) : kind_(kind) {}
    ~LocalAd() override { Abandon(); }

    void Load() override {
        loaded_ = true;
        Raise(Event::Loaded);
    }
    bool IsLoaded() const override { return loaded_; }

    void Show() override {
        LocalAdCard* card = LocalAdCard::instance.get();
        // The callback holds a plain this, so the card must let go of it before the advertisement
        // dies; the destructor sees to that through Abandon.
        const auto raise = [this](Event event) {
            if (event == Event::Closed) showing_ = false;
            Raise(event);
        };
        if (!loaded_ || !card || !card->Open(kind_, raise)) {
            Raise(Event::FailedToShow);
            return;
        }
        loaded_ = false;
        showing_ = true;
    }

    void Abandon() override {
        // The card is shared, so an advertisement that is not showing must leave it alone.
        if (!showing_) return;
        showing_ = false;
        if (LocalAdCard* card = LocalAdCard::instance.get()) card->Dismiss();
    }

private:
    AdKind kind_;
    bool loaded_ = false;
    bool showing_ = false;
};

}  // namespace

std::unique_ptr<Ad> LocalAdProvider::Create(AdKind kind, const std::string&) {
    return std::make_unique<LocalAd>(kind);
}

}  // namespace dice
