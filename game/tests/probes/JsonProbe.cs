using System.Collections;
using System.IO;
using System.Text;
using Json;
using VeltoEngine;

namespace GameProbes
{
    /// Parses every row of json-table.txt ("ID HEX" of the input's UTF-8
    /// bytes) and writes to json-results.txt, per row, the canonical dump of
    /// the tree and the compact and pretty prints (hex of their UTF-8). Then
    /// prints the two large trees of json-large.txt through PrintAsync, one
    /// step a frame, and logs how each compares with Print.
    public class JsonProbe : MonoBehaviour
    {
        void Start()
        {
            StringBuilder results = new StringBuilder();
            UTF8Encoding utf8 = new UTF8Encoding(false);
            foreach (string line in ProbeFiles.Lines("json-table.txt"))
            {
                int space = line.IndexOf(' ');
                string id = line.Substring(0, space);
                string input = utf8.GetString(ProbeFiles.FromHex(line.Substring(space + 1)));
                JSONObject tree = JSONObject.Create(input);
                StringBuilder dump = new StringBuilder();
                Dump(tree, dump);
                results.Append(id).Append('\t').Append(dump).Append('\t');
                results.Append(ProbeFiles.Hex(tree.Print(false))).Append('\t');
                results.Append(ProbeFiles.Hex(tree.Print(true))).Append('\n');
            }
            File.WriteAllText(ProbeFiles.PathOf("json-results.txt"), results.ToString(), Encoding.ASCII);
            Debug.Log("JsonProbe table done");
            StartCoroutine(PrintLarge());
        }

        IEnumerator PrintLarge()
        {
            foreach (string line in ProbeFiles.Lines("json-large.txt"))
            {
                int space = line.IndexOf(' ');
                string name = line.Substring(0, space);
                JSONObject tree = JSONObject.Create(Encoding.UTF8.GetString(ProbeFiles.FromHex(line.Substring(space + 1))));
                int steps = 0;
                string printed = null;
                foreach (string step in tree.PrintAsync(false))
                {
                    if (step != null)
                    {
                        printed = step;
                        break;
                    }
                    steps++;
                    yield return null;
                }
                bool same = printed == tree.Print(false);
                Debug.Log("JsonProbe async " + name + " equal=" + same + " yields=" + steps + " length=" + printed.Length);
            }
            Debug.Log("JsonProbe done");
        }

        /// Tokens: N, T, F, n<float bits>, s<hex>, z<hex>, [ ... ], { k<hex> value ... }, - for an absent child.
        static void Dump(JSONObject node, StringBuilder dump)
        {
            if (node == null)
            {
                dump.Append('-');
                return;
            }
            switch (node.type)
            {
                case JSONObject.Type.Null: dump.Append('N'); break;
                case JSONObject.Type.Bool: dump.Append(node.flag ? 'T' : 'F'); break;
                case JSONObject.Type.Number: dump.Append('n').Append(ProbeFiles.FloatBits(node.number)); break;
                case JSONObject.Type.String: dump.Append('s').Append(ProbeFiles.Hex(node.text)); break;
                case JSONObject.Type.Frozen: dump.Append('z').Append(ProbeFiles.Hex(node.text)); break;
                case JSONObject.Type.Array:
                    dump.Append('[');
                    foreach (JSONObject child in node.children)
                    {
                        dump.Append(' ');
                        Dump(child, dump);
                    }
                    dump.Append(" ]");
                    break;
                case JSONObject.Type.Object:
                    dump.Append('{');
                    for (int i = 0; i < node.children.Count; i++)
                    {
                        dump.Append(" k").Append(ProbeFiles.Hex(node.keys[i])).Append(' ');
                        Dump(node.children[i], dump);
                    }
                    dump.Append(" }");
                    break;
            }
        }
    }
}
