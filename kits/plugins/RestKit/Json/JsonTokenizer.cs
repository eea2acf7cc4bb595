using System;

namespace RestKit
{
    /// The tokenizer both JSON engines share. The strategy engine also skips
    /// vertical tab and form feed as white space.
    static class JsonTokenizer
    {
        /// How deep objects and arrays may nest, reading or writing: Mono
        /// cannot catch a stack overflow, so hostile or cyclic input must fail
        /// long before one.
        public const int MaxDepth = 256;

        public static bool IsWhitespace(char c, bool extended)
        {
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
                return true;
            return extended && (c == '\u000B' || c == '\u000C');
        }

        public static void SkipWhitespace(char[] json, ref int index, bool extended)
        {
            while (index < json.Length && IsWhitespace(json[index], extended))
                index++;
        }

        public static JsonToken Next(char[] json, ref int index, bool extended)
        {
            SkipWhitespace(json, ref index, extended);
            if (index >= json.Length)
                return JsonToken.None;
            char c = json[index++];
            switch (c)
            {
                case '{': return JsonToken.ObjectOpen;
                case '}': return JsonToken.ObjectClose;
                case '[': return JsonToken.ArrayOpen;
                case ']': return JsonToken.ArrayClose;
                case ':': return JsonToken.Colon;
                case ',': return JsonToken.Comma;
                case '"': return JsonToken.String;
                case '-':
                    return JsonToken.Number;
            }
            if (c >= '0' && c <= '9')
                return JsonToken.Number;
            index--;
            if (Matches(json, index, "false"))
            {
                index += 5;
                return JsonToken.False;
            }
            if (Matches(json, index, "true"))
            {
                index += 4;
                return JsonToken.True;
            }
            if (Matches(json, index, "null"))
            {
                index += 4;
                return JsonToken.Null;
            }
            return JsonToken.None;
        }

        public static JsonToken LookAhead(char[] json, int index, bool extended)
        {
            return Next(json, ref index, extended);
        }

        /// The run of number characters from index; index moves past it.
        public static string NumberRun(char[] json, ref int index, bool extended)
        {
            SkipWhitespace(json, ref index, extended);
            int start = index;
            while (index < json.Length && "0123456789+-.eE".IndexOf(json[index]) >= 0)
                index++;
            return new string(json, start, index - start);
        }

        /// The runtime's parser reads "-0.0" as positive zero.
        public static double KeepNegativeZero(string run, double number)
        {
            return number == 0 && run.StartsWith("-", StringComparison.Ordinal) ? -0.0 : number;
        }

        static bool Matches(char[] json, int index, string word)
        {
            if (json.Length - index < word.Length)
                return false;
            for (int i = 0; i < word.Length; i++)
                if (json[index + i] != word[i])
                    return false;
            return true;
        }
    }
}
