using System;
using System.Reflection;

namespace VeltoEngine.Events
{
    /// One listener of an event, persistent or added at run time.
    public abstract class BaseInvokableCall
    {
        protected BaseInvokableCall()
        {
        }

        protected BaseInvokableCall(object target, MethodInfo function)
        {
            if (target == null)
                throw new ArgumentNullException("target");
            if (function == null)
                throw new ArgumentNullException("function");
        }

        public abstract bool MatchesListener(object target, MethodInfo method);
        public abstract void Invoke(object[] args);

        protected static void CheckArgumentType<T>(object value)
        {
            if (value != null && !(value is T))
                throw new ArgumentException(string.Format("Passed argument of type {0} where {1} is expected",
                                                          value.GetType(), typeof(T)));
        }

        /// A reference test only: a destroyed engine object still counts as a target.
        protected static bool CanInvoke(Delegate call)
        {
            if (call == null)
                return false;
            return call.Method.IsStatic || call.Target != null;
        }

        protected static void CheckArgumentCount(object[] args, int count)
        {
            if (args == null || args.Length != count)
                throw new ArgumentException(string.Format("Passed {0} arguments to a listener of {1}",
                                                          args == null ? 0 : args.Length, count));
        }
    }
}
