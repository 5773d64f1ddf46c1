/*
 * Checks the order in which a click event calls its listeners and what adding or removing them
 * does, also in the middle of a call. Record makes listeners that append their name to a shared
 * list, so after Invoke that list is the exact call order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ButtonClickedEvent.h"

using namespace engine;

namespace {

class ButtonClickedEventTest : public ::testing::Test {
protected:
    ButtonClickedEvent::Listener Record(std::string name) {
        // The name is copied into the listener, but the list is reached through the fixture, so
        // the listener must not be called after the test ends.
        return [this, name] { calls.push_back(name); };
    }

    ButtonClickedEvent event;
    std::vector<std::string> calls;
};

TEST_F(ButtonClickedEventTest, PersistentListenersRunFirstThenRunTimeOnesEachInOrderOfAdding) {
    event.AddListener(Record("run-time 1"));
    event.AddPersistentListener(Record("scene 1"));
    event.AddListener(Record("run-time 2"));
    event.AddPersistentListener(Record("scene 2"));
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"scene 1", "scene 2", "run-time 1", "run-time 2"}));
}

TEST_F(ButtonClickedEventTest, RemovingRunTimeListenersKeepsTheScenesWiring) {
    event.AddPersistentListener(Record("scene"));
    const int first = event.AddListener(Record("first"));
    event.AddListener(Record("second"));
    event.RemoveListener(first);
    // A second removal of the same id and the unknown id 12345 are both ignored.
    event.RemoveListener(first);
    event.RemoveListener(12345);
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"scene", "second"}));

    calls.clear();
    // Clears only the run-time list; the persistent listener stays, and new ones can be added
    // afterwards.
    event.RemoveAllListeners();
    event.AddListener(Record("after"));
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"scene", "after"}));
    EXPECT_EQ(event.persistentListenerCount(), 1u);
    EXPECT_EQ(event.listenerCount(), 1u);
}

TEST_F(ButtonClickedEventTest, ListenersChangingTheListsTakeEffectFromTheNextInvoke) {
    int self = 0;
    // The id is known only after AddListener returns, so the listener captures self by reference
    // and reads it when called.
    self = event.AddListener([&] {
        calls.push_back("once");
        event.RemoveListener(self);
    });
    event.AddListener([&] {
        calls.push_back("clearer");
        event.RemoveAllListeners();
        event.AddListener(Record("added late"));
    });
    event.AddListener(Record("last"));
    // "last" still runs although "clearer" has just removed it, and "added late" has to wait: a
    // running Invoke keeps to the listeners it started with.
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "clearer", "last"}));

    calls.clear();
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"added late"}));
}

TEST_F(ButtonClickedEventTest, EmptyListenersAreSkipped) {
    event.AddPersistentListener(nullptr);
    event.AddListener(nullptr);
    event.AddListener(Record("real"));
    event.Invoke();
    EXPECT_EQ(calls, std::vector<std::string>{"real"});
}

}  // namespace
