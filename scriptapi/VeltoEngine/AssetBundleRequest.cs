using System;

namespace VeltoEngine
{
    /// The background load of AssetBundle.LoadAsync. The engine fills the fields.
    public sealed class AssetBundleRequest : AsyncOperation
    {
        internal AssetBundle m_AssetBundle;
        internal string m_Path;
        internal Type m_Type;

        /// The asset, looked up again on each read; read before the load is
        /// done, it loads synchronously.
        public Object asset
        {
            get { return m_AssetBundle.Load(m_Path, m_Type); }
        }
    }
}
