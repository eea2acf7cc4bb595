using System;
using System.Collections.Generic;

namespace VeltoEngine.Events
{
    /// The persistent calls of one event, in the order they were added. Editing
    /// them changes only the stored data: the event binds them again after
    /// deserialization and when an entry is enabled or disabled.
    [Serializable]
    public class PersistentCallSet
    {
        [SerializeField]
        List<PersistentCall> m_Entries;

        public PersistentCallSet()
        {
            m_Entries = new List<PersistentCall>();
        }

        public int Count { get { return m_Entries.Count; } }

        public PersistentCall GetEntry(int index)
        {
            return m_Entries[index];
        }

        /// The live list itself.
        public List<PersistentCall> GetEntries()
        {
            return m_Entries;
        }

        public void AddEntry()
        {
            m_Entries.Add(new PersistentCall());
        }

        public void AddEntry(PersistentCall call)
        {
            m_Entries.Add(call);
        }

        public void RemoveEntryAt(int index)
        {
            m_Entries.RemoveAt(index);
        }

        public void Clear()
        {
            m_Entries.Clear();
        }

        public void RegisterFromEventListener(int index, Object target, string name)
        {
            Register(index, target, name, ListenerMode.FromEvent);
        }

        public void RegisterNoArgumentListener(int index, Object target, string name)
        {
            Register(index, target, name, ListenerMode.NoArgument);
        }

        public void RegisterObjectListener(int index, Object target, Object argument, string name)
        {
            Register(index, target, name, ListenerMode.ObjectArgument).argumentValues.objectValue = argument;
        }

        public void RegisterIntListener(int index, Object target, int argument, string name)
        {
            Register(index, target, name, ListenerMode.IntArgument).argumentValues.m_IntValue = argument;
        }

        public void RegisterFloatListener(int index, Object target, float argument, string name)
        {
            Register(index, target, name, ListenerMode.FloatArgument).argumentValues.m_FloatValue = argument;
        }

        public void RegisterStringListener(int index, Object target, string argument, string name)
        {
            Register(index, target, name, ListenerMode.StringArgument).argumentValues.m_StringValue = argument;
        }

        /// The entry stays in the list, with no target and no name.
        public void UnregisterListener(int index)
        {
            m_Entries[index].Unregister();
        }

        /// Removes the entries naming target (by the engine's object equality) and name.
        public void RemoveEntries(Object target, string name)
        {
            m_Entries.RemoveAll(entry => entry != null && entry.listenerObject == target && entry.functionName == name);
        }

        /// Binds each entry in list order. An entry whose method cannot take
        /// the call is reported and skipped; the entries after it still bind.
        public void BindInto(EventCallList callList, ScriptEventBase theEvent)
        {
            foreach (PersistentCall entry in m_Entries)
            {
                if (entry == null)
                    continue;
                BaseInvokableCall call = null;
                try
                {
                    call = entry.BuildRuntimeCall(theEvent);
                }
                catch (Exception failure)
                {
                    entry.ReportRefusal(failure.Message);
                }
                if (call != null)
                    callList.AddBoundPersistentCall(call);
            }
        }

        PersistentCall Register(int index, Object target, string name, ListenerMode mode)
        {
            PersistentCall entry = m_Entries[index];
            entry.Register(target, name);
            entry.listenerMode = mode;
            return entry;
        }
    }
}
