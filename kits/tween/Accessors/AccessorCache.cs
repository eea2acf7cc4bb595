using System;
using System.Collections.Generic;
using System.Reflection;

/// The accessors made so far, one per (class, member name): the first
/// request for a member makes it, later ones get the same accessor whatever
/// member they pass.
public static class AccessorCache
{
    static Dictionary<Type, Dictionary<string, IMemberAccessor>> s_Accessors;

    public static IMemberAccessor Get(Type type, string memberName, PropertyInfo property, FieldInfo field)
    {
        if (s_Accessors == null)
            s_Accessors = new Dictionary<Type, Dictionary<string, IMemberAccessor>>();
        Dictionary<string, IMemberAccessor> members;
        if (!s_Accessors.TryGetValue(type, out members))
        {
            members = new Dictionary<string, IMemberAccessor>(StringComparer.Ordinal);
            s_Accessors.Add(type, members);
        }
        IMemberAccessor accessor;
        if (!members.TryGetValue(memberName, out accessor))
        {
            accessor = MemberAccessor.Create(property, field);
            members.Add(memberName, accessor);
        }
        return accessor;
    }

    public static void Clear()
    {
        s_Accessors = null;
    }
}
