using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// The common base of the 2D joints: the connected body (none links to the
    /// ground) and whether the two bodies still collide.
    public class Joint2D : Behaviour
    {
        public Joint2D()
        {
        }

        public Rigidbody2D connectedBody
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public bool collideConnected
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
