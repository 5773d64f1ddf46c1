#pragma once

#include "services/AnalyticsEvent.h"

namespace dice {

// In the browser: each event goes to the page's gtag('event', name, params) when the page has one, else
// onto window.dataLayer, and always onto a bounded list the page's window.dicegame.events() returns.
class WebAnalyticsSink : public AnalyticsSink {
public:
    static constexpr int kPageEvents = 200;

    void Send(const AnalyticsEvent& event) override;
};

}  // namespace dice
