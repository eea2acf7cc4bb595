#pragma once
// Decides for every pair of fixtures whether Box2D may make a contact: from
// the bodies' types and the sensor flags, the colliders' enabled flags, the
// layer collision matrix and the manager's ignored pairs. Box2D's own
// category and group filtering is not used. The world's Box2D filter
// forwards to it.

class b2Fixture;

class ContactFilter2D
{
public:
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) const;
};
