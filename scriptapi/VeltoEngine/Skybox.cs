using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// A camera's own sky, drawn in place of the scene's.
    public sealed class Skybox : Behaviour
    {
        public extern Material material
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }
    }
}
