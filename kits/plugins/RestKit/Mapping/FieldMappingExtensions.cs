using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;

namespace RestKit
{
    /// Copies values between decoded JSON and the fields that carry a
    /// MappedFieldAttribute, both ways. ToObject removes the entries it used
    /// from the dictionary; what is left is what no field took.
    public static class FieldMappingExtensions
    {
        const string kListFieldMessage = "FieldMapping: a JSON list for a field not a list: ";
        const BindingFlags kFields = BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic;

        static readonly MethodInfo s_ToObject = typeof(FieldMappingExtensions).GetMethod("ToObject");
        static readonly MethodInfo s_ToObjectList = typeof(FieldMappingExtensions).GetMethod("ToObjectList");

        public static T ToObject<T>(this Dictionary<string, object> dictionary)
        {
            T result = (T)Activator.CreateInstance(typeof(T));
            foreach (FieldInfo field in typeof(T).GetFields(kFields))
            {
                foreach (MappedFieldAttribute mapping in field.GetCustomAttributes(typeof(MappedFieldAttribute), false))
                {
                    object value;
                    if (!dictionary.TryGetValue(mapping.key, out value))
                        continue;
                    if (value is Dictionary<string, object>)
                        field.SetValue(result, Invoke(s_ToObject, mapping.type, value));
                    else if (value is List<object>)
                    {
                        if (!mapping.isList)
                        {
                            KitLog.Error(kListFieldMessage + mapping.key);
                            continue;
                        }
                        field.SetValue(result, Invoke(s_ToObjectList, mapping.type, value));
                    }
                    else
                        field.SetValue(result, Convert.ChangeType(value, field.FieldType, CultureInfo.InvariantCulture));
                    dictionary.Remove(mapping.key);
                }
            }
            return result;
        }

        /// Every element must be a dictionary (InvalidCastException otherwise).
        public static List<T> ToObjectList<T>(this IEnumerable<object> items)
        {
            List<T> result = new List<T>();
            foreach (object item in items)
                result.Add(((Dictionary<string, object>)item).ToObject<T>());
            return result;
        }

        /// A key used twice keeps its last value. A null nested or listed
        /// object is an ArgumentNullException; objects that lead back to
        /// themselves end at the depth bound with an InvalidOperationException.
        public static Dictionary<string, object> ToDictionary(this object value)
        {
            return ToDictionary(value, 0);
        }

        public static Hashtable ToHashtable(this object value)
        {
            return ToHashtable(value, 0);
        }

        static Dictionary<string, object> ToDictionary(object value, int depth)
        {
            CheckDepth(depth);
            CheckPresent(value);
            Dictionary<string, object> result = new Dictionary<string, object>();
            foreach (FieldInfo field in value.GetType().GetFields(kFields))
            {
                foreach (MappedFieldAttribute mapping in field.GetCustomAttributes(typeof(MappedFieldAttribute), false))
                {
                    object member = field.GetValue(value);
                    if (mapping.isList)
                    {
                        List<object> list = new List<object>();
                        foreach (object item in (IEnumerable)member)
                            list.Add(ToDictionary(item, depth + 1));
                        result[mapping.key] = list;
                    }
                    else if (mapping.type != null)
                        result[mapping.key] = ToDictionary(member, depth + 1);
                    else
                        result[mapping.key] = member;
                }
            }
            return result;
        }

        static Hashtable ToHashtable(object value, int depth)
        {
            CheckDepth(depth);
            CheckPresent(value);
            Hashtable result = new Hashtable();
            foreach (FieldInfo field in value.GetType().GetFields(kFields))
            {
                foreach (MappedFieldAttribute mapping in field.GetCustomAttributes(typeof(MappedFieldAttribute), false))
                {
                    object member = field.GetValue(value);
                    if (mapping.isList)
                    {
                        ArrayList list = new ArrayList();
                        foreach (object item in (IEnumerable)member)
                            list.Add(ToHashtable(item, depth + 1));
                        result[mapping.key] = list;
                    }
                    else if (mapping.type != null)
                        result[mapping.key] = ToHashtable(member, depth + 1);
                    else
                        result[mapping.key] = member;
                }
            }
            return result;
        }

        static void CheckDepth(int depth)
        {
            if (depth > JsonTokenizer.MaxDepth)
                throw new InvalidOperationException("The mapped fields nest deeper than " + JsonTokenizer.MaxDepth +
                                                    " levels");
        }

        // A nested or listed object must be there to be written.
        static void CheckPresent(object value)
        {
            if (value == null)
                throw new ArgumentNullException("value", "A mapped nested or listed object is null");
        }

        static object Invoke(MethodInfo generic, Type type, object argument)
        {
            try
            {
                return generic.MakeGenericMethod(type).Invoke(null, new[] { argument });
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
