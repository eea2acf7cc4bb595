using System;

namespace VeltoEngine.Events
{
    /// The argument values stored with one persistent call; the call's mode
    /// says which of them its method receives.
    [Serializable]
    public class PersistentArguments
    {
        [SerializeField]
        Object m_ObjectValue;
        /// Assembly-qualified name of the type the object argument is to have; empty when unset.
        [SerializeField]
        string m_ObjectValueTypeName = "";
        [SerializeField]
        internal string m_StringValue = "";
        [SerializeField]
        internal int m_IntValue;
        /// Stored with the record for the data's sake; no call reads it.
        [SerializeField]
        internal bool m_BoolValue;
        [SerializeField]
        internal float m_FloatValue;

        public PersistentArguments()
        {
        }

        /// Setting it also records the object's run-time type (empty for a
        /// null or destroyed object).
        public Object objectValue
        {
            get { return m_ObjectValue; }
            set
            {
                m_ObjectValue = value;
                m_ObjectValueTypeName = value != null ? value.GetType().AssemblyQualifiedName : "";
            }
        }

        public string objectValueTypeName
        {
            get { return m_ObjectValueTypeName; }
        }
    }
}
