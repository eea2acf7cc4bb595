using System;
using System.Reflection;

namespace VeltoEngine
{
    /// Calls a script method by name when the engine cannot pass the argument itself.
    internal class SetupCoroutine
    {
        const BindingFlags kInstanceInvoke = BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic |
                                             BindingFlags.InvokeMethod;
        const BindingFlags kStaticInvoke = BindingFlags.Static | BindingFlags.Public | BindingFlags.NonPublic |
                                           BindingFlags.InvokeMethod;

        public static object InvokeMember(object behaviour, string name, object variable)
        {
            object[] arguments = variable != null ? new object[] { variable } : null;
            return behaviour.GetType().InvokeMember(name, kInstanceInvoke, null, behaviour, arguments, null, null, null);
        }

        public static object InvokeStatic(Type klass, string name, object variable)
        {
            object[] arguments = variable != null ? new object[] { variable } : null;
            return klass.InvokeMember(name, kStaticInvoke, null, null, arguments, null, null, null);
        }
    }
}
