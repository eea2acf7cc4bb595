namespace VeltoEngine
{
    /// A 3D vector or point; laid out like the engine's Vector3f.
    public struct Vector3
    {
        public float x;
        public float y;
        public float z;

        public Vector3(float x, float y, float z)
        {
            this.x = x;
            this.y = y;
            this.z = z;
        }
    }
}
