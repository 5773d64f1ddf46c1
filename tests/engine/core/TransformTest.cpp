/*
 * Checks what happens to a transform's world placement and to its place among siblings when its
 * parent changes. The parameterised test places a die in the world, hangs it under a moved, turned
 * or stretched parent, and expects nothing to shift in the world. The plain tests cover the
 * variant that keeps local values, sibling order with child lookup, and the refusal of a parent
 * cycle.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"

using namespace engine;

namespace {

// Compares each component within 1e-5, because values that pass through rotations and scales pick
// up float rounding.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5);
    EXPECT_NEAR(actual.y, expected.y, 1e-5);
    EXPECT_NEAR(actual.z, expected.z, 1e-5);
}

struct ParentCase {
    const char* name;
    Vector3 parentPosition;
    float parentDegrees;
    Vector3 parentScale;
};

class SetParentTest : public ::testing::TestWithParam<ParentCase> {};

TEST_P(SetParentTest, KeepsWorldPositionRotationAndScaleAndAppendsAsLastChild) {
    const ParentCase c = GetParam();
    Scene scene;
    GameObject* parent = scene.CreateObject("tile");
    parent->transform().setLocalPosition(c.parentPosition);
    parent->transform().setLocalRotation(Quaternion::Euler(c.parentDegrees));
    parent->transform().setLocalScale(c.parentScale);
    // With one child already there, index 1 proves the die was appended. Under an empty parent,
    // index 0 would be both first and last.
    scene.CreateObject("first", &parent->transform());
    GameObject* die = scene.CreateObject("die");
    die->transform().setPosition({1.5f, -2, 0});
    die->transform().setRotation(Quaternion::Euler(30));

    die->transform().SetParent(&parent->transform());

    ExpectNear(die->transform().position(), {1.5f, -2, 0});
    // The world angle stays 30 only if the local angle makes up for the parent: under the parent
    // turned by -45 it has to become 75.
    EXPECT_NEAR(die->transform().rotation().eulerZ(), 30, 1e-3);
    ExpectNear(die->transform().lossyScale(), {1, 1, 1});
    EXPECT_EQ(die->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(parent->transform().GetChild(1), &die->transform());
}

INSTANTIATE_TEST_SUITE_P(Parents, SetParentTest,
                         ::testing::Values(ParentCase{"AtTheOrigin", {0, 0, 0}, 0, {1, 1, 1}},
                                           ParentCase{"Moved", {3, 4, 0}, 0, {1, 1, 1}},
                                           ParentCase{"MovedAndTurned", {-2, 1, 0}, 90, {1, 1, 1}},
                                           ParentCase{
                                               "TurnedBackAndStretched", {1, 1, 0}, -45, {2, 0.5f, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TransformTest, SetParentWithoutKeepingWorldKeepsLocalValues) {
    Scene scene;
    GameObject* holder = scene.CreateObject("PlayDiceHolder");
    holder->transform().setPosition({2, -1.5f, 0});
    GameObject* die = scene.CreateObject("die");
    die->transform().setLocalPosition({0.5f, 0, 0});
    // Passing false leaves the local position at (0.5, 0, 0), so the world position becomes 2 +
    // 0.5 = 2.5 across and -1.5 up.
    die->transform().SetParent(&holder->transform(), false);
    ExpectNear(die->transform().position(), {2.5f, -1.5f, 0});
}

TEST(TransformTest, SiblingOrderFirstSiblingAndFindChild) {
    Scene scene;
    GameObject* holder = scene.CreateObject("holder");
    GameObject* left = scene.CreateObject("left", &holder->transform());
    GameObject* right = scene.CreateObject("right", &holder->transform());
    // Moves right from index 1 to 0, which pushes left back to index 1.
    right->transform().SetAsFirstSibling();
    EXPECT_EQ(holder->transform().GetChild(0), &right->transform());
    EXPECT_EQ(left->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(holder->transform().Find("left"), &left->transform());
    EXPECT_EQ(holder->transform().Find("missing"), nullptr);
    // An index past the last child gives null, as does a name that is not found.
    EXPECT_EQ(holder->transform().GetChild(5), nullptr);
}

TEST(TransformTest, CannotBecomeItsOwnDescendant) {
    Scene scene;
    GameObject* a = scene.CreateObject("a");
    GameObject* b = scene.CreateObject("b", &a->transform());
    // b already hangs under a, so this would close a loop. The call has to leave both links as
    // they were: a stays a root and b stays its child.
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(b->transform().parent(), &a->transform());
}

}  // namespace
