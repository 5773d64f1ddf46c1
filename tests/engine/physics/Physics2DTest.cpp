/*
 * Builds small scenes of circle colliders and asks the static Physics2D queries which of them
 * cover a point. The queries take no scene, so each test or case makes its own and lets it go
 * before the next. Results are compared by pointer, which shows which collider answered and not
 * just that one did. Covered are the rim, scaling, offset, the order among overlapping circles,
 * and colliders that are disabled, inactive or destroyed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "support/StepPlatform.h"

using namespace engine;

namespace {

// The position is local to the parent when one is given, so the parent's scale and rotation act on
// it. The returned pointer is what tests compare with query results; it must not be used once the
// object is destroyed.
CircleCollider2D* AddCollider(Scene& scene, const char* name, Vector3 position, float radius = 0.5f,
                              Transform* parent = nullptr) {
    GameObject* object = scene.CreateObject(name, parent);
    object->transform().setLocalPosition(position);
    auto* collider = object->AddComponent<CircleCollider2D>();
    collider->radius = radius;
    return collider;
}

struct PointCase {
    const char* label;
    Vector2 point;
    bool hit;
};

// One collider of radius 0.5 at (2, 3).
TEST(Physics2DTest, PointInsideOnTheRimOrOutside) {
    Scene scene;
    CircleCollider2D* collider = AddCollider(scene, "tile", {2, 3, 0});
    // The rim belongs to the circle: (2.5, 3) lies exactly 0.5 from the centre, in numbers a float
    // holds exactly. The point (2.4, 3.4) is 0.4 away on both axes, 0.32 squared against a limit
    // of 0.25, so a test of the bounding square alone would wrongly accept it.
    const PointCase cases[] = {
        {"centre", {2, 3}, true},
        {"inside", {2.3f, 2.7f}, true},
        {"rim right", {2.5f, 3}, true},
        {"rim below", {2, 2.5f}, true},
        {"just past the rim", {2.51f, 3}, false},
        {"inside the bounding square only", {2.4f, 3.4f}, false},
        {"far away", {-2, -3}, false},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Physics2D::OverlapPoint(c.point), c.hit ? collider : nullptr);
    }
}

struct ScaleCase {
    const char* label;
    Vector3 parentScale;
    Vector3 ownScale;
    float expectedRadius;
};

TEST(Physics2DTest, RadiusFollowsTheLargerAxisOfTheLossyScale) {
    // The expected radius is 0.5 times the larger of the absolute x and y scales, each multiplied
    // down from the parent. For example 2 * 1.5 * 0.5 = 1.5, and a scale of -2 gives 1.0 rather
    // than a negative radius.
    const ScaleCase cases[] = {
        {"unscaled", {1, 1, 1}, {1, 1, 1}, 0.5f},
        {"parent doubles", {2, 2, 1}, {1, 1, 1}, 1.0f},
        {"parent and own scale multiply", {2, 2, 1}, {1.5f, 1.5f, 1}, 1.5f},
        {"unequal axes take the larger", {1, 3, 1}, {1, 1, 1}, 1.5f},
        {"mirrored axis counts by size", {-2, 1, 1}, {1, 1, 1}, 1.0f},
        {"z is not an axis of the plane", {1, 1, 10}, {1, 1, 1}, 0.5f},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A new scene for each case keeps the previous tile, also at the origin, out of the
        // answers.
        Scene scene;
        GameObject* parent = scene.CreateObject("board");
        parent->transform().setLocalScale(c.parentScale);
        CircleCollider2D* collider = AddCollider(scene, "tile", {}, 0.5f, &parent->transform());
        collider->transform().setLocalScale(c.ownScale);
        EXPECT_FLOAT_EQ(collider->worldRadius(), c.expectedRadius);
        // One point lies 1% inside the rim along x, the other 1% outside along y. With scale (1,
        // 3) the hit at x = 1.485 shows that the shape stays a circle and does not become an
        // ellipse.
        EXPECT_EQ(Physics2D::OverlapPoint({c.expectedRadius * 0.99f, 0}), collider);
        EXPECT_EQ(Physics2D::OverlapPoint({0, c.expectedRadius * 1.01f}), nullptr);
    }
}

TEST(Physics2DTest, OffsetIsInTheObjectsScaledAndTurnedSpace) {
    Scene scene;
    GameObject* parent = scene.CreateObject("holder");
    parent->transform().setLocalPosition({1, 1, 0});
    parent->transform().setLocalScale({2, 2, 1});
    parent->transform().setLocalRotation(Quaternion::Euler(90));
    CircleCollider2D* collider = AddCollider(scene, "grab", {}, 0.5f, &parent->transform());
    collider->offset = {1, 0};
    // (1, 0) scaled to (2, 0), turned a quarter counter-clockwise to (0, 2), moved by (1, 1).
    const Vector2 centre = collider->worldCenter();
    // The quarter turn goes through float rotation maths, so the centre is only close to (1, 3).
    EXPECT_NEAR(centre.x, 1, 1e-5f);
    EXPECT_NEAR(centre.y, 3, 1e-5f);
    // The world radius is 0.5 * 2 = 1, so a point 0.9 above the centre hits. The object's own
    // position (1, 1) is 2 away and misses, because the offset moves the whole circle.
    EXPECT_EQ(Physics2D::OverlapPoint({1, 3.9f}), collider);
    EXPECT_EQ(Physics2D::OverlapPoint({1, 1}), nullptr);
}

TEST(Physics2DTest, OverlappingCollidersAnswerInCreationOrder) {
    Scene scene;
    CircleCollider2D* first = AddCollider(scene, "first", {0, 0, 0}, 1);
    CircleCollider2D* second = AddCollider(scene, "second", {0.5f, 0, 0}, 1);
    AddCollider(scene, "elsewhere", {10, 0, 0}, 1);
    // This point is 0.2 from the first centre and 0.3 from the second, inside both. At x = 1.4 the
    // first circle is out of reach and the second, 0.9 away, answers.
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}), first);
    EXPECT_EQ(Physics2D::OverlapPointAll({0.2f, 0}), (std::vector<CircleCollider2D*>{first, second}));
    EXPECT_EQ(Physics2D::OverlapPoint({1.4f, 0}), second);
    EXPECT_TRUE(Physics2D::OverlapPointAll({5, 0}).empty());
}

TEST(Physics2DTest, DisabledCollidersAndInactiveObjectsAreSkipped) {
    struct Case {
        const char* label;
        // Lambdas without captures convert to this plain function pointer.
        void (*hideFirst)(CircleCollider2D&);
    };
    const Case cases[] = {
        {"collider disabled", [](CircleCollider2D& c) { c.setEnabled(false); }},
        {"object inactive", [](CircleCollider2D& c) { c.gameObject().SetActive(false); }},
        {"parent inactive",
         [](CircleCollider2D& c) { c.transform().parent()->gameObject().SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Scene scene;
        GameObject* parent = scene.CreateObject("parent");
        // The hidden collider is created first and would win the query if it were not skipped. The
        // visible one has no parent, so switching the parent off leaves it alone.
        CircleCollider2D* hidden = AddCollider(scene, "hidden", {}, 1, &parent->transform());
        CircleCollider2D* visible = AddCollider(scene, "visible", {}, 1);
        c.hideFirst(*hidden);
        EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), visible);
        EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}), std::vector<CircleCollider2D*>{visible});
    }
}

TEST(Physics2DTest, CollidersOfDestroyedObjectsLeaveWithThem) {
    testsupport::SceneFixture f;
    CircleCollider2D* doomed = AddCollider(f.scene, "doomed", {}, 1);
    CircleCollider2D* survivor = AddCollider(f.scene, "survivor", {}, 1);
    f.scene.Destroy(&doomed->gameObject());
    // Deferred: still in the scene, and still answering, until the end of the phase.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), doomed);
    // The frame carries out the pending destroy, so the doomed pointer is not used from here on.
    f.Frames(1);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), survivor);
}

}  // namespace
