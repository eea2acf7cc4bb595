using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// A collider of closed paths, cut into convex pieces; an inner path cuts a hole.
    public sealed class PolygonCollider2D : Collider2D
    {
        public PolygonCollider2D()
        {
        }

        public Vector2[] points
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Vector2[] GetPath(int index);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SetPath(int index, Vector2[] points);

        public int pathCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern int GetTotalPointCount();

        public void CreatePrimitive(int sides, Vector2 scale, Vector2 offset)
        {
            INTERNAL_CALL_CreatePrimitive(this, sides, ref scale, ref offset);
        }

        public void CreatePrimitive(int sides, Vector2 scale)
        {
            Vector2 offset = Vector2.zero;
            INTERNAL_CALL_CreatePrimitive(this, sides, ref scale, ref offset);
        }

        public void CreatePrimitive(int sides)
        {
            Vector2 scale = Vector2.one;
            Vector2 offset = Vector2.zero;
            INTERNAL_CALL_CreatePrimitive(this, sides, ref scale, ref offset);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_CreatePrimitive(PolygonCollider2D self, int sides, ref Vector2 scale, ref Vector2 offset);
    }
}
