using System;
using System.Reflection;

namespace RestKit
{
    /// One mapped member of a type: what it is, its declared type, and how to
    /// read and write it (null where it cannot be).
    public sealed class MemberMap
    {
        public readonly MemberInfo member;
        public readonly Type memberType;
        public readonly MemberGetter getter;
        public readonly MemberSetter setter;

        public MemberMap(PropertyInfo property)
        {
            member = property;
            memberType = property.PropertyType;
            getter = CacheResolver.MakeGetter(property);
            setter = CacheResolver.MakeSetter(property);
        }

        public MemberMap(FieldInfo field)
        {
            member = field;
            memberType = field.FieldType;
            getter = CacheResolver.MakeGetter(field);
            setter = CacheResolver.MakeSetter(field);
        }
    }
}
