using System;
using System.Runtime.Serialization;

namespace VeltoEngine
{
    /// An engine function called in a way it cannot serve.
    [Serializable]
    public class EngineCallException : Exception
    {
        const int kResult = unchecked((int)0x80004003);

        public EngineCallException() : base(VeltoException.kDefaultMessage) { HResult = kResult; }
        public EngineCallException(string message) : base(message) { HResult = kResult; }
        public EngineCallException(string message, Exception innerException) : base(message, innerException) { HResult = kResult; }
        protected EngineCallException(SerializationInfo info, StreamingContext context) : base(info, context) {}
    }
}
