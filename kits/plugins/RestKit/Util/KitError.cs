using System.Collections.Generic;
using System.Globalization;

namespace RestKit
{
    /// An error reported by a service: from its JSON object, or a plain text.
    public class KitError
    {
        const string kUnknownError = "Unknown error";
        const string kFormat = "KitError: {0}";

        string m_Message;
        string m_Domain;
        Dictionary<string, object> m_UserInfo;
        int m_Code;
        bool m_IsPlainText;

        public string message
        {
            get { return m_Message; }
            set { m_Message = value; }
        }

        public string domain
        {
            get { return m_Domain; }
            set { m_Domain = value; }
        }

        public int code
        {
            get { return m_Code; }
            set { m_Code = value; }
        }

        public Dictionary<string, object> userInfo
        {
            get { return m_UserInfo; }
            set { m_UserInfo = value; }
        }

        /// A code that is present but no decimal integer raises its format error;
        /// an absent or null code reads -1.
        public static KitError FromJson(string text)
        {
            KitError error = new KitError();
            if (!text.StartsWith("{", System.StringComparison.Ordinal))
            {
                error.m_Message = text;
                error.m_IsPlainText = true;
                return error;
            }
            Dictionary<string, object> members = JsonCodec.Decode(text) as Dictionary<string, object>;
            if (members == null)
            {
                error.m_Message = kUnknownError;
                return error;
            }
            error.m_Message = TextOf(members, "message");
            error.m_Domain = TextOf(members, "domain");
            string code = TextOf(members, "code");
            error.m_Code = code == null ? -1 : int.Parse(code, NumberStyles.Integer, CultureInfo.InvariantCulture);
            object userInfo;
            if (members.TryGetValue("userInfo", out userInfo))
                error.m_UserInfo = userInfo as Dictionary<string, object>;
            return error;
        }

        // Absent and JSON null both read null.
        static string TextOf(Dictionary<string, object> members, string key)
        {
            object value;
            if (!members.TryGetValue(key, out value) || value == null)
                return null;
            return System.Convert.ToString(value, CultureInfo.InvariantCulture);
        }

        public override string ToString()
        {
            if (m_IsPlainText)
                return string.Format(CultureInfo.InvariantCulture, kFormat, m_Message);
            string json = JsonCodec.Encode(this);
            return string.Format(CultureInfo.InvariantCulture, kFormat,
                                 json == null ? null : JsonFormatter.PrettyPrint(json));
        }
    }
}
