using System;

namespace VeltoEngine
{
    /// Scripts that want to hear before their fields are written and after they are read.
    public interface ISerializationCallbackReceiver
    {
        void OnBeforeSerialize();
        void OnAfterDeserialize();
    }
}
