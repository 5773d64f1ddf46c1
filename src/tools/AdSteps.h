#pragma once

namespace engine {
class HeadlessRunner;
}

namespace dice {

// The runner's step for advertisements of the scripted network (dicegame --ads script, none or fail):
//   {"ad": "loaded" | "failed" | "pending"}  how loads end from now on (pending ones end so at once)
//   {"ad": "earn"}    the showing rewarded advertisement earns its reward
//   {"ad": "close"}   the showing advertisement closes (before "earn": closed early, nothing earned)
//   {"ad": "watch"}   "earn", then "close"
// The step fails when no scripted network is bound, or when "earn", "close" or "watch" find none showing.
class AdSteps {
public:
    static void Register(engine::HeadlessRunner& runner);
};

}  // namespace dice
