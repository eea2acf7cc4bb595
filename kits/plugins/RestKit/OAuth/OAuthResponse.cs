using System.Collections.Generic;

namespace RestKit
{
    /// A server's form-encoded answer. A piece without "=" has the empty
    /// value, a repeated name keeps its last value, and an absent field
    /// reads null.
    public class OAuthResponse
    {
        string m_RawText;
        readonly Dictionary<string, string> m_Values = new Dictionary<string, string>();

        public OAuthResponse(string text)
        {
            rawText = text;
        }

        public string rawText
        {
            get { return m_RawText; }
            set
            {
                m_RawText = value;
                m_Values.Clear();
                if (value == null)
                    return;
                foreach (string piece in value.Split('&'))
                {
                    if (piece.Length == 0)
                        continue;
                    string[] parts = piece.Split('=');
                    m_Values[parts[0]] = parts.Length > 1 ? parts[1] : "";
                }
            }
        }

        public string this[string name]
        {
            get
            {
                string value;
                return m_Values.TryGetValue(name, out value) ? value : null;
            }
        }
    }
}
