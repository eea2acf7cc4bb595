using System;
using System.Reflection;

namespace RestKit
{
    /// Raises an event subscriber by subscriber, skipping subscribers whose
    /// target object has been destroyed, so one dead listener does not end
    /// the raise.
    public static class EventGuard
    {
        const string kDeadPrefix = "EventGuard: the subscriber's target object was destroyed; method \"";
        const string kDeadSuffix = "\" is skipped. Remove a subscriber from its event before it goes away.";

        public static void Raise(Delegate handler)
        {
            RaiseWith(handler, new object[0]);
        }

        public static void Raise<T>(Action<T> handler, T a)
        {
            RaiseWith(handler, new object[] { a });
        }

        public static void Raise<T1, T2>(Action<T1, T2> handler, T1 a, T2 b)
        {
            RaiseWith(handler, new object[] { a, b });
        }

        public static void Raise<T1, T2, T3>(Action<T1, T2, T3> handler, T1 a, T2 b, T3 c)
        {
            RaiseWith(handler, new object[] { a, b, c });
        }

        static void RaiseWith(Delegate handler, object[] arguments)
        {
            if (handler == null)
                return;
            foreach (Delegate subscriber in handler.GetInvocationList())
                InvokeSubscriber(subscriber, arguments);
        }

        /// A subscriber's own exception is not caught: it ends the raise.
        public static void InvokeSubscriber(Delegate subscriber, object[] arguments)
        {
            MethodInfo method = subscriber.Method;
            object target = subscriber.Target;
            // A destroyed engine object equals null.
            if (!method.IsStatic && (target == null || target.Equals(null)))
            {
                KitLog.Error(kDeadPrefix + method.Name + kDeadSuffix);
                return;
            }
            try
            {
                method.Invoke(method.IsStatic ? null : target, arguments);
            }
            catch (TargetInvocationException e)
            {
                if (e.InnerException == null)
                    throw;
                throw e.InnerException;
            }
        }
    }
}
