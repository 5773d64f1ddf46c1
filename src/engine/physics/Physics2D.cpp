/*
 * Answers point queries by walking the running scene's components one by one. Both queries share
 * that walk and differ in what their callback returns: false ends it at the first hit, true goes
 * on collecting.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"

namespace engine {
namespace {

// Calls `hit` for each collider containing the point, in creation order, until it returns false.
template <class OnHit>
void ForEachHit(Vector2 worldPoint, OnHit hit) {
    const Scene* scene = Scene::Current();
    if (!scene) return;
    for (Component* component : scene->components()) {
        auto* collider = ComponentAs<CircleCollider2D>(component);
        // The null test comes first because the list mixes component types, and other types yield
        // no collider.
        if (!collider || !collider->enabled() || !collider->gameObject().activeInHierarchy()) continue;
        // The callback runs only on a hit, so a miss never ends the walk.
        if (collider->OverlapPoint(worldPoint) && !hit(collider)) return;
    }
}

}  // namespace

CircleCollider2D* Physics2D::OverlapPoint(Vector2 worldPoint) {
    CircleCollider2D* first = nullptr;
    ForEachHit(worldPoint, [&](CircleCollider2D* collider) {
        first = collider;
        return false;
    });
    return first;
}

std::vector<CircleCollider2D*> Physics2D::OverlapPointAll(Vector2 worldPoint) {
    std::vector<CircleCollider2D*> hits;
    ForEachHit(worldPoint, [&](CircleCollider2D* collider) {
        hits.push_back(collider);
        return true;
    });
    return hits;
}

}  // namespace engine
