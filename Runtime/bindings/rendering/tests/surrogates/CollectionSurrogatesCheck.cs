using System;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using VeltoEngine.Serialization;

/// The collection surrogates under the core library's binary formatter:
/// which types get one, lists and dictionaries through a write and a read,
/// and the list's entries named as the core library's own list names its
/// fields. Prints one line per case and exits non-zero on a failure.
static class CollectionSurrogatesCheck
{
    static int s_Failures;
    static int s_Passes;

    static void Expect(string what, bool ok, string detail)
    {
        if (ok)
            ++s_Passes;
        else
            ++s_Failures;
        Console.WriteLine((ok ? "ok   " : "FAIL ") + what + (ok ? "" : ": " + detail));
    }

    static object RoundTrip(object value)
    {
        BinaryFormatter formatter = new BinaryFormatter();
        formatter.SurrogateSelector = new CollectionSurrogateSelector();
        using (MemoryStream stream = new MemoryStream())
        {
            formatter.Serialize(stream, value);
            stream.Position = 0;
            return formatter.Deserialize(stream);
        }
    }

    static void SelectorCases()
    {
        CollectionSurrogateSelector selector = new CollectionSurrogateSelector();
        var cases = new[] {
            new { type = typeof(int), surrogate = false },
            new { type = typeof(string), surrogate = false },
            new { type = typeof(HashSet<int>), surrogate = false },
            new { type = typeof(KeyValuePair<int, int>), surrogate = false },
            new { type = typeof(List<int>), surrogate = true },
            new { type = typeof(List<string>), surrogate = true },
            new { type = typeof(Dictionary<string, float>), surrogate = true },
        };
        foreach (var c in cases)
        {
            ISurrogateSelector chosen;
            ISerializationSurrogate surrogate = selector.GetSurrogate(c.type, new StreamingContext(), out chosen);
            bool ok = (surrogate != null) == c.surrogate && (chosen == selector) == c.surrogate;
            Expect("surrogate for " + c.type.Name, ok, "surrogate " + (surrogate != null) + ", selector " +
                   (chosen != null));
        }
    }

    static void ListCases()
    {
        List<int> numbers = new List<int> { 5, -3, 8, 13 };
        List<int> back = (List<int>)RoundTrip(numbers);
        Expect("list of ints", back.SequenceEqual(numbers), string.Join(",", back));
        List<string> empty = (List<string>)RoundTrip(new List<string>());
        Expect("empty list", empty.Count == 0, empty.Count.ToString());

        // The entry names are the core library's own list fields.
        SerializationInfo info = new SerializationInfo(typeof(List<int>), new FormatterConverter());
        ListSurrogate.Default.GetObjectData(numbers, info, new StreamingContext());
        List<string> names = new List<string>();
        foreach (SerializationEntry entry in info)
            names.Add(entry.Name);
        string[] written = names.OrderBy(n => n).ToArray();
        string[] own = FormatterServices.GetSerializableMembers(typeof(List<int>)).Select(m => m.Name)
                           .OrderBy(n => n).ToArray();
        Expect("list entry names", written.SequenceEqual(own), string.Join(",", written) + " vs " +
               string.Join(",", own));

        // More elements claimed than the array holds: the read fails, it does not make them up.
        SerializationInfo shortInfo = new SerializationInfo(typeof(List<int>), new FormatterConverter());
        shortInfo.AddValue("_size", 3);
        shortInfo.AddValue("_items", new int[] { 1 });
        shortInfo.AddValue("_version", 0);
        string thrown = "none";
        try
        {
            ListSurrogate.Default.SetObjectData(new List<int>(), shortInfo, new StreamingContext(), null);
        }
        catch (IndexOutOfRangeException)
        {
            thrown = "IndexOutOfRangeException";
        }
        Expect("short element array", thrown == "IndexOutOfRangeException", thrown);
    }

    static void DictionaryCases()
    {
        Dictionary<string, int> scores = new Dictionary<string, int>(StringComparer.OrdinalIgnoreCase);
        scores["Alpine"] = 3;
        scores["Ridge"] = 7;
        Dictionary<string, int> back = (Dictionary<string, int>)RoundTrip(scores);
        Expect("dictionary pairs", back.Count == 2 && back["alpine"] == 3 && back["RIDGE"] == 7,
               string.Join(",", back.Select(p => p.Key + "=" + p.Value)));
        Dictionary<string, int> empty =
            (Dictionary<string, int>)RoundTrip(new Dictionary<string, int>(StringComparer.OrdinalIgnoreCase));
        Expect("empty dictionary keeps its comparer", empty.Count == 0 && empty.Comparer.Equals(
                   StringComparer.OrdinalIgnoreCase), empty.Comparer.GetType().Name);
    }

    static int Main()
    {
        SelectorCases();
        ListCases();
        DictionaryCases();
        Console.WriteLine(s_Passes + " passed, " + s_Failures + " failed");
        return s_Failures == 0 ? 0 : 1;
    }
}
