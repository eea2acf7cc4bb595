using System.Text;
using VeltoEngine;

namespace NetworkScenes
{
    /// The services scene's lines: "net: TICKS WORDS", a record's fields as
    /// one JSON object at the line's end, so that names and comments with
    /// spaces read back whole.
    public static class ServiceLog
    {
        public static string Quote(string text)
        {
            if (text == null)
                return "null";
            StringBuilder quoted = new StringBuilder("\"");
            foreach (char c in text)
            {
                if (c == '"' || c == '\\')
                    quoted.Append('\\').Append(c);
                else if (c < ' ')
                    quoted.Append("\\u").Append(((int)c).ToString("x4"));
                else
                    quoted.Append(c);
            }
            return quoted.Append('"').ToString();
        }

        public static string Quote(string[] texts)
        {
            if (texts == null)
                return "null";
            string[] quoted = new string[texts.Length];
            for (int i = 0; i < texts.Length; ++i)
                quoted[i] = Quote(texts[i]);
            return "[" + string.Join(",", quoted) + "]";
        }

        public static string Flag(bool value)
        {
            return value ? "true" : "false";
        }

        /// Every field of a listed host, under the names HostData gives them.
        public static string Host(HostData host)
        {
            return "{\"useNat\":" + Flag(host.useNat) + ",\"gameType\":" + Quote(host.gameType) +
                   ",\"gameName\":" + Quote(host.gameName) + ",\"connectedPlayers\":" + host.connectedPlayers +
                   ",\"playerLimit\":" + host.playerLimit + ",\"ip\":" + Quote(host.ip) + ",\"port\":" + host.port +
                   ",\"passwordProtected\":" + Flag(host.passwordProtected) + ",\"comment\":" +
                   Quote(host.comment) + ",\"guid\":" + Quote(host.guid) + "}";
        }

        /// The master server's answers, as every object receives them.
        public static void Event(string name, int code)
        {
            Session.Log("event " + name + " " + code);
        }
    }
}
