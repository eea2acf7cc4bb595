using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// Names the mesh its game object's mesh renderer draws.
    public sealed class MeshFilter : Component
    {
        /// The filter's own copy of its mesh, made on first use.
        public extern Mesh mesh
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        /// The mesh as stored, shared with whoever else names it.
        public extern Mesh sharedMesh
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
