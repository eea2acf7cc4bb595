using System;
using System.Collections.Generic;
using VeltoEngine;

namespace RestKit
{
    /// Runs actions handed over from any thread on the main thread, at the
    /// next Update, in the order they came. It stays enabled: turning itself
    /// off when idle would leave a later action waiting for ever, and turning
    /// on again from Enqueue would touch the engine off the main thread.
    public class MainThreadQueue : MonoBehaviour
    {
        readonly List<Action> m_Pending = new List<Action>();
        readonly List<Action> m_Working = new List<Action>();

        /// Any thread.
        public void Enqueue(Action action)
        {
            lock (m_Pending)
                m_Pending.Add(action);
        }

        void Update()
        {
            lock (m_Pending)
            {
                m_Working.AddRange(m_Pending);
                m_Pending.Clear();
            }
            // Outside the lock: an action may enqueue more, for the next frame.
            for (int i = 0; i < m_Working.Count; i++)
                m_Working[i]();
            m_Working.Clear();
        }
    }
}
