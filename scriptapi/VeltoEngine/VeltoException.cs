using System;
using System.Runtime.Serialization;

namespace VeltoEngine
{
    /// The engine's report of a misused engine function.
    [Serializable]
    public class VeltoException : Exception
    {
        /// The message of every engine exception made without one.
        internal const string kDefaultMessage = "A Velto Runtime error occurred!";
        const int kResult = unchecked((int)0x80004003);

        public VeltoException() : base(kDefaultMessage) { HResult = kResult; }
        public VeltoException(string message) : base(message) { HResult = kResult; }
        public VeltoException(string message, Exception innerException) : base(message, innerException) { HResult = kResult; }
        protected VeltoException(SerializationInfo info, StreamingContext context) : base(info, context) {}
    }
}
