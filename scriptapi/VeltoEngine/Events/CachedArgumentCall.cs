using System.Reflection;

namespace VeltoEngine.Events
{
    /// A one-argument listener that always receives the argument stored with it.
    public class CachedArgumentCall<T> : ActionCall<T>
    {
        readonly object[] m_CachedArguments = new object[1];

        public CachedArgumentCall(Object target, MethodInfo function, T argument) : base(target, function)
        {
            m_CachedArguments[0] = argument;
        }

        /// The event's own arguments are ignored.
        public override void Invoke(object[] args)
        {
            base.Invoke(m_CachedArguments);
        }
    }
}
