using System;
using System.Collections.Generic;
using System.Globalization;

namespace Json
{
    /// Text into a JSONObject tree. A container is only cut into the raw
    /// texts of its direct children, each parsed again on its own, so a text
    /// is scanned once per level of nesting; nothing is decoded. Bad text
    /// never throws: it reads as null, with a warning for a refused number,
    /// a strict-mode refusal or a text nested deeper than the tree may be.
    static class JsonTreeParser
    {
        /// What one top-level parse shares with the parses of its children.
        sealed class Walk
        {
            public bool warnedTooDeep;
            public bool warnedBrokenString;
        }

        const NumberStyles kNumberStyles = NumberStyles.Float | NumberStyles.AllowThousands;

        public static void Parse(JSONObject node, string str, int maxDepth, bool storeExcessLevels, bool strict)
        {
            Parse(node, str, maxDepth, storeExcessLevels, strict, 0, new Walk());
        }

        static bool IsWhitespace(char c)
        {
            return c == ' ' || c == '\t' || c == '\n' || c == '\r';
        }

        static void Parse(JSONObject node, string str, int maxDepth, bool storeExcessLevels, bool strict, int level,
                          Walk walk)
        {
            if (string.IsNullOrEmpty(str))
            {
                node.type = JSONObject.Type.Null;
                return;
            }
            str = str.Trim(JSONObject.Whitespace);
            if (strict && (str.Length == 0 || (str[0] != '[' && str[0] != '{')))
            {
                node.type = JSONObject.Type.Null;
                VeltoEngine.Debug.LogWarning(Literals.StrictRefused);
                return;
            }
            if (str.Length == 0)
            {
                node.type = JSONObject.Type.Null;
                return;
            }
            if (ReadLiteral(node, str))
                return;
            if (str[0] == '"')
            {
                // The last character is taken for the closing quote unseen.
                string text = str.Length >= 2 ? str.Substring(1, str.Length - 2) : "";
                // A piece the lenient scan cut elsewhere than at its quotes
                // ("b"[1] of a key without its colon) would print as text
                // that reads back otherwise.
                if (!IsStringBody(text))
                {
                    node.type = JSONObject.Type.Null;
                    if (!walk.warnedBrokenString)
                    {
                        walk.warnedBrokenString = true;
                        VeltoEngine.Debug.LogWarning(Literals.BrokenString);
                    }
                    return;
                }
                node.type = JSONObject.Type.String;
                node.text = text;
                return;
            }
            if (str[0] != '{' && str[0] != '[')
            {
                ReadNumber(node, str);
                return;
            }
            // Containers nest at most MaxDepth deep, so every tree read prints
            // whole; deeper text would also run the recursion off the stack.
            if (level >= JSONObject.MaxDepth)
            {
                node.type = JSONObject.Type.Null;
                if (!walk.warnedTooDeep)
                {
                    walk.warnedTooDeep = true;
                    VeltoEngine.Debug.LogWarning(Literals.TooDeepToParse);
                }
                return;
            }
            if (str[0] == '{')
            {
                node.type = JSONObject.Type.Object;
                node.keys = new List<string>();
                node.children = new List<JSONObject>();
            }
            else
            {
                node.type = JSONObject.Type.Array;
                node.children = new List<JSONObject>();
            }
            Scan(node, str, maxDepth, storeExcessLevels, level, walk);
        }

        /// True when the text can stand between two quotes: no quote of its
        /// own, and no backslash that escapes the closing one.
        static bool IsStringBody(string text)
        {
            for (int i = 0; i < text.Length; i++)
            {
                if (text[i] == '"')
                    return false;
                if (text[i] == '\\' && ++i == text.Length)
                    return false;
            }
            return true;
        }

        static bool ReadLiteral(JSONObject node, string str)
        {
            if (string.Equals(str, Literals.True, StringComparison.OrdinalIgnoreCase))
            {
                node.type = JSONObject.Type.Bool;
                node.flag = true;
            }
            else if (string.Equals(str, Literals.False, StringComparison.OrdinalIgnoreCase))
            {
                node.type = JSONObject.Type.Bool;
                node.flag = false;
            }
            else if (string.Equals(str, Literals.Null, StringComparison.OrdinalIgnoreCase))
            {
                node.type = JSONObject.Type.Null;
            }
            // The special numbers come before strings: their texts are quoted.
            else if (str == Literals.PositiveInfinity)
            {
                node.type = JSONObject.Type.Number;
                node.number = float.PositiveInfinity;
            }
            else if (str == Literals.NegativeInfinity)
            {
                node.type = JSONObject.Type.Number;
                node.number = float.NegativeInfinity;
            }
            else if (str == Literals.NotANumber)
            {
                node.type = JSONObject.Type.Number;
                node.number = float.NaN;
            }
            else
            {
                return false;
            }
            return true;
        }

        static void ReadNumber(JSONObject node, string str)
        {
            float value;
            if (float.TryParse(str, kNumberStyles, CultureInfo.InvariantCulture, out value))
            {
                node.type = JSONObject.Type.Number;
                node.number = value;
                return;
            }
            node.type = JSONObject.Type.Null;
            VeltoEngine.Debug.LogWarning(Literals.NumberRefused + str);
        }

        /// Cuts the container's text at the commas of its own level. A piece
        /// is taken only when its comma or the closing bracket is reached, so
        /// a text that stops early drops its unfinished last child.
        static void Scan(JSONObject node, string str, int maxDepth, bool storeExcessLevels, int level, Walk walk)
        {
            bool isObject = node.type == JSONObject.Type.Object;
            int start = 1;
            string key = "";
            bool inString = false;
            bool afterColon = false;
            int depth = 0;
            for (int i = 1; i < str.Length; i++)
            {
                char c = str[i];
                if (IsWhitespace(c))
                    continue;
                if (c == '\\')
                {
                    // The escaped character goes unseen; the next one is looked at afresh.
                    i++;
                    continue;
                }
                if (c == '"')
                {
                    if (inString)
                    {
                        if (!afterColon && depth == 0 && isObject)
                            key = str.Substring(start + 1, i - start - 1);
                        inString = false;
                    }
                    else
                    {
                        if (depth == 0 && isObject)
                            start = i;
                        inString = true;
                    }
                }
                if (inString)
                    continue;
                if (isObject && depth == 0 && c == ':')
                {
                    start = i + 1;
                    afterColon = true;
                }
                if (c == '[' || c == '{')
                    depth++;
                else if (c == ']' || c == '}')
                    depth--;
                if ((c == ',' && depth == 0) || depth < 0)
                {
                    afterColon = false;
                    string inner = str.Substring(start, i - start).Trim(JSONObject.Whitespace);
                    if (inner.Length > 0)
                        AddChild(node, isObject, key, inner, maxDepth, storeExcessLevels, level, walk);
                    start = i + 1;
                }
            }
        }

        static void AddChild(JSONObject node, bool isObject, string key, string inner, int maxDepth,
                             bool storeExcessLevels, int level, Walk walk)
        {
            JSONObject child;
            if (maxDepth != -1)
            {
                child = new JSONObject();
                Parse(child, inner, maxDepth < -1 ? -2 : maxDepth - 1, false, false, level + 1, walk);
            }
            else if (storeExcessLevels)
            {
                child = JSONObject.CreateFrozen(inner);
            }
            else
            {
                return;
            }
            node.children.Add(child);
            if (isObject)
                node.keys.Add(key);
        }
    }
}
