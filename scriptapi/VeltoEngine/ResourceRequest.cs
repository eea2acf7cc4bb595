using System;

namespace VeltoEngine
{
    /// The background load of Resources.LoadAsync. The engine fills the fields.
    public sealed class ResourceRequest : AsyncOperation
    {
        internal string m_Path;
        internal Type m_Type;

        /// The resource, looked up again on each read; read before the load
        /// is done, it loads synchronously.
        public Object asset
        {
            get { return Resources.Load(m_Path, m_Type); }
        }
    }
}
