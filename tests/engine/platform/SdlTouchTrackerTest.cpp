/*
 * Feeds hand-made SDL events to SdlTouchTracker and compares the touches it reports for each
 * frame. Within a frame the events go in one by one, and NextFrame then folds them into at most
 * one touch per finger. Mouse and finger input come out in the same form: pixel positions with y
 * growing upwards and small ids that are used again once free. The main test is a table of such
 * frames, and a second test covers the movement between frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/platform/sdl/SdlTouchTracker.h"

using namespace engine;

namespace {

// A 450 x 800 point window drawn at twice the pixels, as on a high-DPI screen.
constexpr int kWindowW = 450, kWindowH = 800, kPixelW = 900, kPixelH = 1600;

// Mouse positions are in window points from the top left. The which field names the device:
// SDL_TOUCH_MOUSEID marks events SDL made from a finger, and the default 0 stands for a real
// mouse.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}
SDL_Event MouseDown(int x, int y) { return MouseButton(SDL_MOUSEBUTTONDOWN, x, y); }
SDL_Event MouseUp(int x, int y) { return MouseButton(SDL_MOUSEBUTTONUP, x, y); }
SDL_Event MouseMove(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// Stands for the window losing focus, which the platform turns into CancelAll.
SDL_Event FocusLost() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}

// Stands for the page's list of the fingers still on the screen, which the platform hands to
// ReleaseFingersNotIn.
struct PageFingers {
    // These are SDL's own finger ids, not the small ids the tracker hands out. An empty list means
    // that no finger is left on the screen.
    std::vector<SDL_FingerID> down;
};
using Step = std::variant<SDL_Event, PageFingers>;

// The order of the expected touches matters too: they are compared by index, and a touch that
// began earlier comes first even when its id is higher.
struct Expected {
    int fingerId;
    TouchPhase phase;
    Vector2 position;
};

// The events are applied in order before a single NextFrame call, whose whole result must match
// the touches.
struct Frame {
    std::vector<Step> events;
    std::vector<Expected> touches;
};

std::string Describe(const Touch& t) {
    return "finger " + std::to_string(t.fingerId) + " phase " + std::to_string(static_cast<int>(t.phase)) +
           " at (" + std::to_string(t.position.x) + ", " + std::to_string(t.position.y) + ")";
}

TEST(SdlTouchTrackerTest, PointerEventsBecomeOneSetOfTouchesPerFrame) {
    using P = TouchPhase;
    // A touch must be reported as Began before it can end, so a press and release within one frame
    // spread over two. An id stays taken while its Ended is being reported: when finger 9 replaces
    // a lost finger 7, touch 0 ends and the new one begins as 1 in the same frame. A press that
    // was never reported can be dropped by CancelAll without a trace.
    struct Case {
        const char* name;
        std::vector<Frame> frames;
    };
    // Mouse point (100, 200) is pixel (200, 400) from the top, so (200, 1200) from the bottom.
    const Case cases[] = {
        {"a mouse drag runs through every phase",
         {{{MouseDown(100, 200)}, {{0, P::Began, {200, 1200}}}},
          {{}, {{0, P::Stationary, {200, 1200}}}},
          {{MouseMove(110, 200), MouseMove(120, 190)}, {{0, P::Moved, {240, 1220}}}},
          {{MouseUp(120, 190)}, {{0, P::Ended, {240, 1220}}}},
          {{MouseMove(0, 0)}, {}}}},
        {"a click between two frames still begins and then ends",
         {{{MouseDown(100, 200), MouseUp(100, 200)}, {{0, P::Began, {200, 1200}}}},
          {{}, {{0, P::Ended, {200, 1200}}}},
          {{}, {}}}},
        {"other buttons and motion without a press are no touch",
         {{{MouseMove(5, 5), MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT)}, {}}}},
        {"fingers count once: the mouse events SDL makes of them are ignored",
         {{{Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f),
            MouseButton(SDL_MOUSEBUTTONDOWN, 112, 600, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
            Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f)},
           {{0, P::Began, {225, 400}}, {1, P::Began, {450, 800}}}},
          {{Finger(SDL_FINGERUP, 7, 0.25f, 0.75f), MouseMove(1, 1, SDL_TOUCH_MOUSEID),
            Finger(SDL_FINGERMOTION, 9, 0.5f, 0.25f)},
           {{0, P::Ended, {225, 400}}, {1, P::Moved, {450, 1200}}}},
          // The freed id goes to the next finger down.
          {{Finger(SDL_FINGERDOWN, 11, 0, 1)}, {{1, P::Stationary, {450, 1200}}, {0, P::Began, {0, 0}}}}}},
        {"losing focus cancels a press and drops one not yet seen",
         {{{MouseDown(100, 200)}, {{0, P::Began, {200, 1200}}}},
          {{Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), FocusLost()}, {{0, P::Canceled, {200, 1200}}}},
          {{MouseUp(100, 200)}, {}}}},
        {"a press whose release was lost ends and a new one begins",
         {{{MouseDown(100, 200)}, {{0, P::Began, {200, 1200}}}},
          {{MouseDown(10, 20)}, {{0, P::Ended, {200, 1200}}, {1, P::Began, {20, 1560}}}},
          {{MouseUp(10, 20)}, {{1, P::Ended, {20, 1560}}}}}},
        {"a finger whose lift reached only the page ends where it was last seen",
         {{{Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f)}, {{0, P::Began, {225, 400}}}},
          {{Finger(SDL_FINGERMOTION, 7, 0.5f, 0.75f), PageFingers{{}}}, {{0, P::Ended, {450, 400}}}},
          // Not deaf: the next finger is the first touch again.
          {{Finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f)}, {{0, P::Began, {450, 800}}}}}},
        {"two fingers lifted in one event, one of them begun outside the window",
         {{{Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f), PageFingers{{7, 12}}}, {{0, P::Began, {225, 400}}}},
          {{Finger(SDL_FINGERUP, 7, 0.25f, 0.75f), Finger(SDL_FINGERUP, 12, 0.9f, 0.1f), PageFingers{{}}},
           {{0, P::Ended, {225, 400}}}},
          {{Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f), PageFingers{{9}}}, {{0, P::Began, {450, 800}}}}}},
        {"a finger left down by a lost lift ends when the next one begins",
         {{{Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f)}, {{0, P::Began, {225, 400}}}},
          {{Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f), PageFingers{{9}}},
           {{0, P::Ended, {225, 400}}, {1, P::Began, {450, 800}}}},
          {{Finger(SDL_FINGERUP, 9, 0.5f, 0.5f), PageFingers{{}}}, {{1, P::Ended, {450, 800}}}}}},
        {"a tap whose lift was lost still begins and then ends",
         {{{Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f), PageFingers{{}}}, {{0, P::Began, {225, 400}}}},
          {{}, {{0, P::Ended, {225, 400}}}},
          {{}, {}}}},
        {"the mouse is no finger of the screen and stays down",
         {{{MouseDown(100, 200), PageFingers{{}}}, {{0, P::Began, {200, 1200}}}},
          {{PageFingers{{}}}, {{0, P::Stationary, {200, 1200}}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tracker for each case starts with all ids free. The sizes must be set before the
        // first event, as positions are converted with them: point (120, 190) doubles to (240,
        // 380) and flips to y = 1600 - 380 = 1220.
        SdlTouchTracker tracker;
        tracker.SetSizes(kWindowW, kWindowH, kPixelW, kPixelH);
        for (size_t f = 0; f < c.frames.size(); ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            for (const Step& step : c.frames[f].events) {
                // Each kind of step goes to the call the platform would make for it. FocusLost is
                // the only source of window events here, so the event type alone is enough to
                // choose CancelAll.
                if (const auto* page = std::get_if<PageFingers>(&step)) {
                    tracker.ReleaseFingersNotIn(page->down);
                } else if (const SDL_Event& e = std::get<SDL_Event>(step); e.type == SDL_WINDOWEVENT) {
                    tracker.CancelAll();
                } else {
                    tracker.Handle(e);
                }
            }
            // This runs even for a frame without events, because the call itself moves touches on:
            // Began becomes Stationary, a held-back Ended comes out, and finished touches
            // disappear.
            const auto touches = tracker.NextFrame();
            // A different count must stop the test here, since the loop below uses the same index
            // for both lists.
            ASSERT_EQ(touches.size(), c.frames[f].touches.size());
            for (size_t i = 0; i < touches.size(); ++i) {
                const Expected& want = c.frames[f].touches[i];
                EXPECT_EQ(touches[i].fingerId, want.fingerId) << Describe(touches[i]);
                EXPECT_EQ(touches[i].phase, want.phase) << Describe(touches[i]);
                // Exact comparison works because the fractions of the touches reported, such as
                // 0.25 and 0.5, and their pixel results have exact float values.
                EXPECT_EQ(touches[i].position, want.position) << Describe(touches[i]);
            }
        }
    }
}

TEST(SdlTouchTrackerTest, DeltaIsTheMovementSinceTheLastReportedFrame) {
    SdlTouchTracker tracker;
    tracker.SetSizes(kWindowW, kWindowH, kPixelW, kPixelH);
    tracker.Handle(MouseDown(100, 200));
    EXPECT_EQ(tracker.NextFrame()[0].deltaPosition, Vector2{});
    tracker.Handle(MouseMove(105, 200));
    tracker.Handle(MouseMove(110, 190));
    // Both moves count as one step from (100, 200) to (110, 190): 10 points right and 10 up, each
    // doubled to 20 pixels, with up positive.
    EXPECT_EQ(tracker.NextFrame()[0].deltaPosition, (Vector2{20, 20}));
    // No event came in, so the last movement must not be reported a second time.
    EXPECT_EQ(tracker.NextFrame()[0].deltaPosition, Vector2{});
    tracker.Handle(MouseUp(100, 200));
    // The release carries its own position, so moving back to (100, 200) still counts in the frame
    // that ends the touch.
    EXPECT_EQ(tracker.NextFrame()[0].deltaPosition, (Vector2{-20, -20}));
}

}  // namespace
