using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// An animated character's hierarchy taken away (the exposed transforms
    /// and the objects holding other components stay, right under the
    /// animator) and given back in the avatar's default pose.
    public class AnimatorUtility
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void OptimizeTransformHierarchy(GameObject go, string[] exposedTransforms);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DeoptimizeTransformHierarchy(GameObject go);
    }
}
