using System;
using System.Reflection;

namespace VeltoEngine.Events
{
    /// A listener stored in scene data with its event: the object whose method
    /// is called, the method's name, how it receives its argument and the
    /// stored argument values.
    [Serializable]
    public class PersistentCall
    {
        [SerializeField]
        Object m_ListenerObject;
        [SerializeField]
        string m_FunctionName = "";
        [SerializeField]
        PersistentArguments m_ArgumentValues = new PersistentArguments();
        [SerializeField]
        ListenerMode m_ListenerMode = ListenerMode.FromEvent;
        [SerializeField]
        bool m_Active = true;
        // A refused call is reported once, however often it is bound again.
        [NonSerialized]
        bool m_RefusalReported;

        public Object listenerObject { get { return m_ListenerObject; } }
        public string functionName { get { return m_FunctionName; } }
        public PersistentArguments argumentValues { get { return m_ArgumentValues; } }
        public ListenerMode listenerMode
        {
            get { return m_ListenerMode; }
            set { m_ListenerMode = value; }
        }
        public bool active
        {
            get { return m_Active; }
            set { m_Active = value; }
        }

        public void Register(Object target, string name)
        {
            m_ListenerObject = target;
            m_FunctionName = name;
        }

        public void Unregister()
        {
            m_FunctionName = "";
            m_ListenerObject = null;
        }

        /// The call this entry binds to on theEvent, or null. Only public
        /// methods are bound (the data may come from a download), and an
        /// argument type is looked up only in the assemblies already loaded:
        /// a refusal is reported once.
        public BaseInvokableCall BuildRuntimeCall(ScriptEventBase theEvent)
        {
            if (!m_Active || theEvent == null)
                return null;
            if (m_ListenerMode == ListenerMode.ObjectArgument && ArgumentTypeNamesUnloadedAssembly())
            {
                ReportRefusal(string.Format("its argument type \"{0}\" names an assembly that is not loaded",
                                            m_ArgumentValues.objectValueTypeName));
                return null;
            }
            MethodInfo method = theEvent.FindMethod(this);
            if (method == null)
                return null;
            if (!method.IsPublic)
            {
                ReportRefusal("the method is not public");
                return null;
            }
            switch (m_ListenerMode)
            {
                case ListenerMode.FromEvent: return theEvent.CreateEventCall(m_ListenerObject, method);
                case ListenerMode.NoArgument: return new ActionCall(m_ListenerObject, method);
                case ListenerMode.ObjectArgument: return BuildObjectArgumentCall(m_ListenerObject, method, m_ArgumentValues);
                case ListenerMode.IntArgument:
                    return new CachedArgumentCall<int>(m_ListenerObject, method, m_ArgumentValues.m_IntValue);
                case ListenerMode.FloatArgument:
                    return new CachedArgumentCall<float>(m_ListenerObject, method, m_ArgumentValues.m_FloatValue);
                case ListenerMode.StringArgument:
                    return new CachedArgumentCall<string>(m_ListenerObject, method, m_ArgumentValues.m_StringValue);
                default: return null;
            }
        }

        /// A call over the type the stored object is to have; a stored object
        /// of another type is passed as null.
        public static BaseInvokableCall BuildObjectArgumentCall(Object target, MethodInfo method,
                                                                PersistentArguments arguments)
        {
            Type argumentType = ObjectArgumentType(arguments);
            Type callType = typeof(CachedArgumentCall<>).MakeGenericType(argumentType);
            ConstructorInfo constructor =
                callType.GetConstructor(new Type[] { typeof(Object), typeof(MethodInfo), argumentType });
            if (constructor == null)
                return null;
            MethodInfo convert = typeof(PersistentCall).GetMethod("ConvertObjectArgument",
                                                                  BindingFlags.Static | BindingFlags.NonPublic);
            object value = convert.MakeGenericMethod(argumentType).Invoke(null, new object[] { arguments != null ? arguments.objectValue : null });
            try
            {
                return constructor.Invoke(new object[] { target, method, value }) as BaseInvokableCall;
            }
            catch (TargetInvocationException invocation)
            {
                // The constructor's own failure, as a direct constructor call would raise it.
                if (invocation.InnerException != null)
                    throw invocation.InnerException;
                throw;
            }
        }

        /// The type an object argument is to have: the stored type name's engine
        /// object class when the loaded assemblies have it, else VeltoEngine.Object.
        internal static Type ObjectArgumentType(PersistentArguments arguments)
        {
            string typeName = arguments != null ? arguments.objectValueTypeName : null;
            bool namesUnloadedAssembly;
            Type type = LoadedTypeLookup.Find(typeName, out namesUnloadedAssembly);
            // Only an engine object class can type a stored engine object.
            return type != null && typeof(Object).IsAssignableFrom(type) && !type.ContainsGenericParameters
                       ? type
                       : typeof(Object);
        }

        static T ConvertObjectArgument<T>(object value) where T : class
        {
            return value as T;
        }

        bool ArgumentTypeNamesUnloadedAssembly()
        {
            bool namesUnloadedAssembly;
            LoadedTypeLookup.Find(m_ArgumentValues != null ? m_ArgumentValues.objectValueTypeName : null,
                                  out namesUnloadedAssembly);
            return namesUnloadedAssembly;
        }

        internal void ReportRefusal(string reason)
        {
            if (m_RefusalReported)
                return;
            m_RefusalReported = true;
            string typeName = (object)m_ListenerObject != null ? m_ListenerObject.GetType().FullName : "(no target)";
            Debug.LogWarning(string.Format("The persistent call to {0}.{1} is refused: {2}", typeName, m_FunctionName,
                                           reason),
                             m_ListenerObject);
        }
    }
}
