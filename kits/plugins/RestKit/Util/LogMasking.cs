using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;

namespace RestKit
{
    /// What the REST client's debug log may show of a request and its
    /// answer: URLs with every query value masked, header names only (the
    /// names of credentials masked too), and a body's length and type,
    /// never the body, so tokens and secrets stay out of the log.
    public static class LogMasking
    {
        public static string MaskedUrl(string url)
        {
            int query = url.IndexOf('?');
            if (query < 0)
                return url;
            int fragment = url.IndexOf('#', query);
            string tail = fragment < 0 ? "" : url.Substring(fragment);
            string[] pieces = (fragment < 0 ? url.Substring(query + 1) : url.Substring(query + 1, fragment - query - 1))
                .Split('&');
            for (int i = 0; i < pieces.Length; i++)
            {
                int equals = pieces[i].IndexOf('=');
                if (equals >= 0)
                    pieces[i] = pieces[i].Substring(0, equals + 1) + RestTexts.Masked;
            }
            return url.Substring(0, query + 1) + string.Join("&", pieces) + tail;
        }

        /// Credential headers: Authorization, cookies, and any name holding
        /// "token" or "secret".
        public static bool IsSensitiveHeader(string name)
        {
            string lower = name.ToLowerInvariant();
            return lower == "authorization" || lower == "proxy-authorization" || lower.Contains("cookie") ||
                   lower.Contains("token") || lower.Contains("secret");
        }

        public static string HeaderNames(IEnumerable<string> names)
        {
            List<string> shown = new List<string>();
            foreach (string name in names)
                shown.Add(IsSensitiveHeader(name) ? RestTexts.Masked : name);
            return string.Join(", ", shown.ToArray());
        }

        public static string BodySummary(string text, string contentType)
        {
            return string.Format(CultureInfo.InvariantCulture, "{0} characters of {1}", text == null ? 0 : text.Length,
                                 string.IsNullOrEmpty(contentType) ? "unknown type" : contentType);
        }
    }
}
