using System;

namespace VeltoEngine
{
    /// An operation that completes over several frames; coroutines can wait for it.
    public class AsyncOperation : YieldInstruction
    {
        internal IntPtr m_Ptr;
    }

    public sealed class AssetBundleCreateRequest : AsyncOperation
    {
    }

    public sealed class AssetBundleRequest : AsyncOperation
    {
    }

    public sealed class ResourceRequest : AsyncOperation
    {
    }
}
