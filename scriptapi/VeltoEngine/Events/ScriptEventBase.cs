using System;
using System.Reflection;

namespace VeltoEngine.Events
{
    /// An event field of a script: persistent calls stored with it, run-time
    /// calls added and removed while the game runs. Invoking it calls the
    /// persistent ones first.
    [Serializable]
    public abstract class ScriptEventBase : ISerializationCallbackReceiver
    {
        [NonSerialized]
        EventCallList m_CallList;
        [SerializeField]
        PersistentCallSet m_PersistentSet;
        [SerializeField]
        string m_EventTypeName;

        protected ScriptEventBase()
        {
            m_CallList = new EventCallList();
            m_PersistentSet = new PersistentCallSet();
            m_EventTypeName = GetType().AssemblyQualifiedName;
        }

        public virtual void OnBeforeSerialize()
        {
        }

        /// Binds the persistent calls just read.
        public virtual void OnAfterDeserialize()
        {
            RebindPersistentCalls();
            m_EventTypeName = GetType().AssemblyQualifiedName;
        }

        protected abstract BaseInvokableCall CreateCall(object target, MethodInfo method);
        protected abstract MethodInfo FindMethodForEvent(string name, object target);

        // The calls the persistent set binds come back through these.
        internal BaseInvokableCall CreateEventCall(object target, MethodInfo method)
        {
            return CreateCall(target, method);
        }

        public MethodInfo FindMethod(PersistentCall call)
        {
            return FindMethod(call.functionName, call.listenerObject, call.listenerMode,
                              PersistentCall.ObjectArgumentType(call.argumentValues));
        }

        public MethodInfo FindMethod(string name, object listener, ListenerMode mode, Type argumentType)
        {
            switch (mode)
            {
                case ListenerMode.FromEvent: return FindMethodForEvent(name, listener);
                case ListenerMode.NoArgument: return FindValidMethod(listener, name, new Type[0]);
                case ListenerMode.ObjectArgument:
                    return FindValidMethod(listener, name, new Type[] { argumentType ?? typeof(Object) });
                case ListenerMode.IntArgument: return FindValidMethod(listener, name, new Type[] { typeof(int) });
                case ListenerMode.FloatArgument: return FindValidMethod(listener, name, new Type[] { typeof(float) });
                case ListenerMode.StringArgument: return FindValidMethod(listener, name, new Type[] { typeof(string) });
                default: return null;
            }
        }

        public int GetPersistentCount()
        {
            return m_PersistentSet.Count;
        }

        public Object GetPersistentTarget(int index)
        {
            PersistentCall entry = m_PersistentSet.GetEntry(index);
            return entry != null ? entry.listenerObject : null;
        }

        public string GetPersistentMethodName(int index)
        {
            PersistentCall entry = m_PersistentSet.GetEntry(index);
            return entry != null ? entry.functionName : "";
        }

        /// The stored calls, for editing; edits take effect at the next rebinding.
        public PersistentCallSet persistentCalls
        {
            get { return m_PersistentSet; }
        }

        public void RebindPersistentCalls()
        {
            CallList.ClearBoundPersistentCalls();
            if (m_PersistentSet != null)
                m_PersistentSet.BindInto(CallList, this);
        }

        public void DisablePersistentListener(int index)
        {
            SetPersistentListenerActive(index, false);
        }

        public void EnablePersistentListener(int index)
        {
            SetPersistentListenerActive(index, true);
        }

        protected void AddListener(object target, MethodInfo method)
        {
            CallList.AddRuntimeCall(CreateCall(target, method));
        }

        public void AddCall(BaseInvokableCall call)
        {
            CallList.AddRuntimeCall(call);
        }

        protected void RemoveListener(object target, MethodInfo method)
        {
            CallList.RemoveRuntimeCalls(target, method);
        }

        /// The run-time calls only: persistent calls stay bound.
        public void RemoveAllListeners()
        {
            CallList.ClearRuntimeCalls();
        }

        /// Bound persistent calls plus run-time calls.
        public int GetBoundCallCount()
        {
            return CallList.Count;
        }

        protected void Invoke(object[] args)
        {
            CallList.InvokeAll(args);
        }

        public override string ToString()
        {
            return base.ToString() + " " + GetType().FullName;
        }

        /// An instance method of the target's class or a base class below the
        /// root object class, public or not, taking exactly these argument types.
        public static MethodInfo FindValidMethod(object target, string functionName, Type[] argumentTypes)
        {
            if (target == null || functionName == null)
                return null;
            const BindingFlags flags = BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic |
                                       BindingFlags.DeclaredOnly;
            for (Type type = target.GetType(); type != null && type != typeof(object); type = type.BaseType)
            {
                MethodInfo method = type.GetMethod(functionName, flags, null, argumentTypes, null);
                if (method != null)
                    return method;
            }
            return null;
        }

        // An event made without its constructor (by the serializer) has no list yet.
        EventCallList CallList
        {
            get
            {
                if (m_CallList == null)
                    m_CallList = new EventCallList();
                return m_CallList;
            }
        }

        void SetPersistentListenerActive(int index, bool active)
        {
            PersistentCall entry = m_PersistentSet.GetEntry(index);
            if (entry != null)
                entry.active = active;
            RebindPersistentCalls();
        }
    }
}
