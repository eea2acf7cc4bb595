using System.Collections;
using System.Collections.Generic;

namespace RestKit
{
    /// A dictionary whose adds are serialised and never replace an entry;
    /// lookups take no lock.
    public sealed class SafeDictionary<TKey, TValue> : IEnumerable<KeyValuePair<TKey, TValue>>
    {
        readonly object m_Padlock;
        readonly Dictionary<TKey, TValue> m_Dictionary;

        public SafeDictionary()
        {
            m_Padlock = new object();
            m_Dictionary = new Dictionary<TKey, TValue>();
        }

        public bool TryGetValue(TKey key, out TValue value)
        {
            return m_Dictionary.TryGetValue(key, out value);
        }

        public TValue this[TKey key]
        {
            get { return m_Dictionary[key]; }
        }

        public int Count
        {
            get { return m_Dictionary.Count; }
        }

        /// Adds the entry unless the key is there; the first value stays.
        public void Add(TKey key, TValue value)
        {
            lock (m_Padlock)
            {
                if (!m_Dictionary.ContainsKey(key))
                    m_Dictionary.Add(key, value);
            }
        }

        public IEnumerator<KeyValuePair<TKey, TValue>> GetEnumerator()
        {
            return m_Dictionary.GetEnumerator();
        }

        IEnumerator IEnumerable.GetEnumerator()
        {
            return GetEnumerator();
        }
    }
}
