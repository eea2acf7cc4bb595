using System;

namespace Sinew
{
    /// A named event of the skeleton data with its default payload.
    public class EventData
    {
        readonly string m_Name;
        public int intValue;
        public float floatValue;
        public string stringValue;

        public EventData(string name)
        {
            if (name == null) throw new ArgumentNullException("name", SinewTexts.NameArgument);
            m_Name = name;
        }

        public string name { get { return m_Name; } }
        public override string ToString() { return m_Name; }
    }
}
