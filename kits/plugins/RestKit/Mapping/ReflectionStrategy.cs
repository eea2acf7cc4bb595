using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;

namespace RestKit
{
    /// The default serializer strategy: maps objects by their public
    /// properties and fields, reflected once per type.
    public class ReflectionStrategy : SerializerStrategy
    {
        /// Read in this order; the first is also how date-times are written.
        public static readonly string[] dateFormats = {
            "yyyy-MM-dd'T'HH:mm:ss.FFFFFFF'Z'",
            "yyyy-MM-dd'T'HH:mm:ss'Z'",
            "yyyy-MM-dd'T'HH:mm:ssK",
        };

        static readonly DateTime s_UnixEpoch = new DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind.Utc);

        readonly CacheResolver m_Resolver;

        public ReflectionStrategy()
        {
            m_Resolver = new CacheResolver(BuildMemberMaps);
        }

        public CacheResolver resolver
        {
            get { return m_Resolver; }
        }

        protected virtual bool TryObjectToPlain(object value, out object plainValue)
        {
            plainValue = null;
            Type type = value.GetType();
            if (type.FullName == null)
                return false;
            JsonObjectMap map = new JsonObjectMap();
            SafeDictionary<string, MemberMap> maps = m_Resolver.MapsFor(type);
            if (maps != null)
            {
                foreach (KeyValuePair<string, MemberMap> entry in maps)
                    if (entry.Value.getter != null)
                        map[entry.Key] = entry.Value.getter(value);
            }
            plainValue = map;
            return true;
        }

        protected virtual bool TryKnownTypeToPlain(object value, out object plainValue)
        {
            plainValue = null;
            if (value is DateTime)
                plainValue = ((DateTime)value).ToUniversalTime().ToString(dateFormats[0], CultureInfo.InvariantCulture);
            else if (value is Guid)
                plainValue = ((Guid)value).ToString("D");
            else if (value is Uri)
                plainValue = value.ToString();
            else if (value is Enum)
                plainValue = EnumToPlain((Enum)value);
            return plainValue != null;
        }

        protected virtual object EnumToPlain(Enum value)
        {
            return Convert.ToDouble(value, CultureInfo.InvariantCulture);
        }

        public virtual object FromPlainValue(object value, Type type)
        {
            if (value is string || value is bool || value == null || value is long || value is double)
                return ToNullableIfAsked(FromScalar(value, type), type);
            Dictionary<string, object> map = value as Dictionary<string, object>;
            if (map != null)
                return FromObject(map, type);
            List<object> list = value as List<object>;
            if (list != null)
                return FromList(list, type);
            return null;
        }

        public virtual bool TryToPlainValue(object value, out object plainValue)
        {
            return TryKnownTypeToPlain(value, out plainValue) || TryObjectToPlain(value, out plainValue);
        }

        /// Public instance properties, then public instance fields; a field
        /// of a property's name is not mapped. Indexers are not members.
        protected virtual void BuildMemberMaps(Type type, SafeDictionary<string, MemberMap> maps)
        {
            foreach (PropertyInfo property in type.GetProperties(BindingFlags.Instance | BindingFlags.Public))
                if (property.GetIndexParameters().Length == 0)
                    maps.Add(property.Name, new MemberMap(property));
            foreach (FieldInfo field in type.GetFields(BindingFlags.Instance | BindingFlags.Public))
                maps.Add(field.Name, new MemberMap(field));
        }

        static object ToNullableIfAsked(object result, Type type)
        {
            return type != null && ReflectionHelpers.IsNullableType(type)
                ? ReflectionHelpers.ToNullable(result, type)
                : result;
        }

        object FromScalar(object value, Type type)
        {
            string text = value as string;
            if (text != null)
            {
                if (text.Length == 0)
                    return text;
                if (type == typeof(DateTime) || type == typeof(DateTime?))
                    return DateTime.ParseExact(text, dateFormats, CultureInfo.InvariantCulture,
                                               DateTimeStyles.AssumeUniversal | DateTimeStyles.AdjustToUniversal);
                return text;
            }
            if (value == null || value is bool)
                return value;
            if ((value is long && type == typeof(long)) || (value is double && type == typeof(double)))
                return value;
            if (value is long && (type == typeof(DateTime) || type == typeof(DateTime?)))
                return s_UnixEpoch.AddSeconds((long)value);
            Type target = ReflectionHelpers.IsNullableType(type) ? Nullable.GetUnderlyingType(type) : type;
            // Enumerations are written as numbers, so they read back from them.
            if (target.IsEnum)
                return Enum.ToObject(target, Convert.ToInt64(value, CultureInfo.InvariantCulture));
            if (typeof(IConvertible).IsAssignableFrom(type))
                return Convert.ChangeType(value, type, CultureInfo.InvariantCulture);
            return value;
        }

        object FromObject(Dictionary<string, object> value, Type type)
        {
            if (ReflectionHelpers.IsDictionaryType(type))
            {
                Type[] arguments = type.IsGenericType ? type.GetGenericArguments() : new[] { typeof(string), typeof(object) };
                Type dictionaryType = typeof(Dictionary<,>).MakeGenericType(arguments[0], arguments[1]);
                IDictionary dictionary = (IDictionary)CacheResolver.NewInstance(dictionaryType);
                foreach (KeyValuePair<string, object> member in value)
                    dictionary.Add(member.Key, FromPlainValue(member.Value, arguments[1]));
                return dictionary;
            }
            object result = CacheResolver.NewInstance(type);
            SafeDictionary<string, MemberMap> maps = m_Resolver.MapsFor(type);
            if (maps == null)
                return value;
            foreach (KeyValuePair<string, MemberMap> entry in maps)
            {
                object member;
                if (entry.Value.setter != null && value.TryGetValue(entry.Key, out member))
                    entry.Value.setter(result, FromPlainValue(member, entry.Value.memberType));
            }
            return result;
        }

        object FromList(List<object> value, Type type)
        {
            if (type.IsArray)
            {
                Type elementType = type.GetElementType();
                Array array = Array.CreateInstance(elementType, value.Count);
                for (int i = 0; i < value.Count; i++)
                    array.SetValue(FromPlainValue(value[i], elementType), i);
                return array;
            }
            if (ReflectionHelpers.IsGenericCollectionInterface(type) || typeof(IList).IsAssignableFrom(type))
            {
                Type elementType = type.IsGenericType ? type.GetGenericArguments()[0] : typeof(object);
                IList list = (IList)CacheResolver.NewInstance(typeof(List<>).MakeGenericType(elementType));
                foreach (object item in value)
                    list.Add(FromPlainValue(item, elementType));
                return list;
            }
            return null;
        }
    }
}
