using System;
using System.Reflection;
using System.Runtime.CompilerServices;

namespace VeltoEngine.Events
{
    // Listeners over a delegate of each arity. The add and remove accessors of
    // m_Action are synchronized on the call object.
    public class ActionCall : BaseInvokableCall
    {
        [method: MethodImpl(MethodImplOptions.Synchronized)]
        event ListenerAction m_Action;

        public ActionCall(object target, MethodInfo function) : base(target, function)
        {
            m_Action += (ListenerAction)Delegate.CreateDelegate(typeof(ListenerAction), target, function);
        }

        public ActionCall(ListenerAction action)
        {
            m_Action += action;
        }

        /// The argument array is not examined.
        public override void Invoke(object[] args)
        {
            var action = m_Action;
            if (CanInvoke(action))
                action();
        }

        public override bool MatchesListener(object target, MethodInfo method)
        {
            var action = m_Action;
            return action != null && action.Target == target && action.Method.Equals(method);
        }
    }

    public class ActionCall<T1> : BaseInvokableCall
    {
        [method: MethodImpl(MethodImplOptions.Synchronized)]
        event ListenerAction<T1> m_Action;

        public ActionCall(object target, MethodInfo function) : base(target, function)
        {
            m_Action += (ListenerAction<T1>)Delegate.CreateDelegate(typeof(ListenerAction<T1>), target, function);
        }

        public ActionCall(ListenerAction<T1> action)
        {
            m_Action += action;
        }

        public override void Invoke(object[] args)
        {
            CheckArgumentCount(args, 1);
            CheckArgumentType<T1>(args[0]);
            var action = m_Action;
            if (CanInvoke(action))
                action((T1)args[0]);
        }

        public override bool MatchesListener(object target, MethodInfo method)
        {
            var action = m_Action;
            return action != null && action.Target == target && action.Method.Equals(method);
        }
    }

    public class ActionCall<T1, T2> : BaseInvokableCall
    {
        [method: MethodImpl(MethodImplOptions.Synchronized)]
        event ListenerAction<T1, T2> m_Action;

        public ActionCall(object target, MethodInfo function) : base(target, function)
        {
            m_Action += (ListenerAction<T1, T2>)Delegate.CreateDelegate(typeof(ListenerAction<T1, T2>), target, function);
        }

        public ActionCall(ListenerAction<T1, T2> action)
        {
            m_Action += action;
        }

        public override void Invoke(object[] args)
        {
            CheckArgumentCount(args, 2);
            CheckArgumentType<T1>(args[0]);
            CheckArgumentType<T2>(args[1]);
            var action = m_Action;
            if (CanInvoke(action))
                action((T1)args[0], (T2)args[1]);
        }

        public override bool MatchesListener(object target, MethodInfo method)
        {
            var action = m_Action;
            return action != null && action.Target == target && action.Method.Equals(method);
        }
    }

    public class ActionCall<T1, T2, T3> : BaseInvokableCall
    {
        [method: MethodImpl(MethodImplOptions.Synchronized)]
        event ListenerAction<T1, T2, T3> m_Action;

        public ActionCall(object target, MethodInfo function) : base(target, function)
        {
            m_Action += (ListenerAction<T1, T2, T3>)Delegate.CreateDelegate(typeof(ListenerAction<T1, T2, T3>), target, function);
        }

        public ActionCall(ListenerAction<T1, T2, T3> action)
        {
            m_Action += action;
        }

        public override void Invoke(object[] args)
        {
            CheckArgumentCount(args, 3);
            CheckArgumentType<T1>(args[0]);
            CheckArgumentType<T2>(args[1]);
            CheckArgumentType<T3>(args[2]);
            var action = m_Action;
            if (CanInvoke(action))
                action((T1)args[0], (T2)args[1], (T3)args[2]);
        }

        public override bool MatchesListener(object target, MethodInfo method)
        {
            var action = m_Action;
            return action != null && action.Target == target && action.Method.Equals(method);
        }
    }

    public class ActionCall<T1, T2, T3, T4> : BaseInvokableCall
    {
        [method: MethodImpl(MethodImplOptions.Synchronized)]
        event ListenerAction<T1, T2, T3, T4> m_Action;

        public ActionCall(object target, MethodInfo function) : base(target, function)
        {
            m_Action += (ListenerAction<T1, T2, T3, T4>)Delegate.CreateDelegate(typeof(ListenerAction<T1, T2, T3, T4>), target, function);
        }

        public ActionCall(ListenerAction<T1, T2, T3, T4> action)
        {
            m_Action += action;
        }

        public override void Invoke(object[] args)
        {
            CheckArgumentCount(args, 4);
            CheckArgumentType<T1>(args[0]);
            CheckArgumentType<T2>(args[1]);
            CheckArgumentType<T3>(args[2]);
            CheckArgumentType<T4>(args[3]);
            var action = m_Action;
            if (CanInvoke(action))
                action((T1)args[0], (T2)args[1], (T3)args[2], (T4)args[3]);
        }

        public override bool MatchesListener(object target, MethodInfo method)
        {
            var action = m_Action;
            return action != null && action.Target == target && action.Method.Equals(method);
        }
    }
}
