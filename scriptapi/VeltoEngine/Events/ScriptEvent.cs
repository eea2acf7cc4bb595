using System;
using System.Reflection;

namespace VeltoEngine.Events
{
    // The events scripts declare, with no argument up to four. A script field
    // of a generic event needs a non-generic class deriving from it, since
    // the serializer stores no generic field types.
    [Serializable]
    public class ScriptEvent : ScriptEventBase
    {
        [NonSerialized]
        readonly object[] m_ArgumentArray = new object[0];

        public ScriptEvent()
        {
        }

        public void AddListener(ListenerAction call)
        {
            AddCall(CreateCall(call));
        }

        public void RemoveListener(ListenerAction call)
        {
            RemoveListener(call.Target, call.Method);
        }

        protected override MethodInfo FindMethodForEvent(string name, object target)
        {
            return FindValidMethod(target, name, new Type[0]);
        }

        protected override BaseInvokableCall CreateCall(object target, MethodInfo method)
        {
            return new ActionCall(target, method);
        }

        static BaseInvokableCall CreateCall(ListenerAction action)
        {
            return new ActionCall(action);
        }

        public void Invoke()
        {
            Invoke(m_ArgumentArray);
        }
    }

    [Serializable]
    public class ScriptEvent<T0> : ScriptEventBase
    {
        [NonSerialized]
        readonly object[] m_ArgumentArray = new object[1];

        public ScriptEvent()
        {
        }

        public void AddListener(ListenerAction<T0> call)
        {
            AddCall(CreateCall(call));
        }

        public void RemoveListener(ListenerAction<T0> call)
        {
            RemoveListener(call.Target, call.Method);
        }

        protected override MethodInfo FindMethodForEvent(string name, object target)
        {
            return FindValidMethod(target, name, new Type[] { typeof(T0) });
        }

        protected override BaseInvokableCall CreateCall(object target, MethodInfo method)
        {
            return new ActionCall<T0>(target, method);
        }

        static BaseInvokableCall CreateCall(ListenerAction<T0> action)
        {
            return new ActionCall<T0>(action);
        }

        public void Invoke(T0 arg0)
        {
            m_ArgumentArray[0] = arg0;
            Invoke(m_ArgumentArray);
        }
    }

    [Serializable]
    public class ScriptEvent<T0, T1> : ScriptEventBase
    {
        [NonSerialized]
        readonly object[] m_ArgumentArray = new object[2];

        public ScriptEvent()
        {
        }

        public void AddListener(ListenerAction<T0, T1> call)
        {
            AddCall(CreateCall(call));
        }

        public void RemoveListener(ListenerAction<T0, T1> call)
        {
            RemoveListener(call.Target, call.Method);
        }

        protected override MethodInfo FindMethodForEvent(string name, object target)
        {
            return FindValidMethod(target, name, new Type[] { typeof(T0), typeof(T1) });
        }

        protected override BaseInvokableCall CreateCall(object target, MethodInfo method)
        {
            return new ActionCall<T0, T1>(target, method);
        }

        static BaseInvokableCall CreateCall(ListenerAction<T0, T1> action)
        {
            return new ActionCall<T0, T1>(action);
        }

        public void Invoke(T0 arg0, T1 arg1)
        {
            m_ArgumentArray[0] = arg0;
            m_ArgumentArray[1] = arg1;
            Invoke(m_ArgumentArray);
        }
    }

    [Serializable]
    public class ScriptEvent<T0, T1, T2> : ScriptEventBase
    {
        [NonSerialized]
        readonly object[] m_ArgumentArray = new object[3];

        public ScriptEvent()
        {
        }

        public void AddListener(ListenerAction<T0, T1, T2> call)
        {
            AddCall(CreateCall(call));
        }

        public void RemoveListener(ListenerAction<T0, T1, T2> call)
        {
            RemoveListener(call.Target, call.Method);
        }

        protected override MethodInfo FindMethodForEvent(string name, object target)
        {
            return FindValidMethod(target, name, new Type[] { typeof(T0), typeof(T1), typeof(T2) });
        }

        protected override BaseInvokableCall CreateCall(object target, MethodInfo method)
        {
            return new ActionCall<T0, T1, T2>(target, method);
        }

        static BaseInvokableCall CreateCall(ListenerAction<T0, T1, T2> action)
        {
            return new ActionCall<T0, T1, T2>(action);
        }

        public void Invoke(T0 arg0, T1 arg1, T2 arg2)
        {
            m_ArgumentArray[0] = arg0;
            m_ArgumentArray[1] = arg1;
            m_ArgumentArray[2] = arg2;
            Invoke(m_ArgumentArray);
        }
    }

    [Serializable]
    public class ScriptEvent<T0, T1, T2, T3> : ScriptEventBase
    {
        [NonSerialized]
        readonly object[] m_ArgumentArray = new object[4];

        public ScriptEvent()
        {
        }

        public void AddListener(ListenerAction<T0, T1, T2, T3> call)
        {
            AddCall(CreateCall(call));
        }

        public void RemoveListener(ListenerAction<T0, T1, T2, T3> call)
        {
            RemoveListener(call.Target, call.Method);
        }

        protected override MethodInfo FindMethodForEvent(string name, object target)
        {
            return FindValidMethod(target, name, new Type[] { typeof(T0), typeof(T1), typeof(T2), typeof(T3) });
        }

        protected override BaseInvokableCall CreateCall(object target, MethodInfo method)
        {
            return new ActionCall<T0, T1, T2, T3>(target, method);
        }

        static BaseInvokableCall CreateCall(ListenerAction<T0, T1, T2, T3> action)
        {
            return new ActionCall<T0, T1, T2, T3>(action);
        }

        public void Invoke(T0 arg0, T1 arg1, T2 arg2, T3 arg3)
        {
            m_ArgumentArray[0] = arg0;
            m_ArgumentArray[1] = arg1;
            m_ArgumentArray[2] = arg2;
            m_ArgumentArray[3] = arg3;
            Invoke(m_ArgumentArray);
        }
    }
}
