using System;
using System.Collections.Generic;

namespace VeltoEngine
{
    /// The objects GUI controls keep from one event to the next, by control ID.
    internal class GUIStateObjects
    {
        static Dictionary<int, object> s_StateCache = new Dictionary<int, object>();

        internal static object GetStateObject(Type t, int controlID)
        {
            object instance;
            if (!s_StateCache.TryGetValue(controlID, out instance) || instance.GetType() != t)
            {
                instance = Activator.CreateInstance(t);
                s_StateCache[controlID] = instance;
            }
            return instance;
        }

        /// The kept object when it is one of type t; null also for an ID with none.
        internal static object QueryStateObject(Type t, int controlID)
        {
            object instance;
            if (!s_StateCache.TryGetValue(controlID, out instance))
                return null;
            return t.IsInstanceOfType(instance) ? instance : null;
        }
    }
}
