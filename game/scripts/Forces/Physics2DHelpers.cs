using VeltoEngine;

namespace Forces
{
    /// Explosion pushes for 2D bodies.
    public static class Physics2DHelpers
    {
        /// Pushes the body away from centre, weaker with distance: full at the
        /// centre, none at radius, towards the centre beyond it (not clamped).
        public static void AddExplosionForce2D(Rigidbody2D body, float force, Vector3 center, float radius)
        {
            Vector2 direction = body.position - (Vector2)center;
            float falloff = 1f - direction.magnitude / radius;
            body.AddForce(direction.normalized * force * falloff);
        }

        /// As above, then an upward push of force × (1 − upwardsModifier / radius).
        public static void AddExplosionForce2D(Rigidbody2D body, float force, Vector3 center, float radius,
                                               float upwardsModifier)
        {
            AddExplosionForce2D(body, force, center, radius);
            body.AddForce(new Vector2(0f, 1f) * force * (1f - upwardsModifier / radius));
        }
    }
}
