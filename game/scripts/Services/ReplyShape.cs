namespace Services
{
    /// Whether a server reply is one whole JSON container: it opens with a
    /// bracket, every bracket outside strings closes in order, no string is
    /// left open, nothing follows the root, and it nests no deeper than the
    /// limit. The tree parser is lenient (a cut text reads as a shorter
    /// tree), so replies are checked here before they are believed.
    public static class ReplyShape
    {
        /// Deeper than any reply of the game's servers.
        public const int MaxDepth = 32;

        public static bool IsWhole(string reply)
        {
            if (reply == null)
                return false;
            string text = reply.Trim(' ', '\t', '\n', '\r');
            if (text.Length < 2 || (text[0] != '[' && text[0] != '{'))
                return false;
            char[] open = new char[MaxDepth];
            int depth = 0;
            bool inString = false;
            for (int i = 0; i < text.Length; i++)
            {
                char c = text[i];
                if (inString)
                {
                    if (c == '\\')
                        i++;
                    else if (c == '"')
                        inString = false;
                    continue;
                }
                if (depth == 0 && i > 0)
                    return false;
                if (c == '"')
                    inString = true;
                else if (c == '[' || c == '{')
                {
                    if (depth == MaxDepth)
                        return false;
                    open[depth++] = c;
                }
                else if (c == ']' || c == '}')
                {
                    if (depth == 0 || open[depth - 1] != (c == ']' ? '[' : '{'))
                        return false;
                    depth--;
                }
            }
            return depth == 0 && !inString;
        }
    }
}
