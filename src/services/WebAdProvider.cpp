/*
 * Connects Ad objects to the page's adBreak function. Calls go out through the EM_JS functions
 * with a numeric id, and the page's callbacks come back through dicegame_ad_event, which finds the
 * living WebAd by that id and lets it raise the event. Rewarded placements are requested on Load
 * and shown later, while interstitial ones are requested only on Show.
 */
#include "services/WebAdProvider.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <map>

namespace dice {

namespace {

// The page's callbacks name an advertisement by a number, so one that has been replaced is simply not
// found any more.
class WebAd;
std::map<int, WebAd*>& LiveAds() {
    static std::map<int, WebAd*> ads;
    return ads;
}

// clang-format off
EM_JS(int, dicegame_ad_break_available, (), {
    return typeof window['adBreak'] === 'function' ? 1 : 0;
});

EM_JS(void, dicegame_ad_configure, (), {
    if (typeof window['adConfig'] === 'function') window['adConfig']({'preloadAdBreaks': 'on', 'sound': 'on'});
});

// Events: 0 loaded, 1 failed to load, 2 opening, 4 reward earned, 5 closed (Ad::Event's order).
EM_JS(void, dicegame_ad_reward, (int id, const char* name), {
    var shows = Module['dicegameAdShows'] = Module['dicegameAdShows'] || {};
    var raise = function (event) { Module['_dicegame_ad_event'](id, event); };
    var ready = false;
    window['adBreak']({
        'type': 'reward',
        'name': UTF8ToString(name),
        'beforeReward': function (showAdFn) { ready = true; shows[id] = showAdFn; raise(0); },
        'beforeAd': function () { raise(2); },
        'adViewed': function () { raise(4); },
        'adDismissed': function () {},
        'afterAd': function () { raise(5); },
        'adBreakDone': function () { if (!ready) raise(1); delete shows[id]; }
    });
});

// Returns 0 when no show function is held, either because beforeReward has not run or because
// adBreakDone has already deleted it. Show turns that into FailedToShow.
EM_JS(int, dicegame_ad_show_reward, (int id), {
    var shows = Module['dicegameAdShows'] || {};
    if (typeof shows[id] !== 'function') return 0;
    shows[id]();
    return 1;
});

// The shown flag tells the two endings apart. A filled break raises 2, then 5 from afterAd, and
// adBreakDone adds nothing; an unfilled one raises 5 alone from adBreakDone, so the game still
// learns that it is over.
EM_JS(void, dicegame_ad_next, (int id, const char* name), {
    var raise = function (event) { Module['_dicegame_ad_event'](id, event); };
    var shown = false;
    window['adBreak']({
        'type': 'next',
        'name': UTF8ToString(name),
        'beforeAd': function () { shown = true; raise(2); },
        'afterAd': function () { raise(5); },
        'adBreakDone': function () { if (!shown) raise(5); }
    });
});
// clang-format on

class WebAd : public Ad {
public:
    // Ids count up from 1 and are not handed out again, so a late callback for a destroyed
    // advertisement cannot reach a newer one.
    WebAd(AdKind kind, std::string unitId) : kind_(kind), unitId_(std::move(unitId)), id_(++lastId_) {
        LiveAds()[id_] = this;
    }
    ~WebAd() override { LiveAds().erase(id_); }

    void Load() override {
        if (kind_ == AdKind::Rewarded) {
            // The result arrives later through Receive; loaded_ stays as it is until the page
            // reports event 0.
            dicegame_ad_reward(id_, unitId_.c_str());
            return;
        }
        // The page decides at the moment of showing whether a "next" placement gets an advertisement.
        loaded_ = true;
        Raise(Event::Loaded);
    }
    bool IsLoaded() const override { return loaded_; }
    void Show() override {
        if (!loaded_) return;
        // Spent before the page is asked, so another Show needs another Load even when this one
        // fails.
        loaded_ = false;
        if (kind_ == AdKind::Interstitial) {
            dicegame_ad_next(id_, unitId_.c_str());
        } else if (!dicegame_ad_show_reward(id_)) {
            Raise(Event::FailedToShow);
        }
    }

    void Receive(Event event) {
        // Set before the event goes out, so a Loaded handler that calls Show at once is not turned
        // away.
        if (event == Event::Loaded) loaded_ = true;
        Raise(event);
    }

private:
    static inline int lastId_ = 0;
    AdKind kind_;
    std::string unitId_;
    int id_;
    bool loaded_ = false;
};

}  // namespace

bool WebAdProvider::Available() { return dicegame_ad_break_available() != 0; }

// Configuring waits for nothing from the page, so completion runs before this call returns.
void WebAdProvider::Initialize(std::function<void()> completion) {
    dicegame_ad_configure();
    completion();
}

std::unique_ptr<Ad> WebAdProvider::Create(AdKind kind, const std::string& unitId) {
    return std::make_unique<WebAd>(kind, unitId);
}

}  // namespace dice

// The page's scripts call this by its plain name with a leading underscore. C linkage keeps that
// name, and the keepalive mark stops the linker from dropping a function that no C++ code calls.
extern "C" EMSCRIPTEN_KEEPALIVE void dicegame_ad_event(int id, int event) {
    const auto found = dice::LiveAds().find(id);
    if (found != dice::LiveAds().end()) found->second->Receive(static_cast<dice::Ad::Event>(event));
}

#endif
