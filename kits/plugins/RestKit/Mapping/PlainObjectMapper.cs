using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;

namespace RestKit
{
    /// Fills objects, or a list of them, from plain decoded JSON, converting
    /// each value to its member's type. Public members only, of types in the
    /// runtime's namespace.
    public sealed class PlainObjectMapper
    {
        Dictionary<string, MemberSetter> m_Setters;

        public static T DecodeAs<T>(string json, string rootKey)
        {
            object value = JsonCodec.Decode(json);
            if (value == null)
                return default(T);
            return new PlainObjectMapper().MapAs<T>(value, rootKey);
        }

        public T MapAs<T>(object value, string rootKey)
        {
            if (rootKey != null)
            {
                IDictionary dictionary = value as IDictionary;
                if (dictionary == null)
                {
                    KitUtils.LogObject(JsonTexts.MapperNoDictionary + rootKey + JsonTexts.MapperNoDictionaryEnd +
                                       Convert.ToString(value, CultureInfo.InvariantCulture));
                    return default(T);
                }
                if (!dictionary.Contains(rootKey))
                {
                    KitUtils.LogObject(JsonTexts.MapperNoDictionary + rootKey + JsonTexts.MapperMissingKeyEnd);
                    return default(T);
                }
                value = dictionary[rootKey];
            }
            Type type = typeof(T);
            if (type.IsGenericType && type.GetGenericTypeDefinition() == typeof(List<>))
                return (T)MapList(type, value);
            Dictionary<string, object> members = value as Dictionary<string, object>;
            if (members == null)
                return default(T);
            return (T)CreateAndFill(type, members);
        }

        object MapList(Type listType, object value)
        {
            IList list = (IList)Activator.CreateInstance(listType);
            Type elementType = listType.GetGenericArguments()[0];
            IList items = value as IList;
            if (items == null || !items.GetType().IsGenericType)
            {
                KitUtils.LogObject(JsonTexts.MapperNotList + Convert.ToString(value, CultureInfo.InvariantCulture));
                return null;
            }
            foreach (object item in items)
            {
                if (item == null)
                {
                    KitUtils.LogObject(JsonTexts.MapperNullItem);
                    return list;
                }
                list.Add(CreateAndFill(elementType, (Dictionary<string, object>)item));
            }
            return list;
        }

        public object CreateAndFill(Type type, Dictionary<string, object> dictionary)
        {
            object result = Activator.CreateInstance(type);
            Dictionary<string, MemberSetter> setters = SetterTableFor(type);
            foreach (KeyValuePair<string, object> member in dictionary)
            {
                MemberSetter setter;
                if (!setters.TryGetValue(member.Key, out setter))
                    continue;
                try
                {
                    setter(result, member.Value);
                }
                catch (Exception e)
                {
                    KitUtils.LogObject(MappingError.Describe(member.Key, e));
                }
            }
            return result;
        }

        public Dictionary<string, MemberSetter> SetterTableFor(Type type)
        {
            return m_Setters ?? (m_Setters = BuildSetterTable(type));
        }

        static Dictionary<string, MemberSetter> BuildSetterTable(Type type)
        {
            Dictionary<string, MemberSetter> table = new Dictionary<string, MemberSetter>();
            foreach (FieldInfo field in type.GetFields(BindingFlags.Instance | BindingFlags.Public))
            {
                if (!MappedNamespace.Admits(field.FieldType) || field.IsInitOnly || field.IsLiteral)
                    continue;
                FieldInfo target = field;
                table[field.Name] = delegate(object obj, object value)
                {
                    target.SetValue(obj, Convert.ChangeType(value, target.FieldType, CultureInfo.InvariantCulture));
                };
            }
            foreach (PropertyInfo property in type.GetProperties(BindingFlags.Instance | BindingFlags.Public))
            {
                MethodInfo setter = property.GetSetMethod(false);
                if (!MappedNamespace.Admits(property.PropertyType) || setter == null ||
                    property.GetIndexParameters().Length > 0)
                    continue;
                Type propertyType = property.PropertyType;
                table[property.Name] = delegate(object obj, object value)
                {
                    setter.Invoke(obj, new[] { Convert.ChangeType(value, propertyType, CultureInfo.InvariantCulture) });
                };
            }
            return table;
        }
    }
}
