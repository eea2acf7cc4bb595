using System;
using System.Reflection;

namespace RestKit
{
    /// Member tables and constructors per type, reflected once and kept for
    /// the process. Two threads meeting a new type may both build; the first
    /// entry stays.
    public sealed class CacheResolver
    {
        static readonly SafeDictionary<Type, InstanceFactory> s_Factories = new SafeDictionary<Type, InstanceFactory>();

        readonly MemberMapBuilder m_MapBuilder;
        readonly SafeDictionary<Type, SafeDictionary<string, MemberMap>> m_MapsByType =
            new SafeDictionary<Type, SafeDictionary<string, MemberMap>>();

        public CacheResolver(MemberMapBuilder mapBuilder)
        {
            m_MapBuilder = mapBuilder;
        }

        /// A new instance through the type's parameterless constructor;
        /// MissingMethodException when it has none.
        public static object NewInstance(Type type)
        {
            InstanceFactory factory;
            if (s_Factories.TryGetValue(type, out factory))
                return factory();
            ConstructorInfo constructor = type.GetConstructor(
                BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic, null, Type.EmptyTypes, null);
            if (constructor == null && !type.IsValueType)
                throw new MissingMethodException(type.FullName, ".ctor");
            if (constructor == null)
                factory = delegate { return Activator.CreateInstance(type); };
            else
                factory = delegate { return constructor.Invoke(null); };
            s_Factories.Add(type, factory);
            return factory();
        }

        public SafeDictionary<string, MemberMap> MapsFor(Type type)
        {
            if (type == null || type == typeof(object))
                return null;
            SafeDictionary<string, MemberMap> maps;
            if (m_MapsByType.TryGetValue(type, out maps))
                return maps;
            maps = new SafeDictionary<string, MemberMap>();
            m_MapBuilder(type, maps);
            m_MapsByType.Add(type, maps);
            return maps;
        }

        public static MemberGetter MakeGetter(FieldInfo field)
        {
            return delegate(object target) { return field.GetValue(target); };
        }

        public static MemberSetter MakeSetter(FieldInfo field)
        {
            if (field.IsInitOnly || field.IsLiteral)
                return null;
            return delegate(object target, object value) { field.SetValue(target, value); };
        }

        public static MemberGetter MakeGetter(PropertyInfo property)
        {
            MethodInfo getter = property.GetGetMethod(false);
            if (getter == null)
                return null;
            return delegate(object target) { return Unwrapped(() => getter.Invoke(target, null)); };
        }

        public static MemberSetter MakeSetter(PropertyInfo property)
        {
            MethodInfo setter = property.GetSetMethod(false);
            if (setter == null)
                return null;
            return delegate(object target, object value)
            {
                Unwrapped(() => setter.Invoke(target, new object[] { value }));
            };
        }

        // An accessor's own exception reaches the caller as itself, not
        // wrapped by the reflection call.
        static object Unwrapped(Func<object> call)
        {
            try
            {
                return call();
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
