namespace VeltoEngine
{
    /// How far one vertex of a skinned cloth may leave its skinned place: a
    /// distance (moved along the normal by the bias) and a collision sphere
    /// behind the place it stays out of.
    public struct ClothSkinningCoefficient
    {
        public float maxDistance;
        public float maxDistanceBias;
        public float collisionSphereRadius;
        public float collisionSphereDistance;
    }
}
