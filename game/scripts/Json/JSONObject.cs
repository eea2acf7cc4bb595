using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.Text;
using VeltoEngine;

namespace Json
{
    /// The JSON tree of the game's scripts. Strings and keys keep the text
    /// written between their quotes (escapes stand as written); nodes are
    /// shared by reference, never copied, when they are added or merged.
    /// Main thread only.
    public class JSONObject
    {
        public enum Type
        {
            Null = 0,
            String = 1,
            Number = 2,
            Object = 3,
            Array = 4,
            Bool = 5,
            /// Already printed JSON text, copied by the printer as it stands.
            Frozen = 6,
        }

        public delegate void ContentBuilder(JSONObject node);
        public delegate void FieldFound(JSONObject node);
        public delegate void FieldMissing(string name);

        /// Deepest node the printer writes and the parser makes (the root is depth 0).
        public const int MaxDepth = 100;
        /// Work per frame of the time-sliced printers, in seconds.
        public const float FrameBudget = 0.008f;

        /// The four characters the parser skips and trims.
        public static readonly char[] Whitespace = { ' ', '\t', '\n', '\r' };
        /// One clock for every time-sliced print of the process.
        public static readonly Stopwatch PrintClock = new Stopwatch();

        public List<JSONObject> children;
        public List<string> keys;
        public string text;
        public Type type;
        public float number;
        public bool flag;

        public JSONObject()
        {
        }

        public JSONObject(Type t)
        {
            type = t;
            if (t == Type.Object)
            {
                keys = new List<string>();
                children = new List<JSONObject>();
            }
            else if (t == Type.Array)
            {
                children = new List<JSONObject>();
            }
        }

        public JSONObject(bool value)
        {
            type = Type.Bool;
            flag = value;
        }

        public JSONObject(float value)
        {
            type = Type.Number;
            number = value;
        }

        public JSONObject(Dictionary<string, string> fields) : this(Type.Object)
        {
            foreach (KeyValuePair<string, string> field in fields)
                AddField(field.Key, CreateString(field.Value));
        }

        public JSONObject(Dictionary<string, JSONObject> fields) : this(Type.Object)
        {
            foreach (KeyValuePair<string, JSONObject> field in fields)
                AddField(field.Key, field.Value);
        }

        public JSONObject(ContentBuilder content)
        {
            content(this);
        }

        public JSONObject(JSONObject[] nodes)
        {
            type = Type.Array;
            children = new List<JSONObject>(nodes);
        }

        public JSONObject(string str, int maxDepth = -2, bool storeExcessLevels = false, bool strict = false)
        {
            Parse(str, maxDepth, storeExcessLevels, strict);
        }

        public static JSONObject Create() { return new JSONObject(); }
        public static JSONObject Create(Type t) { return new JSONObject(t); }
        public static JSONObject Create(bool value) { return new JSONObject(value); }
        public static JSONObject Create(float value) { return new JSONObject(value); }
        public static JSONObject Create(int value) { return new JSONObject((float)value); }
        public static JSONObject Create(ContentBuilder content) { return new JSONObject(content); }
        public static JSONObject Create(Dictionary<string, string> fields) { return new JSONObject(fields); }

        public static JSONObject Create(string str, int maxDepth = -2, bool storeExcessLevels = false, bool strict = false)
        {
            JSONObject node = new JSONObject();
            node.Parse(str, maxDepth, storeExcessLevels, strict);
            return node;
        }

        /// A string node; str must already be valid between JSON quotes (see EscapeText).
        public static JSONObject CreateString(string str)
        {
            JSONObject node = new JSONObject();
            node.type = Type.String;
            node.text = str;
            return node;
        }

        public static JSONObject CreateFrozen(string printed)
        {
            JSONObject node = new JSONObject();
            node.type = Type.Frozen;
            node.text = printed;
            return node;
        }

        public static JSONObject NullNode { get { return new JSONObject(); } }
        public static JSONObject EmptyObject { get { return new JSONObject(Type.Object); } }
        public static JSONObject EmptyArray { get { return new JSONObject(Type.Array); } }
        public static JSONObject StringNode(string str) { return CreateString(str); }

        /// Outside text (a typed name, a server's text) in the form a string node holds.
        public static string EscapeText(string raw) { return JsonEscapes.Escape(raw); }
        /// A string node's text as the characters it stands for.
        public static string UnescapeText(string written) { return JsonEscapes.Unescape(written); }

        public bool IsNull { get { return type == Type.Null; } }
        public bool IsString { get { return type == Type.String; } }
        public bool IsNumber { get { return type == Type.Number; } }
        public bool IsBool { get { return type == Type.Bool; } }
        public bool IsArray { get { return type == Type.Array; } }
        public bool IsObject { get { return type == Type.Object; } }
        public bool IsContainer { get { return type == Type.Array || type == Type.Object; } }
        /// Children of an object or array; -1 for a node without a child list.
        public int Count { get { return children == null ? -1 : children.Count; } }
        public float FloatValue { get { return number; } }

        public static implicit operator bool(JSONObject node)
        {
            return (object)node != null;
        }

        public void Parse(string str, int maxDepth = -2, bool storeExcessLevels = false, bool strict = false)
        {
            JsonTreeParser.Parse(this, str, maxDepth, storeExcessLevels, strict);
        }

        public void Add(JSONObject node)
        {
            if (!node)
                return;
            if (type != Type.Array)
            {
                type = Type.Array;
                if (children == null)
                    children = new List<JSONObject>();
            }
            children.Add(node);
        }

        public void Add(bool value) { Add(Create(value)); }
        public void Add(float value) { Add(Create(value)); }
        public void Add(int value) { Add(Create(value)); }
        public void Add(string str) { Add(CreateString(str)); }
        public void Add(ContentBuilder content) { Add(Create(content)); }

        public void AddField(string name, JSONObject node)
        {
            if (!node)
                return;
            if (type != Type.Object)
            {
                if (keys == null)
                    keys = new List<string>();
                if (type == Type.Array)
                {
                    // Keys left from an earlier life as an object would name the wrong children.
                    keys.Clear();
                    for (int i = 0; i < children.Count; i++)
                        keys.Add(i.ToString(CultureInfo.InvariantCulture));
                }
                else if (children == null)
                {
                    children = new List<JSONObject>();
                }
                type = Type.Object;
            }
            keys.Add(name);
            children.Add(node);
        }

        public void AddField(string name, bool value) { AddField(name, Create(value)); }
        public void AddField(string name, float value) { AddField(name, Create(value)); }
        public void AddField(string name, int value) { AddField(name, Create(value)); }
        public void AddField(string name, ContentBuilder content) { AddField(name, Create(content)); }
        public void AddField(string name, string str) { AddField(name, CreateString(str)); }

        /// Replaces the first field of that name, which moves to the end; a null node removes it.
        public void SetField(string name, JSONObject node)
        {
            if (HasField(name))
            {
                children.Remove(GetField(name));
                keys.Remove(name);
            }
            AddField(name, node);
        }

        public void SetField(string name, bool value) { SetField(name, Create(value)); }
        public void SetField(string name, float value) { SetField(name, Create(value)); }
        public void SetField(string name, int value) { SetField(name, Create(value)); }

        public void RemoveField(string name)
        {
            if (keys == null)
                return;
            int index = keys.IndexOf(name);
            if (index < 0)
                return;
            children.RemoveAt(index);
            keys.RemoveAt(index);
        }

        public void Clear()
        {
            type = Type.Null;
            if (children != null)
                children.Clear();
            if (keys != null)
                keys.Clear();
            text = "";
            number = 0;
            flag = false;
        }

        /// Takes the other node's kind and values; its children and keys are appended to this node's.
        public void CopyFrom(JSONObject other)
        {
            if (other.children != null)
            {
                if (children == null)
                    children = new List<JSONObject>();
                children.AddRange(other.children);
            }
            if (other.keys != null)
            {
                if (keys == null)
                    keys = new List<string>();
                keys.AddRange(other.keys);
            }
            text = other.text;
            number = other.number;
            flag = other.flag;
            type = other.type;
        }

        public JSONObject this[int index]
        {
            get { return index >= 0 && index < Count ? children[index] : null; }
            set
            {
                if (index < Count)
                    children[index] = value;
            }
        }

        public JSONObject this[string name]
        {
            get { return GetField(name); }
            set { SetField(name, value); }
        }

        int IndexOfField(string name)
        {
            return type == Type.Object ? keys.IndexOf(name) : -1;
        }

        public JSONObject GetField(string name)
        {
            int index = IndexOfField(name);
            return index >= 0 ? children[index] : null;
        }

        public bool HasField(string name)
        {
            return IndexOfField(name) >= 0;
        }

        public bool HasFields(string[] names)
        {
            if (keys == null)
                return names.Length == 0;
            foreach (string name in names)
                if (!keys.Contains(name))
                    return false;
            return true;
        }

        /// Stores the field's flag when the object has it; otherwise calls fail with the name.
        public bool GetField(ref bool field, string name, FieldMissing fail = null)
        {
            int index = IndexOfField(name);
            if (index >= 0)
            {
                field = children[index].flag;
                return true;
            }
            if (fail != null)
                fail(name);
            return false;
        }

        public bool GetField(ref float field, string name, FieldMissing fail = null)
        {
            int index = IndexOfField(name);
            if (index >= 0)
            {
                field = children[index].number;
                return true;
            }
            if (fail != null)
                fail(name);
            return false;
        }

        /// The number truncated toward zero.
        public bool GetField(ref int field, string name, FieldMissing fail = null)
        {
            int index = IndexOfField(name);
            if (index >= 0)
            {
                field = (int)children[index].number;
                return true;
            }
            if (fail != null)
                fail(name);
            return false;
        }

        public bool GetField(ref uint field, string name, FieldMissing fail = null)
        {
            int index = IndexOfField(name);
            if (index >= 0)
            {
                field = (uint)children[index].number;
                return true;
            }
            if (fail != null)
                fail(name);
            return false;
        }

        public bool GetField(ref string field, string name, FieldMissing fail = null)
        {
            int index = IndexOfField(name);
            if (index >= 0)
            {
                field = children[index].text;
                return true;
            }
            if (fail != null)
                fail(name);
            return false;
        }

        public void GetField(string name, FieldFound found, FieldMissing fail = null)
        {
            int index = IndexOfField(name);
            if (found != null && index >= 0)
            {
                found(children[index]);
                return;
            }
            if (fail != null)
                fail(name);
        }

        /// Merges the other tree into this one; its nodes are linked, not copied.
        public void Merge(JSONObject other)
        {
            MergeRecursive(this, other);
        }

        static void MergeRecursive(JSONObject left, JSONObject right)
        {
            if (left.type == Type.Null)
            {
                left.CopyFrom(right);
            }
            else if (left.type == Type.Object && right.type == Type.Object)
            {
                for (int i = 0; i < right.children.Count; i++)
                {
                    string key = right.keys[i];
                    JSONObject child = right.children[i];
                    if (child.IsContainer)
                    {
                        if (left.HasField(key))
                            MergeRecursive(left.GetField(key), child);
                        else
                            left.AddField(key, child);
                    }
                    else if (left.HasField(key))
                    {
                        left.SetField(key, child);
                    }
                    else
                    {
                        left.AddField(key, child);
                    }
                }
            }
            else if (left.type == Type.Array && right.type == Type.Array)
            {
                if (right.Count > left.Count)
                {
                    VeltoEngine.Debug.LogError(Literals.ArrayMergeRefused);
                    return;
                }
                for (int i = 0; i < right.children.Count; i++)
                {
                    JSONObject mine = left.children[i];
                    JSONObject theirs = right.children[i];
                    if (!mine || !theirs || mine.type != theirs.type)
                        continue;
                    if (mine.IsContainer)
                        MergeRecursive(mine, theirs);
                    else
                        left.children[i] = theirs;
                }
            }
        }

        /// A deep copy, made through the compact text.
        public JSONObject Copy()
        {
            return Create(Print(false), -2, false, false);
        }

        public void Freeze()
        {
            if (type == Type.Frozen)
                return;
            text = Print(false);
            type = Type.Frozen;
        }

        /// Freezes over several frames: every null step is a frame's budget spent.
        public IEnumerable<string> FreezeAsync()
        {
            if (type == Type.Frozen)
                yield break;
            string printed = null;
            foreach (string step in PrintAsync(false))
            {
                if (step == null)
                    yield return null;
                else
                    printed = step;
            }
            text = printed;
            type = Type.Frozen;
        }

        public string Print(bool pretty = false)
        {
            StringBuilder builder = new StringBuilder();
            JsonTreePrinter.Write(this, 0, builder, pretty);
            return builder.ToString();
        }

        /// Prints in time slices: a null for every frame's budget spent, then the whole text once.
        public IEnumerable<string> PrintAsync(bool pretty = false)
        {
            StringBuilder builder = new StringBuilder();
            PrintClock.Reset();
            PrintClock.Start();
            foreach (object step in JsonTreePrinter.WriteAsync(this, 0, builder, pretty))
                yield return null;
            yield return builder.ToString();
        }

        public override string ToString()
        {
            return Print(false);
        }

        public string ToString(bool pretty)
        {
            return Print(pretty);
        }

        /// Strings, numbers and bools of an object as texts; other fields are left out with a warning.
        public Dictionary<string, string> ToDictionary()
        {
            if (type != Type.Object)
            {
                VeltoEngine.Debug.LogWarning(Literals.DictionaryNotObject);
                return null;
            }
            Dictionary<string, string> result = new Dictionary<string, string>();
            for (int i = 0; i < children.Count; i++)
            {
                JSONObject child = children[i];
                switch (child ? child.type : Type.Null)
                {
                    case Type.String:
                        result.Add(keys[i], child.text);
                        break;
                    case Type.Number:
                        result.Add(keys[i], JsonTreePrinter.FormatNumber(child.number));
                        break;
                    case Type.Bool:
                        result.Add(keys[i], child.flag ? "True" : "False");
                        break;
                    default:
                        VeltoEngine.Debug.LogWarning(Literals.DictionaryFieldBefore + keys[i] + Literals.DictionaryFieldAfter);
                        break;
                }
            }
            return result;
        }

        public WebFormBuilder ToWebForm()
        {
            WebFormBuilder form = new WebFormBuilder();
            if (children == null)
                return form;
            for (int i = 0; i < children.Count; i++)
            {
                JSONObject child = children[i];
                if (!child)
                    continue;
                string name = type == Type.Object ? keys[i] : i.ToString(CultureInfo.InvariantCulture);
                string value = child.ToString();
                if (child.type == Type.String)
                    value = value.Replace(Literals.WebFormQuote, "");
                form.AddField(name, value);
            }
            return form;
        }
    }
}
