using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// The component of a tree prefab, which hands the wind of the active zones to its renderer. It keeps no data: data reads null whatever was set.
    public sealed class Tree : Component
    {
        public Tree()
        {
        }

        public extern ScriptableObject data
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
