#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "support/StepPlatform.h"

using namespace engine;

namespace {

// A family shaped like the game's: a host with a controller derived from it (GameHost and
// GameController), a graphic with two kinds (Image and Text), a component beside another base
// (GameAssets and its art), and a plain one.
struct Host : Component {};
struct Controller : Host {};
struct Shape : Component {};
struct Picture : Shape {};
struct Label : Shape {};
struct Art {
    virtual ~Art() = default;
    int level = 7;
};
// Component is not the first base, so its address inside these differs from theirs.
struct ArtHolder : Art, Component {};
struct ArtPicture : ArtHolder {};
struct Plain : Component {};
struct Watcher : Component {
    std::function<void()> onDestroy;
    void OnDestroy() override { onDestroy(); }
};

template <class T>
void ExpectLookupMatchesDynamicCast(Component* c) {
    EXPECT_EQ(c->As<T>(), dynamic_cast<T*>(c));
    EXPECT_EQ(std::as_const(*c).As<T>(), dynamic_cast<const T*>(c));
}

// Every component asked as every class answers what dynamic_cast answers, address included.
void ExpectEveryLookupMatchesDynamicCast(const std::vector<Component*>& components) {
    for (Component* c : components) {
        [c]<class... T>() { (ExpectLookupMatchesDynamicCast<T>(c), ...); }.template
        operator()<Component, Host, Controller, Shape, Picture, Label, ArtHolder, ArtPicture, Plain>();
    }
}

class ComponentLookupTest : public ::testing::Test {
protected:
    testsupport::SceneFixture f;
    Scene& scene = f.scene;
};

// Asked twice in a row, then in reverse order: the first round meets each pair of classes for the
// first time, the later ones are answered from what was kept, including a base asked for again and
// a different base in between.
TEST_F(ComponentLookupTest, EachComponentIsFoundAsItsOwnClassAndAsEveryClassItDerivesFrom) {
    GameObject* object = scene.CreateObject("mixed");
    std::vector<Component*> components{object->AddComponent<Plain>(),      object->AddComponent<Picture>(),
                                       object->AddComponent<Controller>(), object->AddComponent<ArtPicture>(),
                                       object->AddComponent<Label>(),      object->AddComponent<Host>()};
    ExpectEveryLookupMatchesDynamicCast(components);
    ExpectEveryLookupMatchesDynamicCast(components);
    ExpectEveryLookupMatchesDynamicCast({components.rbegin(), components.rend()});

    auto* art = static_cast<ArtPicture*>(components[3]);
    EXPECT_EQ(object->GetComponent<ArtHolder>(), art);
    EXPECT_EQ(object->GetComponent<ArtHolder>()->level, 7);
    EXPECT_EQ(object->GetComponent<Shape>(), components[1]);
    EXPECT_EQ(object->GetComponent<Label>(), components[4]);
    EXPECT_EQ(object->GetComponent<Host>(), components[2]);
    EXPECT_EQ(object->GetComponent<Component>(), components[0]);
}

// The first of several in creation order, the next once it is destroyed, nothing once all are gone,
// by its own class and by a base alike.
TEST_F(ComponentLookupTest, SceneAndObjectLookupsSkipDestroyedComponentsAndTakeTheNextOfSeveral) {
    scene.CreateObject("plain")->AddComponent<Plain>();
    GameObject* first = scene.CreateObject("first");
    auto* firstController = first->AddComponent<Controller>();
    auto* secondController = first->AddComponent<Controller>();
    GameObject* other = scene.CreateObject("other");
    auto* thirdController = other->AddComponent<Controller>();

    EXPECT_EQ(scene.FindComponent<Host>(), firstController);
    EXPECT_EQ(scene.FindComponent<Controller>(), firstController);
    EXPECT_EQ(first->GetComponent<Host>(), firstController);

    scene.Destroy(firstController);
    f.Frames(1);
    EXPECT_EQ(scene.FindComponent<Host>(), secondController);
    EXPECT_EQ(first->GetComponent<Controller>(), secondController);

    scene.Destroy(first);
    f.Frames(1);
    EXPECT_EQ(scene.FindComponent<Host>(), thirdController);
    EXPECT_EQ(scene.FindComponent<Controller>(), thirdController);

    scene.Destroy(other);
    f.Frames(1);
    EXPECT_EQ(scene.FindComponent<Host>(), nullptr);
    EXPECT_EQ(scene.FindComponent<Shape>(), nullptr);
    EXPECT_NE(scene.FindComponent<Plain>(), nullptr);
}

// While a destruction pass runs, the scene's list holds a null slot where a component already went;
// a lookup from a later component's OnDestroy steps over it.
TEST_F(ComponentLookupTest, LookupDuringADestructionPassStepsOverTheComponentsAlreadyGone) {
    auto* doomed = scene.CreateObject("doomed")->AddComponent<Picture>();
    auto* kept = scene.CreateObject("kept")->AddComponent<Label>();
    auto* watcher = scene.CreateObject("watcher")->AddComponent<Watcher>();
    std::vector<Component*> seen;
    watcher->onDestroy = [&] { seen = {scene.FindComponent<Shape>(), scene.FindComponent<Picture>()}; };
    scene.Destroy(doomed);
    scene.Destroy(watcher);
    f.Frames(1);
    EXPECT_EQ(seen, (std::vector<Component*>{kept, nullptr}));
}

TEST_F(ComponentLookupTest, InChildrenFindsTheFirstActiveOneDepthFirstByBaseClass) {
    GameObject* root = scene.CreateObject("root");
    GameObject* hidden = scene.CreateObject("hidden", &root->transform());
    auto* hiddenLabel = hidden->AddComponent<Label>();
    hidden->SetActive(false);
    GameObject* shown = scene.CreateObject("shown", &root->transform());
    GameObject* grandchild = scene.CreateObject("grandchild", &shown->transform());
    auto* picture = grandchild->AddComponent<Picture>();
    scene.CreateObject("late", &root->transform())->AddComponent<Label>();

    EXPECT_EQ(root->GetComponentInChildren<Shape>(), picture);
    EXPECT_EQ(root->GetComponentInChildren<Shape>(true), hiddenLabel);
    EXPECT_EQ(root->GetComponentInChildren<Host>(true), nullptr);
}

}  // namespace
