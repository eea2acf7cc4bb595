using System.Collections.Generic;

namespace RestKit
{
    /// JSON helpers that read as operations of their argument.
    public static class JsonExtensions
    {
        public static string EncodeToJson(this IList<object> list)
        {
            return JsonCodec.Encode(list);
        }

        public static string EncodeToJson(this IDictionary<string, object> dictionary)
        {
            return JsonCodec.Encode(dictionary);
        }

        /// The decoded list; null when the text holds anything else.
        public static List<object> DecodeToList(this string json)
        {
            return JsonCodec.Decode(json) as List<object>;
        }

        /// The decoded object; null when the text holds anything else.
        public static Dictionary<string, object> DecodeToDictionary(this string json)
        {
            return JsonCodec.Decode(json) as Dictionary<string, object>;
        }
    }
}
