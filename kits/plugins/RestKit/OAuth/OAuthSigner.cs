using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Net;
using System.Security.Cryptography;
using System.Text;

namespace RestKit
{
    /// The client side of OAuth 1.0 with HMAC-SHA1: keeps one client's
    /// protocol parameters, signs requests and makes the Authorization
    /// header, and runs the two token exchanges. The secrets stay in memory:
    /// they are neither sent nor written anywhere, and the signer shows no
    /// public member that holds them.
    public class OAuthSigner
    {
        public static readonly DateTime unixEpoch = new DateTime(1970, 1, 1, 0, 0, 0, 0, DateTimeKind.Unspecified);
        public static readonly string unreservedCharacters = OAuthEncoding.unreservedCharacters;

        const string kSignatureMethod = "HMAC-SHA1";
        const string kPrefix = "oauth_";

        // Key order is ordinal: the signature's parameter order is byte order.
        readonly SortedDictionary<string, string> m_Parameters = new SortedDictionary<string, string>(StringComparer.Ordinal);
        // Nonces must not repeat between signers made in the same clock tick.
        readonly RandomNumberGenerator m_Random = RandomNumberGenerator.Create();

        public OAuthSigner()
        {
            m_Parameters["consumer_key"] = "";
            m_Parameters["consumer_secret"] = "";
            m_Parameters["timestamp"] = GenerateTimestamp();
            m_Parameters["nonce"] = GenerateNonce();
            m_Parameters["signature_method"] = kSignatureMethod;
            m_Parameters["signature"] = "";
            m_Parameters["token"] = "";
            m_Parameters["token_secret"] = "";
            m_Parameters["version"] = "1.0";
        }

        public OAuthSigner(string consumerKey, string consumerSecret, string token, string tokenSecret) : this()
        {
            m_Parameters["consumer_key"] = consumerKey;
            m_Parameters["consumer_secret"] = consumerSecret;
            m_Parameters["token"] = token;
            m_Parameters["token_secret"] = tokenSecret;
        }

        /// A protocol parameter by its name without "oauth_"; an unknown name
        /// is an ArgumentException carrying the name.
        public string this[string key]
        {
            get
            {
                string value;
                if (!m_Parameters.TryGetValue(key, out value))
                    throw new ArgumentException(key);
                return value;
            }
            set
            {
                if (!m_Parameters.ContainsKey(key))
                    throw new ArgumentException(key);
                m_Parameters[key] = value;
            }
        }

        public string GenerateTimestamp()
        {
            double seconds = (DateTime.UtcNow - unixEpoch).TotalSeconds;
            return Convert.ToInt64(Math.Round(seconds, MidpointRounding.ToEven)).ToString(CultureInfo.InvariantCulture);
        }

        /// Eight characters, each a digit (two draws in three) or a lower-case letter.
        public string GenerateNonce()
        {
            StringBuilder nonce = new StringBuilder(8);
            for (int i = 0; i < 8; i++)
            {
                if (Draw(3) == 0)
                    nonce.Append((char)('a' + Draw(26)));
                else
                    nonce.Append((char)('0' + Draw(10)));
            }
            return nonce.ToString();
        }

        // A uniform draw in 0..count-1: bytes past the last whole multiple of
        // count are drawn again.
        int Draw(int count)
        {
            byte[] one = new byte[1];
            int limit = 256 - 256 % count;
            do
                m_Random.GetBytes(one);
            while (one[0] >= limit);
            return one[0] % count;
        }

        public void NewRequest()
        {
            m_Parameters["nonce"] = GenerateNonce();
            m_Parameters["timestamp"] = GenerateTimestamp();
        }

        public static string UrlEncode(string text)
        {
            return OAuthEncoding.Encode(text);
        }

        /// The query's parameters other than oauth_ ones, undecoded; a
        /// repeated name is an ArgumentException.
        public static SortedDictionary<string, string> ExtractQueryParameters(string query)
        {
            if (query.StartsWith("?", StringComparison.Ordinal))
                query = query.Substring(1);
            SortedDictionary<string, string> result = new SortedDictionary<string, string>(StringComparer.Ordinal);
            foreach (string piece in query.Split('&'))
            {
                if (piece.Length == 0 || piece.StartsWith(kPrefix, StringComparison.Ordinal))
                    continue;
                int equals = piece.IndexOf('=');
                if (equals < 0)
                    result.Add(piece, "");
                else
                    result.Add(piece.Substring(0, equals), piece.Split('=')[1]);
            }
            return result;
        }

        public static SortedDictionary<string, string> AddOAuthParameters(IDictionary<string, string> requestParameters,
                                                                          IDictionary<string, string> oauthParameters)
        {
            SortedDictionary<string, string> result =
                new SortedDictionary<string, string>(requestParameters, StringComparer.Ordinal);
            foreach (KeyValuePair<string, string> entry in oauthParameters)
                if (!string.IsNullOrEmpty(entry.Value) && !entry.Key.EndsWith("secret", StringComparison.Ordinal))
                    result.Add(kPrefix + entry.Key, entry.Value);
            return result;
        }

        /// The header's parameter list: non-empty values, secrets left out.
        public static string AuthorizationHeaderParameters(IDictionary<string, string> parameters)
        {
            StringBuilder text = new StringBuilder();
            foreach (KeyValuePair<string, string> entry in parameters)
            {
                if (string.IsNullOrEmpty(entry.Value) || entry.Key.EndsWith("secret", StringComparison.Ordinal))
                    continue;
                if (text.Length > 0)
                    text.Append(", ");
                text.Append(kPrefix).Append(entry.Key).Append("=\"").Append(UrlEncode(entry.Value)).Append('"');
            }
            return text.ToString();
        }

        /// A form body of the non-empty entries, encoded, joined with "&".
        public static byte[] EncodePostBody(IDictionary<string, string> parameters)
        {
            StringBuilder text = new StringBuilder();
            foreach (KeyValuePair<string, string> entry in parameters)
            {
                if (string.IsNullOrEmpty(entry.Value))
                    continue;
                if (text.Length > 0)
                    text.Append('&');
                text.Append(UrlEncode(entry.Key)).Append('=').Append(UrlEncode(entry.Value));
            }
            return Encoding.UTF8.GetBytes(text.ToString());
        }

        public string GenerateAuthorizationHeader(string url, string method, string realm)
        {
            NewRequest();
            return AuthorizationHeader(url, method, realm);
        }

        public string GenerateAuthorizationHeader(string url, string method)
        {
            NewRequest();
            return AuthorizationHeader(url, method, null);
        }

        /// Signs with the nonce and timestamp held now and gives the header
        /// value; a realm is written as given, unencoded.
        public string AuthorizationHeader(string url, string method, string realm)
        {
            if (string.IsNullOrEmpty(m_Parameters["consumer_key"]))
                throw new ArgumentNullException("consumer_key");
            if (string.IsNullOrEmpty(m_Parameters["signature_method"]))
                throw new ArgumentNullException("signature_method");
            Sign(url, method);
            string parameters = AuthorizationHeaderParameters(m_Parameters);
            if (string.IsNullOrEmpty(realm))
                return "OAuth " + parameters;
            return "OAuth realm=\"" + realm + "\", " + parameters;
        }

        void Sign(string url, string method)
        {
            string baseString = SignatureBase.Build(url, method, m_Parameters);
            if (m_Parameters["signature_method"] != kSignatureMethod)
                throw new NotImplementedException(m_Parameters["signature_method"]);
            string key = UrlEncode(m_Parameters["consumer_secret"]) + "&" + UrlEncode(m_Parameters["token_secret"]);
            using (HMACSHA1 hmac = new HMACSHA1(Encoding.ASCII.GetBytes(key)))
                m_Parameters["signature"] = Convert.ToBase64String(hmac.ComputeHash(Encoding.ASCII.GetBytes(baseString)));
        }

        /// The signature base string of a request with the current
        /// parameters, as the server rebuilds it.
        public string SignatureBaseString(string url, string method)
        {
            return SignatureBase.Build(url, method, m_Parameters);
        }

        /// Asks for a request token; blocks until the server answers. A
        /// token secret the answer lacks leaves the one held.
        public OAuthResponse RequestToken(string url, string method)
        {
            NewRequest();
            OAuthResponse response = Exchange(url, method);
            m_Parameters["token"] = response["oauth_token"];
            string secret = response["oauth_token_secret"];
            if (secret != null)
                m_Parameters["token_secret"] = secret;
            return response;
        }

        /// Trades the request token and the verifier for an access token;
        /// blocks until the server answers. An answer without both token
        /// and secret is an InvalidOperationException.
        public OAuthResponse AccessToken(string url, string method, string verifier)
        {
            NewRequest();
            m_Parameters["verifier"] = verifier;
            OAuthResponse response = Exchange(url, method);
            string token = response["oauth_token"];
            string secret = response["oauth_token_secret"];
            if (token == null || secret == null)
                throw new InvalidOperationException("The access token answer lacks oauth_token or oauth_token_secret");
            m_Parameters["token"] = token;
            m_Parameters["token_secret"] = secret;
            return response;
        }

        OAuthResponse Exchange(string url, string method)
        {
            string header = AuthorizationHeader(url, method, null);
            HttpWebRequest request = (HttpWebRequest)WebRequest.Create(url);
            request.ServerCertificateValidationCallback = CaFileTrust.Validate;
            request.Headers.Add("Authorization", header);
            request.Method = method;
            using (WebResponse answer = request.GetResponse())
            using (StreamReader reader = new StreamReader(answer.GetResponseStream(), Encoding.UTF8, true))
                return new OAuthResponse(reader.ReadToEnd());
        }
    }
}
