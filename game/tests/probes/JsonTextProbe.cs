using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Text;
using Analytics;
using VeltoEngine;

namespace GameProbes
{
    /// The compact JSON reader and writer: each line of jsontext-inputs.txt
    /// (hex of a text) is read, and jsontext-results.txt gets a line of the
    /// typed dump of the value and the hex of its text written back. Dump:
    /// N null, T and F, I:decimal (64-bit), D:round-trip double,
    /// S:hex of the text, [a,b] lists and {hexkey:value,...} maps. A few
    /// values no text reads as are written too (jsontext-written.txt).
    public class JsonTextProbe : MonoBehaviour
    {
        static void Dump(object value, StringBuilder into)
        {
            if (value == null)
                into.Append('N');
            else if (value is bool)
                into.Append((bool)value ? 'T' : 'F');
            else if (value is long)
                into.Append("I:").Append(((long)value).ToString(CultureInfo.InvariantCulture));
            else if (value is double)
                into.Append("D:").Append(((double)value).ToString("R", CultureInfo.InvariantCulture));
            else if (value is string)
                into.Append("S:").Append(ProbeFiles.Hex((string)value));
            else if (value is IDictionary)
            {
                into.Append('{');
                bool first = true;
                foreach (DictionaryEntry entry in (IDictionary)value)
                {
                    if (!first)
                        into.Append(',');
                    into.Append(ProbeFiles.Hex((string)entry.Key)).Append(':');
                    Dump(entry.Value, into);
                    first = false;
                }
                into.Append('}');
            }
            else if (value is IList)
            {
                into.Append('[');
                IList list = (IList)value;
                for (int i = 0; i < list.Count; i++)
                {
                    if (i > 0)
                        into.Append(',');
                    Dump(list[i], into);
                }
                into.Append(']');
            }
            else
                into.Append("?").Append(value.GetType().Name);
        }

        void Start()
        {
            StringBuilder results = new StringBuilder();
            foreach (string line in ProbeFiles.Lines("jsontext-inputs.txt"))
            {
                string text = new UTF8Encoding(false).GetString(ProbeFiles.FromHex(line));
                object value = JsonText.Deserialize(text);
                Dump(value, results);
                results.Append('\t').Append(ProbeFiles.Hex(JsonText.Serialize(value))).Append('\n');
            }
            File.WriteAllText(ProbeFiles.PathOf("jsontext-results.txt"), results.ToString());

            Dictionary<string, object> map = new Dictionary<string, object>();
            map["b"] = 1.5f;
            map["a"] = new List<object> { 'c', (byte)7, -2L, 0.1, "\u000b\"\\/\u00e9\u20ac", true, null };
            map["day"] = DayOfWeek.Monday;
            string[] written = { JsonText.Serialize(map), JsonText.Serialize(1e21), JsonText.Serialize(-0.0f) };
            StringBuilder lines = new StringBuilder();
            foreach (string text in written)
                lines.Append(ProbeFiles.Hex(text)).Append('\n');
            File.WriteAllText(ProbeFiles.PathOf("jsontext-written.txt"), lines.ToString());
            Debug.Log("JsonTextProbe done");
        }
    }
}
