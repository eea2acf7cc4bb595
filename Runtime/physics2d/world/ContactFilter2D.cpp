/*
 * Runs its tests in a fixed order and returns at the first refusal; it keeps no state, so each
 * call reads the current flags, layers and ignored pairs.
 */
#include "Runtime/physics2d/world/ContactFilter2D.h"

#include "Runtime/objects/model/GameObject.h"
#include "Runtime/physics2d/colliders/Collider2D.h"
#include "Runtime/physics2d/world/Physics2DManager.h"
#include "Runtime/physics2d/world/Physics2DSettings.h"
#include "Runtime/physics2d/world/Physics2DState.h"

#include <box2d/box2d.h>

bool ContactFilter2D::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) const
{
    // Two non-dynamic bodies are refused only when neither fixture is a sensor: a kinematic sensor
    // against a static wall goes on to the tests below.
    if (fixtureA->GetBody()->GetType() != b2_dynamicBody && fixtureB->GetBody()->GetType() != b2_dynamicBody &&
        !fixtureA->IsSensor() && !fixtureB->IsSensor())
        return false;
    Collider2D* a = ColliderOfFixture(*fixtureA);
    Collider2D* b = ColliderOfFixture(*fixtureB);
    if (a == nullptr || b == nullptr || !a->GetEnabled() || !b->GetEnabled())
        return false;
    GameObject* objectA = a->GetGameObjectPtr();
    GameObject* objectB = b->GetGameObjectPtr();
    if (objectA == nullptr || objectB == nullptr)
        return false;
    if (const Physics2DSettings* settings = GetPhysics2DSettingsPtr())
    {
        if (!settings->LayersCollide(objectA->GetLayer(), objectB->GetLayer()))
            return false;
    }
    // Without settings the layer test is skipped, and without a manager no pair counts as ignored.
    const Physics2DManager* manager = GetPhysics2DManager();
    return manager == nullptr || !manager->IsIgnoredPair(*a, *b);
}
