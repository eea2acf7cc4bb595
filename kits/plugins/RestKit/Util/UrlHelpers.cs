using System.Collections.Generic;

namespace RestKit
{
    public static class UrlHelpers
    {
        /// The query's names and values, undecoded. A piece without "=" has the
        /// empty value; a repeated name keeps its last value.
        public static Dictionary<string, string> ParseQueryText(string text)
        {
            string[] halves = text.Split('?');
            string query = halves.Length == 2 ? halves[1] : text;
            Dictionary<string, string> result = new Dictionary<string, string>();
            foreach (string piece in query.Split('&'))
            {
                if (piece.Length == 0)
                    continue;
                string[] parts = piece.Split('=');
                result[parts[0]] = parts.Length > 1 ? parts[1] : "";
            }
            return result;
        }
    }
}
