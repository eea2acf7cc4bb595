using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;

namespace RestKit
{
    /// The signature base string of RFC 5849: method, normalized URL, and the
    /// query's and the protocol's parameters, each name and value decoded and
    /// encoded again, sorted by name and then value in byte order, repeats
    /// kept.
    static class SignatureBase
    {
        public static string Build(string url, string method, IDictionary<string, string> oauthParameters)
        {
            Uri uri = new Uri(url);
            StringBuilder text = new StringBuilder();
            text.Append(method).Append('&').Append(OAuthEncoding.Encode(NormalizedUrl(uri))).Append('&');
            List<KeyValuePair<string, string>> pairs = new List<KeyValuePair<string, string>>();
            string query = uri.Query.StartsWith("?", StringComparison.Ordinal) ? uri.Query.Substring(1) : uri.Query;
            foreach (string piece in query.Split('&'))
            {
                // oauth_ parameters of the query are the client's own, not the request's.
                if (piece.Length == 0 || piece.StartsWith("oauth_", StringComparison.Ordinal))
                    continue;
                int equals = piece.IndexOf('=');
                string name = equals < 0 ? piece : piece.Substring(0, equals);
                string value = equals < 0 ? "" : piece.Substring(equals + 1);
                pairs.Add(Encoded(OAuthEncoding.Decode(name), OAuthEncoding.Decode(value)));
            }
            foreach (KeyValuePair<string, string> entry in oauthParameters)
            {
                if (string.IsNullOrEmpty(entry.Value) || entry.Key.EndsWith("_secret", StringComparison.Ordinal) ||
                    entry.Key.EndsWith("signature", StringComparison.Ordinal))
                    continue;
                pairs.Add(Encoded("oauth_" + entry.Key, entry.Value));
            }
            pairs.Sort(ComparePairs);
            StringBuilder joined = new StringBuilder();
            foreach (KeyValuePair<string, string> pair in pairs)
            {
                if (joined.Length > 0)
                    joined.Append('&');
                joined.Append(pair.Key).Append('=').Append(pair.Value);
            }
            text.Append(OAuthEncoding.Encode(joined.ToString()));
            return text.ToString();
        }

        static KeyValuePair<string, string> Encoded(string name, string value)
        {
            return new KeyValuePair<string, string>(OAuthEncoding.Encode(name), OAuthEncoding.Encode(value));
        }

        static int ComparePairs(KeyValuePair<string, string> a, KeyValuePair<string, string> b)
        {
            int byName = string.CompareOrdinal(a.Key, b.Key);
            return byName != 0 ? byName : string.CompareOrdinal(a.Value, b.Value);
        }

        static string NormalizedUrl(Uri uri)
        {
            string scheme = uri.Scheme.ToLowerInvariant();
            string host = uri.Host.ToLowerInvariant();
            bool defaultPort = (scheme == "http" && uri.Port == 80) || (scheme == "https" && uri.Port == 443);
            string port = defaultPort ? "" : ":" + uri.Port.ToString(CultureInfo.InvariantCulture);
            return scheme + "://" + host + port + uri.AbsolutePath;
        }
    }
}
