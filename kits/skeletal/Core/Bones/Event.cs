namespace Sinew
{
    /// One keyed occurrence of an event; made once per key when the data is
    /// read and handed out again on every pass over the key.
    public class Event
    {
        readonly EventData m_Data;
        public int intValue;
        public float floatValue;
        public string stringValue;

        public Event(EventData data) { m_Data = data; }

        public EventData data { get { return m_Data; } }
        public override string ToString() { return m_Data.name; }
    }
}
