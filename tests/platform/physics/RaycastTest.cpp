// Ray casts and point queries.

#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

class Raycasts : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Box("near", {3, 0}, {1, 1});  // faces at 2.5
        Box("trigger", {1.5f, 0}, {0.4f, 0.4f}, true);
        Box("enemy", {5, 0}, {1, 1}, false, "Enemy");
        Box("far", {8, 0}, {1, 1})->layer = 3;
    }
};

// The direction has length 2, yet the distance must be 2.5 in world units, so the length of the
// direction does not scale the result. The normal points back at the ray.
TEST_F(Raycasts, FirstHitIsTheNearest) {
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {2, 0}, 100, {.hitTriggers = false});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "near");
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4);
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-4);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4);

    // Triggers count unless the filter says otherwise, so all four boxes are hit, nearest first.
    auto all = Physics2D::RaycastAll({0, 0}, {1, 0});
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].collider->name(), "trigger");
    EXPECT_EQ(all[1].collider->name(), "near");
    EXPECT_EQ(all[2].collider->name(), "enemy");
    EXPECT_EQ(all[3].collider->name(), "far");
}

struct FilterCase {
    const char* label;
    Vec2 origin;
    float distance;
    PhysicsFilter2D filter;
    const char* expected;  // nullptr: no hit
};

class RaycastFilters : public Raycasts, public testing::WithParamInterface<FilterCase> {};

// The rays all run along +x. TooShort ends at x = 1, before the trigger's face at 1.3. IgnoreNear
// starts at x = 2, already past the trigger, so with near left out the next hit is the enemy.
TEST_P(RaycastFilters, PickTheRightCollider) {
    const FilterCase& c = GetParam();
    PhysicsFilter2D filter = c.filter;
    // The table cannot hold a pointer to an object made per test: label "IgnoreNear" asks for it.
    if (std::string(c.label) == "IgnoreNear")
        filter.ignore = GameObject::Find("near")->GetComponent<Collider2D>();
    RaycastHit2D hit = Physics2D::Raycast(c.origin, {1, 0}, c.distance, filter);
    if (!c.expected) {
        // The streamed message is evaluated only when the check fails, so collider is read only
        // when there is a hit.
        EXPECT_FALSE(hit) << hit.collider->name();
    } else {
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.collider->name(), c.expected);
    }
}

// label, origin, distance, filter, expected collider
INSTANTIATE_TEST_SUITE_P(
    Physics, RaycastFilters,
    testing::Values(
        FilterCase{"TriggersHitByDefault", {0, 0}, 100, {}, "trigger"},
        FilterCase{"TriggersSkipped", {0, 0}, 100, {.hitTriggers = false}, "near"},
        FilterCase{"ByTag", {0, 0}, 100, {.tag = "Enemy"}, "enemy"},
        FilterCase{"ByLayer", {0, 0}, 100, {.layerMask = 1 << 3}, "far"},
        FilterCase{"IgnoreNear", {2, 0}, 100, {}, "enemy"},
        FilterCase{"TooShort", {0, 0}, 1, {}, nullptr},
        FilterCase{"StartsInside", {3, 0.2f}, 100, {}, "near"},
        FilterCase{"StartsInsideSkipped", {3, 0.2f}, 100, {.startInColliders = false}, "enemy"},
        FilterCase{"NothingBehind", {9, 0}, 100, {}, nullptr},
        FilterCase{"MissesAbove", {0, 3}, 100, {}, nullptr}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(Raycasts, RayFromInsideHitsAtDistanceZero) {
    RaycastHit2D hit = Physics2D::Raycast({3, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), "near");
    EXPECT_EQ(hit.distance, 0);
}

// The front box spans 2.75 to 3.25 and lies wholly within near, so at x = 3 both contain the point
// and depth decides, while at 3.4 only near does. A ray with a zero direction must answer like a
// point query.
TEST_F(Raycasts, PointQueryPrefersTheObjectNearerTheViewer) {
    GameObject* front = Box("front", {3, 0}, {0.5f, 0.5f});
    front->transform().localPosition.z = -1;  // smaller depth: nearer the viewer
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0})->name(), "front");
    EXPECT_EQ(Physics2D::Raycast({3, 0}, {0, 0}).collider->name(), "front");
    EXPECT_EQ(Physics2D::OverlapPoint({3.4f, 0})->name(), "near");
    EXPECT_EQ(Physics2D::OverlapPoint({0, 5}), nullptr);
}

// No step runs in this test. Switching off, creating and resizing must each show in the very next
// query. The new box first spans 3.5 to 4.5, and after the resize to 0.1 its face is at 4 - 0.05 =
// 3.95.
TEST_F(Raycasts, QueriesSeeNewDisabledAndEditedCollidersAtOnce) {
    const PhysicsFilter2D solids{.hitTriggers = false};
    GameObject::Find("near")->GetComponent<Collider2D>()->SetEnabled(false);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 100, solids).collider->name(), "enemy");
    Box("new", {4, 0}, {1, 1});  // made this frame
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 100, solids).collider->name(), "new");
    GameObject::Find("new")->GetComponent<BoxCollider2D>()->SetSize({0.1f, 0.1f});
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}, 100, solids).distance, 3.95f, 1e-4);
}

// Unlike the edits above, writing to a Transform is promised to queries only after a step or a
// call to SyncTransforms. Each move lifts one box off the ray, so the next one behind it becomes
// the hit.
TEST_F(Raycasts, MovedStaticShapesAreSeenFromTheNextStep) {
    const PhysicsFilter2D solids{.hitTriggers = false};
    GameObject::Find("near")->transform().localPosition.y = 10;
    Step();
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 100, solids).collider->name(), "enemy");
    GameObject::Find("enemy")->transform().localPosition.y = 10;
    Physics2D::SyncTransforms();  // or at once, on request
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 100, solids).collider->name(), "far");
}

TEST_F(Raycasts, ScaledAndRotatedShapes) {
    GameObject* bar = Box("bar", {0, 5}, {1, 0.2f});
    bar->transform().localRotation = 90;  // now tall and thin
    bar->transform().localScale = {2, 1};
    // Rotated 90°, its 2-unit length runs along y: 4 ≤ y ≤ 6, |x| ≤ 0.1.
    EXPECT_EQ(Physics2D::OverlapPoint({0.05f, 5.9f}), bar->GetComponent<Collider2D>());
    // This point would lie inside the bar if the rotation were ignored, as the bar would then
    // cover x from -1 to 1.
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 5}), nullptr);
    Rect b = bar->GetComponent<Collider2D>()->bounds();
    EXPECT_NEAR(b.height, 2, 1e-3);
    EXPECT_NEAR(b.width, 0.2f, 1e-3);
}

// The circle spans x from 2.8 to 5.2, so it reaches into near, which ends at 3.5, and into enemy,
// which starts at 4.5, without containing either centre.
TEST_F(Raycasts, OverlapCircleFindsEveryShapeItTouches) {
    auto found = Physics2D::OverlapCircleAll({4, 0}, 1.2f, {.hitTriggers = false});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->name(), "near");
    EXPECT_EQ(found[1]->name(), "enemy");
    // The single answer is the list's first; none where nothing touches.
    EXPECT_EQ(Physics2D::OverlapCircle({4, 0}, 1.2f, {.hitTriggers = false}), found[0]);
    EXPECT_EQ(Physics2D::OverlapCircle({4, 40}, 1.2f), nullptr);
}

// The wall lies in the path of the rays and under the circles, so an empty answer comes from the
// bad number and not from a miss. An infinite distance is valid, an infinite direction is not, and
// a negative radius is not taken as its absolute value.
TEST_F(PhysicsTest, BadInputFindsNothing) {
    Box("wall", {0, 0}, {1, 1});
    EXPECT_FALSE(Physics2D::Raycast({NAN, 0}, {1, 0}));
    EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {INFINITY, 0}));
    EXPECT_TRUE(Physics2D::Raycast({-5, 0}, {1, 0}, INFINITY));  // unlimited is fine
    EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, -1).empty());
    EXPECT_EQ(Physics2D::OverlapCircle({NAN, 0}, 1), nullptr);
}

}  // namespace
}  // namespace physicstest
