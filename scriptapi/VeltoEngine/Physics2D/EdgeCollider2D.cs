using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// An open line of points: solid from both sides, smooth along it.
    public sealed class EdgeCollider2D : Collider2D
    {
        public EdgeCollider2D()
        {
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Reset();

        public int edgeCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public int pointCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public Vector2[] points
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
