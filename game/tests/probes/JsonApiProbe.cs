using System.Collections.Generic;
using System.IO;
using System.Text;
using Json;
using VeltoEngine;

namespace GameProbes
{
    /// The tree's building, lookup, merging and printing operations, one
    /// case a line in json-api.txt: the case's name, a tab, the hex of its
    /// result text. The checker holds each to what the tree's rules give.
    public class JsonApiProbe : MonoBehaviour
    {
        readonly StringBuilder m_Results = new StringBuilder();

        void Report(string name, string result)
        {
            m_Results.Append(name).Append('\t').Append(ProbeFiles.Hex(result)).Append('\n');
        }

        void Start()
        {
            JSONObject duplicates = JSONObject.Create("{\"k\":1,\"k\":2}");
            Report("first of duplicates", duplicates.GetField("k").Print());
            duplicates.SetField("k", 3);
            Report("set moves to the end", duplicates.Print());

            JSONObject array = JSONObject.Create("[1,2]");
            array.AddField("x", 5);
            Report("field added to an array", array.Print());

            JSONObject turned = JSONObject.Create("{\"a\":1,\"b\":2}");
            turned.Add(3);
            Report("value added to an object", turned.Print());
            turned.AddField("x", 4);
            Report("field added to a former object", turned.Print());

            JSONObject deep = JSONObject.EmptyArray;
            JSONObject level = deep;
            for (int i = 0; i < 101; i++)
            {
                JSONObject inner = JSONObject.EmptyArray;
                level.Add(inner);
                level = inner;
            }
            Report("102 levels printed", deep.Print());

            JSONObject shorter = JSONObject.Create("[0]");
            shorter.Merge(JSONObject.Create("[1,2]"));
            Report("longer array merged", shorter.Print());
            JSONObject longer = JSONObject.Create("[1,2,3]");
            longer.Merge(JSONObject.Create("[5,\"a\"]"));
            Report("arrays merged", longer.Print());
            JSONObject left = JSONObject.Create("{\"a\":1,\"b\":{\"c\":1},\"s\":2}");
            left.Merge(JSONObject.Create("{\"b\":{\"d\":2},\"a\":3,\"e\":[1],\"s\":{\"x\":1}}"));
            Report("objects merged", left.Print());
            JSONObject empty = new JSONObject();
            JSONObject source = JSONObject.Create("{\"z\":[1]}");
            empty.Merge(source);
            empty["z"].Add(2);
            Report("merge links nodes", source.Print());

            JSONObject specials = JSONObject.EmptyArray;
            specials.Add(float.PositiveInfinity);
            specials.Add(float.NegativeInfinity);
            specials.Add(float.NaN);
            JSONObject reread = JSONObject.Create(specials.Print());
            Report("special numbers", specials.Print() + " " + float.IsPositiveInfinity(reread[0].number) + " " +
                                          float.IsNegativeInfinity(reread[1].number) + " " + float.IsNaN(reread[2].number));
            Report("number forms", JSONObject.Create("[0.1,100,1e10,12345678,0.00001,-2.5]").Print());

            Report("pretty", JSONObject.Create("{\"a\":[1]}").Print(true));
            Report("pretty empty", JSONObject.Create("{\"a\":{},\"b\":[]}").Print(true));
            Report("strict refuses a number", JSONObject.Create("12", -2, false, true).type.ToString());
            Report("depth limit keeps excess frozen",
                   DumpTypes(JSONObject.Create("[[1,[2]],3]", -1, true, false)) + " " +
                       DumpTypes(JSONObject.Create("[[1,[2]],3]", 1, true, false)));
            Report("depth limit drops excess", JSONObject.Create("[[1,[2]],3]", 1, false, false).Print());

            JSONObject original = JSONObject.Create("{\"a\":[1]}");
            JSONObject copy = original.Copy();
            copy["a"].Add(2);
            Report("copy is deep", original.Print() + " " + copy.Print());
            JSONObject frozen = JSONObject.Create("{\"a\":[1,{\"b\":null}]}");
            frozen.Freeze();
            Report("frozen", frozen.type + " " + frozen.Print());

            Dictionary<string, string> map =
                JSONObject.Create("{\"s\":\"x\",\"n\":1.5,\"b\":true,\"o\":{}}").ToDictionary();
            StringBuilder entries = new StringBuilder();
            foreach (KeyValuePair<string, string> entry in map)
                entries.Append(entry.Key).Append('=').Append(entry.Value).Append(';');
            Report("dictionary", entries.ToString());
            Report("web form", Encoding.UTF8.GetString(
                                   JSONObject.Create("{\"a\":\"x y\",\"b\":2,\"c\":[1]}").ToWebForm().data));

            JSONObject cleared = JSONObject.Create("{\"a\":1}");
            cleared.Clear();
            Report("cleared", cleared.type + " " + cleared.Count + " " + JSONObject.Create("5").Count);
            int truncated = 0;
            uint unsigned = 0;
            string missing = "";
            JSONObject numbers = JSONObject.Create("{\"n\":-2.7,\"u\":7.9}");
            numbers.GetField(ref truncated, "n");
            numbers.GetField(ref unsigned, "u");
            numbers.GetField(ref truncated, "absent", name => missing = name);
            Report("typed fields", truncated + " " + unsigned + " " + missing);
            Report("has fields", numbers.HasFields(new[] { "n", "u" }) + " " + numbers.HasFields(new[] { "n", "x" }) +
                                     " " + JSONObject.Create("1").HasFields(new string[0]));

            foreach (string line in ProbeFiles.Lines("json-escapes.txt"))
            {
                string outside = Encoding.UTF8.GetString(ProbeFiles.FromHex(line));
                string escaped = JSONObject.EscapeText(outside);
                Report("escape " + line, escaped);
                Report("print of escaped " + line, JSONObject.CreateString(escaped).Print());
                Report("unescape " + line, JSONObject.UnescapeText(escaped));
            }
            File.WriteAllText(ProbeFiles.PathOf("json-api.txt"), m_Results.ToString(), Encoding.ASCII);
            Debug.Log("JsonApiProbe done");
        }

        static string DumpTypes(JSONObject node)
        {
            if (!node.IsContainer)
                return node.type + (node.type == JSONObject.Type.Frozen ? ":" + node.text : "");
            StringBuilder text = new StringBuilder(node.type.ToString()).Append('(');
            foreach (JSONObject child in node.children)
                text.Append(DumpTypes(child)).Append(',');
            return text.Append(')').ToString();
        }
    }
}
