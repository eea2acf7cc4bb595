using System;
using System.Collections.Generic;
using VeltoEngine;

namespace Signals
{
    /// An event channel of the game's scripts: listeners are (game object,
    /// method name) pairs, called through SendMessage in registration order.
    /// Owners keep their signals in static fields, so a signal lives for the
    /// whole process. Main thread only.
    ///
    /// A typed signal compares its argument's full type name (namespace and
    /// generic arguments included: every List`1 would look alike by the short
    /// name). Entries whose game object was destroyed are dropped while
    /// delivering, so scene loads do not pile up dead entries; inactive ones
    /// stay and are delivered once active again.
    public class Signal
    {
        public string argumentTypeName;
        public List<SignalListener> listeners = new List<SignalListener>();

        // The type the name was read from, and that name: an argument of
        // this very type matches without its full name being built again
        // (Type.FullName makes a new string at every call).
        readonly Type m_ArgumentType;
        readonly string m_ArgumentTypeName;

        /// The untyped signal constructed last.
        public static Signal lastCreated;

        public Signal()
        {
            lastCreated = this;
        }

        public Signal(Type argumentType)
        {
            m_ArgumentType = argumentType;
            m_ArgumentTypeName = argumentTypeName = argumentType.FullName;
        }

        public void AddListener(GameObject target, string methodName)
        {
            Add(target, methodName, false);
        }

        public void AddOneShotListener(GameObject target, string methodName)
        {
            Add(target, methodName, true);
        }

        /// Whether target (by instance ID, so a destroyed object still counts)
        /// is registered under methodName.
        public bool HasListener(GameObject target, string methodName)
        {
            int id = ((object)target) == null ? 0 : target.GetInstanceID();
            foreach (SignalListener listener in listeners)
                if (((object)listener.target) != null && listener.target.GetInstanceID() == id &&
                    string.Equals(listener.methodName, methodName, StringComparison.Ordinal))
                    return true;
            return false;
        }

        /// Removes every entry of methodName whose target equals target under
        /// the engine's equality: null removes the destroyed ones.
        public void RemoveListener(GameObject target, string methodName)
        {
            listeners.RemoveAll(listener => listener.target == target &&
                                            string.Equals(listener.methodName, methodName, StringComparison.Ordinal));
        }

        public void Send()
        {
            Deliver(null, false);
        }

        /// An untyped signal drops the argument. A typed one delivers only an
        /// argument of its type, logging one error per live listener otherwise;
        /// null has no type and is refused with one error.
        public void Send(object argument)
        {
            if (argumentTypeName == null)
            {
                Deliver(null, false);
                return;
            }
            if (argument == null)
            {
                Debug.LogError(Literals.NullArgumentBefore + argumentTypeName + Literals.NullArgumentAfter);
                return;
            }
            Deliver(argument, true);
        }

        public void Clear()
        {
            listeners = new List<SignalListener>();
        }

        public static void ResetLast()
        {
            if (lastCreated != null)
                lastCreated.listeners = new List<SignalListener>();
        }

        void Add(GameObject target, string methodName, bool oneShot)
        {
            if (!HasListener(target, methodName))
                listeners.Add(new SignalListener(target, methodName, oneShot));
        }

        void Deliver(object argument, bool withArgument)
        {
            Type type = withArgument ? argument.GetType() : null;
            bool matches = !withArgument ||
                           ((object)type == (object)m_ArgumentType && (object)argumentTypeName == (object)m_ArgumentTypeName) ||
                           type.FullName == argumentTypeName;
            // The count is read afresh: handlers may append to this signal.
            int index = 0;
            while (index < listeners.Count)
            {
                SignalListener listener = listeners[index];
                GameObject target = listener.target;
                if (target == null)
                {
                    listeners.RemoveAt(index);
                    continue;
                }
                if (!target.activeInHierarchy)
                {
                    index++;
                    continue;
                }
                if (!matches)
                {
                    Debug.LogError(Literals.MismatchA + argumentTypeName + Literals.MismatchB + type.FullName +
                                   Literals.MismatchC);
                    index++;
                    continue;
                }
                if (withArgument)
                    target.SendMessage(listener.methodName, argument, SendMessageOptions.RequireReceiver);
                else
                    target.SendMessage(listener.methodName, SendMessageOptions.RequireReceiver);
                // The handler may have changed the list: find the entry again
                // rather than trusting its old place.
                int now = index < listeners.Count && listeners[index] == listener ? index : listeners.IndexOf(listener);
                if (now < 0)
                {
                    // Removed by its own handler: whatever moved into its
                    // place has not been visited yet.
                    continue;
                }
                if (listener.oneShot)
                {
                    listeners.RemoveAt(now);
                    index = now;
                    continue;
                }
                index = now + 1;
            }
        }
    }
}
