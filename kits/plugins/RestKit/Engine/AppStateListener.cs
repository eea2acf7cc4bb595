using System;
using System.Threading;
using VeltoEngine;

namespace RestKit
{
    /// Relays the engine's pause message to an event. Subscribing is safe
    /// from any thread; the event is raised on the main thread.
    public class AppStateListener : MonoBehaviour
    {
        Action<bool> m_StateChanged;

        public event Action<bool> stateChangedEvent
        {
            add
            {
                Action<bool> current = m_StateChanged;
                while (true)
                {
                    Action<bool> seen = Interlocked.CompareExchange(ref m_StateChanged,
                                                                    (Action<bool>)Delegate.Combine(current, value), current);
                    if (seen == current)
                        return;
                    current = seen;
                }
            }
            remove
            {
                Action<bool> current = m_StateChanged;
                while (true)
                {
                    Action<bool> seen = Interlocked.CompareExchange(ref m_StateChanged,
                                                                    (Action<bool>)Delegate.Remove(current, value), current);
                    if (seen == current)
                        return;
                    current = seen;
                }
            }
        }

        void OnApplicationPause(bool paused)
        {
            Action<bool> handler = m_StateChanged;
            if (handler != null)
                handler(paused);
        }
    }
}
