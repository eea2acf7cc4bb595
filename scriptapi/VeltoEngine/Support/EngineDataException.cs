using System;
using System.Runtime.Serialization;

namespace VeltoEngine
{
    /// Engine data that is missing or not what it should be.
    [Serializable]
    public class EngineDataException : Exception
    {
        const int kResult = unchecked((int)0x80004003);

        public EngineDataException() : base(VeltoException.kDefaultMessage) { HResult = kResult; }
        public EngineDataException(string message) : base(message) { HResult = kResult; }
        public EngineDataException(string message, Exception innerException) : base(message, innerException) { HResult = kResult; }
        protected EngineDataException(SerializationInfo info, StreamingContext context) : base(info, context) {}
    }
}
