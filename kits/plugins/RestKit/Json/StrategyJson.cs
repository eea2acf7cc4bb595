using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;

namespace RestKit
{
    /// The strategy engine: reads JSON into JsonObjectMap and JsonArrayList
    /// trees, writes plain values and, through the current serializer
    /// strategy, typed objects.
    public static class StrategyJson
    {
        static SerializerStrategy s_Current;
        static ReflectionStrategy s_Default;

        public static SerializerStrategy CurrentStrategy
        {
            get { return s_Current ?? (s_Current = DefaultStrategy); }
            set { s_Current = value; }
        }

        public static ReflectionStrategy DefaultStrategy
        {
            get { return s_Default ?? (s_Default = new ReflectionStrategy()); }
        }

        public static bool TryDecode(string json, out object value)
        {
            int failureIndex;
            return TryDecode(json, out value, out failureIndex);
        }

        static bool TryDecode(string json, out object value, out int failureIndex)
        {
            failureIndex = -1;
            value = null;
            if (json == null)
                return true;
            StrategyJsonReader reader = new StrategyJsonReader(json);
            value = reader.ReadRoot();
            failureIndex = reader.failureIndex;
            if (!reader.success)
                value = null;
            return reader.success;
        }

        /// The value of the text; null, logged, when it does not decode.
        public static object Decode(string json)
        {
            object value;
            int failureIndex;
            if (TryDecode(json, out value, out failureIndex))
                return value;
            JsonCodec.LogDecodeFailure(failureIndex, json.Length);
            return null;
        }

        /// The compact JSON of the value; null when some part of it has no
        /// plain form or it nests deeper than the readers accept.
        public static string Encode(object value)
        {
            StringBuilder builder = new StringBuilder(2000);
            StrategyJsonWriter writer = new StrategyJsonWriter(CurrentStrategy, builder);
            return writer.WriteValue(value) ? builder.ToString() : null;
        }

        public static object DecodeAs(string json, Type type, string rootKey)
        {
            object value = Decode(json);
            if (type == null || (value != null && value.GetType().IsAssignableFrom(type)))
                return value;
            value = UnderRootKey(value, rootKey, typeof(JsonObjectMap));
            if (value == null)
                return null;
            return CurrentStrategy.FromPlainValue(value, type);
        }

        // The member under the root key of an object of the given kind;
        // otherwise the value itself, with a log line saying why.
        static object UnderRootKey(object value, string rootKey, Type objectKind)
        {
            if (rootKey == null || value == null)
                return value;
            Dictionary<string, object> map = value as Dictionary<string, object>;
            if (map == null || !objectKind.IsInstanceOfType(map))
                KitUtils.LogObject(string.Format(CultureInfo.InvariantCulture, JsonTexts.RootOnNonObject, rootKey,
                                                 value.GetType().FullName));
            else if (map.ContainsKey(rootKey))
                return map[rootKey];
            else
                KitUtils.LogObject(JsonTexts.MissingRoot + rootKey);
            return value;
        }

        public static object DecodeAs(string json, Type type)
        {
            return DecodeAs(json, type, null);
        }

        public static T DecodeAs<T>(string json)
        {
            return (T)DecodeAs(json, typeof(T), null);
        }

        public static T DecodeAs<T>(string json, string rootKey)
        {
            return (T)DecodeAs(json, typeof(T), rootKey);
        }

        public static T ConvertAs<T>(object value, string rootKey)
        {
            Type type = typeof(T);
            if (value != null && value.GetType().IsAssignableFrom(type))
                return (T)value;
            value = UnderRootKey(value, rootKey, typeof(Dictionary<string, object>));
            return (T)CurrentStrategy.FromPlainValue(value, type);
        }
    }
}
