using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// The background opening of a bundle from bytes (AssetBundle.CreateFromMemory).
    public sealed class AssetBundleCreateRequest : AsyncOperation
    {
        /// The bundle once it is built; null while loading and after a failure.
        public extern AssetBundle assetBundle
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        /// Before the bundle is built: it is then not checked against this engine.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void DisableCompatibilityChecks();
    }
}
