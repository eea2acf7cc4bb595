using System;
using System.Globalization;

namespace RestKit
{
    /// The one road for the kit's JSON: decodes and encodes with the
    /// strategy engine, or with the plain engine when the switch is cleared.
    public static class JsonCodec
    {
        public static bool useStrategyEngine = true;

        public static object Decode(string json)
        {
            if (useStrategyEngine)
                return StrategyJson.Decode(json);
            int failureIndex;
            object value = PlainJsonParser.Parse(json, out failureIndex);
            if (value == null)
                LogDecodeFailure(failureIndex, json == null ? 0 : json.Length);
            return value;
        }

        public static object DecodeText(string json)
        {
            return Decode(json);
        }

        public static T DecodeAs<T>(string json, string rootKey)
        {
            if (useStrategyEngine)
                return StrategyJson.DecodeAs<T>(json, rootKey);
            return (T)(object)PlainObjectMapper.DecodeAs<T>(json, rootKey);
        }

        public static T ConvertAs<T>(object value, string rootKey)
        {
            return StrategyJson.ConvertAs<T>(value, rootKey);
        }

        public static string Encode(object value)
        {
            string json = useStrategyEngine ? StrategyJson.Encode(value) : PlainJsonWriter.Write(value);
            if (json == null)
                LogEncodeFailure(value);
            return json;
        }

        public static string EncodePlain(object value)
        {
            string json = PlainJsonWriter.Write(value);
            if (json == null)
                LogEncodeFailure(value);
            return json;
        }

        // The input itself is never logged: it may be large, and it may hold
        // what a server or a player should not see in a log.
        internal static void LogDecodeFailure(int failureIndex, int length)
        {
            KitUtils.LogObject(string.Format(CultureInfo.InvariantCulture, JsonTexts.DecodeFailure, failureIndex,
                                             length));
        }

        // Only the type is shown: the value itself just failed to encode.
        static void LogEncodeFailure(object value)
        {
            KitUtils.LogObject(string.Format(CultureInfo.InvariantCulture, JsonTexts.EncodeFailure,
                                             value == null ? "null" : value.GetType().FullName));
        }
    }
}
