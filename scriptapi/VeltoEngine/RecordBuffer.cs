using System;
using System.Collections;
using System.Collections.Generic;

namespace VeltoEngine
{
    /// A list of value records whose backing array is handed out as it is, so
    /// that an internal call can fill it in place. Scripts see a read-only
    /// indexed collection; the engine resizes it and writes its records.
    public sealed class RecordBuffer<T> : IList<T>
    {
        T[] m_Items;
        int m_Count;

        public RecordBuffer(int capacity)
        {
            if (capacity < 0)
                throw new ArgumentOutOfRangeException("capacity", "A record buffer's capacity cannot be negative");
            m_Items = new T[capacity];
            m_Count = 0;
        }

        /// The backing array itself; it may be longer than Count.
        public T[] Buffer { get { return m_Items; } }
        public int Count { get { return m_Count; } }
        public int Capacity { get { return m_Items.Length; } }
        public bool IsReadOnly { get { return true; } }

        public void SetCapacity(int capacity) { SetCapacity(capacity, true); }
        public void SetCapacityWithoutCopy(int capacity) { SetCapacity(capacity, false); }

        public void SetCapacity(int capacity, bool keep)
        {
            if (capacity < 0)
                throw new ArgumentOutOfRangeException("capacity", "A record buffer's capacity cannot be negative");
            if (capacity == m_Items.Length)
                return;
            T[] items = new T[capacity];
            if (keep)
                Array.Copy(m_Items, items, Math.Min(m_Items.Length, capacity));
            m_Items = items;
            m_Count = Math.Min(items.Length, m_Count);
            CheckInvariant();
        }

        public void EnsureCapacity(int size) { EnsureCapacity(size, true); }
        public void EnsureCapacityWithoutCopy(int size) { EnsureCapacity(size, false); }

        /// Doubles the capacity until it holds size; an empty buffer starts
        /// from one record, so that it grows too.
        public void EnsureCapacity(int size, bool keep)
        {
            if (size <= m_Items.Length)
                return;
            int capacity = Math.Max(m_Items.Length, 1);
            while (capacity < size)
                capacity = capacity > int.MaxValue / 2 ? size : capacity * 2;
            SetCapacity(capacity, keep);
        }

        public void Resize(int size) { Resize(size, true); }
        public void ResizeWithoutCopy(int size) { Resize(size, false); }

        public void Resize(int size, bool keep)
        {
            if (size < 0)
                throw new ArgumentOutOfRangeException("size", "A record buffer's size cannot be negative");
            EnsureCapacity(size, keep);
            m_Count = size;
        }

        public void TrimExcess()
        {
            if (m_Count < m_Items.Length)
                SetCapacity(m_Count, true);
        }

        /// The source's count is read again at every step.
        public void CopyFrom(IList<T> source)
        {
            Resize(source.Count, true);
            for (int i = 0; i < source.Count; ++i)
                m_Items[i] = source[i];
            CheckInvariant();
        }

        public T this[int index]
        {
            get
            {
                CheckIndex(index);
                return m_Items[index];
            }
            set
            {
                CheckIndex(index);
                m_Items[index] = value;
            }
        }

        public int IndexOf(T item)
        {
            int index = Array.IndexOf(m_Items, item);
            return index < m_Count ? index : -1;
        }

        public bool Contains(T item) { return IndexOf(item) != -1; }

        /// Positions are kept: element i goes to array[i], for i from index.
        public void CopyTo(T[] array, int index)
        {
            for (int i = index; i < m_Count; ++i)
                array[i] = m_Items[i];
        }

        public IEnumerator<T> GetEnumerator() { return new Enumerator(this); }
        IEnumerator IEnumerable.GetEnumerator() { return GetEnumerator(); }

        public void Add(T item) { throw new NotSupportedException(); }
        public void Insert(int index, T item) { throw new NotSupportedException(); }
        public bool Remove(T item) { throw new NotSupportedException(); }
        public void RemoveAt(int index) { throw new NotSupportedException(); }
        public void Clear() { throw new NotSupportedException(); }

        void CheckIndex(int index)
        {
            if (index < 0 || index >= m_Count)
                throw new IndexOutOfRangeException(
                    string.Format("Index {0} is out of range of the {1} records", index, m_Count));
        }

        void CheckInvariant()
        {
            if (m_Items.Length < m_Count)
                throw new InvalidOperationException(string.Format(
                    "Record buffer holds {0} records in a capacity of {1}", m_Count, m_Items.Length));
        }

        sealed class Enumerator : IEnumerator<T>
        {
            readonly RecordBuffer<T> m_Buffer;
            T m_Current;
            int m_Position;
            int m_State;

            public Enumerator(RecordBuffer<T> buffer) { m_Buffer = buffer; }

            public T Current { get { return m_Current; } }
            object IEnumerator.Current { get { return m_Current; } }

            /// The buffer's count is read again at every step.
            public bool MoveNext()
            {
                int state = m_State;
                m_State = -1;
                if (state == 0)
                    m_Position = 0;
                else if (state == 1)
                    ++m_Position;
                else
                    return false;
                if (m_Position >= m_Buffer.m_Count)
                    return false;
                m_Current = m_Buffer.m_Items[m_Position];
                m_State = 1;
                return true;
            }

            public void Dispose() { m_State = -1; }
            public void Reset() { throw new NotSupportedException(); }
        }
    }
}
