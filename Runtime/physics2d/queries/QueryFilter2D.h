#pragma once
// The three filters every 2D query applies to a fixture: the layer mask,
// the depth range (the z of the collider's Transform) and triggers (only
// when the settings let queries hit them).

class Collider2D;
class b2Fixture;

class QueryFilter2D
{
public:
    /// Infinite depths become the largest floats; a range whose minimum is
    /// not below its maximum is swapped.
    QueryFilter2D(int layerMask, float minDepth, float maxDepth);

    /// The fixture's collider when it passes all three; null otherwise.
    Collider2D* Accept(const b2Fixture& fixture) const;
    /// The collider's Transform z (0 without one).
    static float DepthOf(const Collider2D& collider);

private:
    int m_LayerMask;
    float m_MinDepth;
    float m_MaxDepth;
    bool m_HitTriggers;
};
