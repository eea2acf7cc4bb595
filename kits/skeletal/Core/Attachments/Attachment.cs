using System;

namespace Sinew
{
    /// What a slot shows. Attachments are made once when the data is read and
    /// shared by every skeleton; per-slot state lives in the slot.
    public abstract class Attachment
    {
        readonly string m_Name;

        protected Attachment(string name)
        {
            if (name == null) throw new ArgumentNullException("name", SinewTexts.NameArgument);
            m_Name = name;
        }

        public string name { get { return m_Name; } }
        public override string ToString() { return m_Name; }
    }
}
