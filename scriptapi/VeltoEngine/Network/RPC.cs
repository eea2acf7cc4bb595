using System;

namespace VeltoEngine
{
    /// Marks a script method that other peers may call through its game
    /// object's network view; the engine invokes no method without it.
    [AttributeUsage(AttributeTargets.Method, AllowMultiple = true)]
    public sealed class RPC : Attribute
    {
        public RPC()
        {
        }
    }
}
