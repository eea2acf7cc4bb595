using System.Collections.Generic;
using System.Globalization;
using Json;

namespace Services
{
    /// Reads the catalogue texts: JSON arrays of objects whose fields are
    /// found by key and whose numbers are written as strings.
    public static class CatalogueText
    {
        /// The rows of a whole JSON array, or null when the text is not one.
        public static List<JSONObject> Rows(string text)
        {
            if (!ReplyShape.IsWhole(text))
                return null;
            JSONObject root = JSONObject.Create(text);
            return root.IsArray && root.children != null ? root.children : null;
        }

        /// A string field's text, unescaped; null when missing or not a string.
        public static string Text(JSONObject row, string key)
        {
            JSONObject field = row.IsObject ? row.GetField(key) : null;
            return !ReferenceEquals(field, null) && field.IsString ? JSONObject.UnescapeText(field.text) : null;
        }

        /// A decimal integer written as a string.
        public static bool Integer(JSONObject row, string key, out int value)
        {
            value = 0;
            string text = Text(row, key);
            return text != null && int.TryParse(text, NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture, out value);
        }
    }
}
