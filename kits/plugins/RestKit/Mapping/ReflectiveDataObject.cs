using System;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using System.Text;

namespace RestKit
{
    /// A data object that fills itself from JSON and prints its public state.
    /// Values are stored as decoded, without conversion.
    public class ReflectiveDataObject
    {
        const string kHeaderFormat = "[{0}]\n";
        const string kLineFormat = "{0} = {1}\n";
        const BindingFlags kPublicMembers = BindingFlags.Instance | BindingFlags.Static | BindingFlags.Public;

        /// One object per array item; an empty list when the text is no array.
        public static List<T> DecodeList<T>(string json) where T : ReflectiveDataObject, new()
        {
            List<T> result = new List<T>();
            List<object> items = json.DecodeToList();
            if (items == null)
                return result;
            foreach (object item in items)
            {
                T entry = new T();
                entry.PopulateFromDictionary(item as Dictionary<string, object>);
                result.Add(entry);
            }
            return result;
        }

        public void PopulateFromJson(string json)
        {
            PopulateFromDictionary(json.DecodeToDictionary());
        }

        /// Fills the members the dictionary names; no dictionary fills nothing.
        public void PopulateFromDictionary(Dictionary<string, object> dictionary)
        {
            if (dictionary == null)
                return;
            Dictionary<string, Action<object>> setters = BoundSetterTable(this);
            foreach (KeyValuePair<string, object> member in dictionary)
            {
                Action<object> setter;
                if (!setters.TryGetValue(member.Key, out setter))
                    continue;
                try
                {
                    setter(member.Value);
                }
                catch (Exception e)
                {
                    KitUtils.LogObject(MappingError.Describe(member.Key, e));
                }
            }
        }

        public static Dictionary<string, Action<object>> BoundSetterTable(object target)
        {
            Dictionary<string, Action<object>> table = new Dictionary<string, Action<object>>();
            Type type = target.GetType();
            foreach (FieldInfo field in type.GetFields(kPublicMembers))
            {
                if (!IsMappableType(field.FieldType) || field.IsInitOnly || field.IsLiteral)
                    continue;
                FieldInfo bound = field;
                table[field.Name] = value => bound.SetValue(field.IsStatic ? null : target, value);
            }
            foreach (PropertyInfo property in type.GetProperties(kPublicMembers))
            {
                MethodInfo setter = property.GetSetMethod(false);
                if (!IsMappableType(property.PropertyType) || setter == null ||
                    property.GetIndexParameters().Length > 0)
                    continue;
                table[property.Name] = value => setter.Invoke(setter.IsStatic ? null : target, new[] { value });
            }
            return table;
        }

        public static bool IsMappableType(Type type)
        {
            return !type.IsGenericType && MappedNamespace.Admits(type);
        }

        public override string ToString()
        {
            CultureInfo invariant = CultureInfo.InvariantCulture;
            StringBuilder text = new StringBuilder();
            Type type = GetType();
            text.AppendFormat(invariant, kHeaderFormat, type);
            foreach (FieldInfo field in type.GetFields(kPublicMembers))
                text.AppendFormat(invariant, kLineFormat, field.Name, field.GetValue(field.IsStatic ? null : this));
            foreach (PropertyInfo property in type.GetProperties(kPublicMembers))
                if (property.CanRead && property.GetGetMethod(false) != null && property.GetIndexParameters().Length == 0)
                    text.AppendFormat(invariant, kLineFormat, property.Name,
                                      property.GetValue(property.GetGetMethod().IsStatic ? null : this, null));
            return text.ToString();
        }
    }
}
