using System;
using System.Runtime.Serialization;

namespace VeltoEngine
{
    /// An engine object asked for something before it is ready.
    [Serializable]
    public class EngineStateException : Exception
    {
        const int kResult = unchecked((int)0x80004003);

        public EngineStateException() : base(VeltoException.kDefaultMessage) { HResult = kResult; }
        public EngineStateException(string message) : base(message) { HResult = kResult; }
        public EngineStateException(string message, Exception innerException) : base(message, innerException) { HResult = kResult; }
        protected EngineStateException(SerializationInfo info, StreamingContext context) : base(info, context) {}
    }
}
