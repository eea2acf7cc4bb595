using System;

namespace VeltoEngine
{
    /// The engine's report of a misused engine function.
    [Serializable]
    public class VeltoException : Exception
    {
        public VeltoException() : base("A Velto Runtime error occurred!") {}
        public VeltoException(string message) : base(message) {}
        public VeltoException(string message, Exception innerException) : base(message, innerException) {}
    }
}
