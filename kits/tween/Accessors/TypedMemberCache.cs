using System;
using System.Collections.Generic;
using System.Reflection;

/// The typed members made so far, one per (class, property name). Only
/// public instance properties of classes are bound; for anything else the
/// answer is null and callers read and write by reflection.
public static class TypedMemberCache
{
    static readonly Dictionary<Type, Dictionary<string, object>> s_Members =
        new Dictionary<Type, Dictionary<string, object>>();

    /// A TypedMember of the property's type, or null.
    public static object Get(Type type, PropertyInfo property)
    {
        if (property == null)
            return null;
        Dictionary<string, object> members;
        if (!s_Members.TryGetValue(type, out members))
        {
            members = new Dictionary<string, object>(StringComparer.Ordinal);
            s_Members.Add(type, members);
        }
        object member;
        if (!members.TryGetValue(property.Name, out member))
        {
            member = Bind(property);
            members.Add(property.Name, member);
        }
        return member;
    }

    public static void Clear()
    {
        s_Members.Clear();
    }

    static object Bind(PropertyInfo property)
    {
        Type declaring = property.DeclaringType;
        MethodInfo getter = property.GetGetMethod();
        MethodInfo setter = property.GetSetMethod();
        if (declaring.IsValueType || declaring.IsGenericTypeDefinition || property.GetIndexParameters().Length != 0 ||
            (getter == null && setter == null) || (getter != null && getter.IsStatic) ||
            (setter != null && setter.IsStatic))
            return null;
        Type adapter = typeof(PropertyMember<,>).MakeGenericType(declaring, property.PropertyType);
        return Activator.CreateInstance(adapter, property);
    }
}
