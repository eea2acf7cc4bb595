using System;
using System.Collections.Generic;
using System.IO;
using System.Net;
using System.Net.Security;
using System.Security.Cryptography.X509Certificates;
using System.Text;

namespace RestKit
{
    /// Certificate checks of the kit's own HTTPS requests: a chain is
    /// accepted when it verifies against the system store, or when it ends
    /// at a certificate of the bundle VELTO_CA_FILE names; the host name must
    /// match either way.
    static class CaFileTrust
    {
        const string kBegin = "-----BEGIN CERTIFICATE-----";
        const string kEnd = "-----END CERTIFICATE-----";

        public static bool Validate(object sender, X509Certificate certificate, X509Chain chain, SslPolicyErrors errors)
        {
            if ((errors & (SslPolicyErrors.RemoteCertificateNameMismatch | SslPolicyErrors.RemoteCertificateNotAvailable)) != 0)
                return false;
            // The runtime skips the name check of a chain it could not
            // verify, so the name is checked here on every road.
            HttpWebRequest request = sender as HttpWebRequest;
            if (certificate == null || request == null ||
                !CertificateName.Matches(new X509Certificate2(certificate), request.RequestUri.Host))
                return false;
            if (errors == SslPolicyErrors.None)
                return true;
            string file = EnvironmentSettings.Get(EnvironmentSettings.CaFileSetting);
            if (file == null || certificate == null)
                return false;
            List<X509Certificate2> authorities = ReadBundle(file);
            if (authorities.Count == 0)
                return false;
            X509Chain own = new X509Chain();
            own.ChainPolicy.RevocationMode = X509RevocationMode.NoCheck;
            own.ChainPolicy.VerificationFlags = X509VerificationFlags.AllowUnknownCertificateAuthority;
            foreach (X509Certificate2 authority in authorities)
                own.ChainPolicy.ExtraStore.Add(authority);
            if (!own.Build(new X509Certificate2(certificate)))
                return false;
            foreach (X509ChainStatus status in own.ChainStatus)
                if (status.Status != X509ChainStatusFlags.UntrustedRoot && status.Status != X509ChainStatusFlags.NoError)
                    return false;
            X509Certificate2 root = own.ChainElements[own.ChainElements.Count - 1].Certificate;
            foreach (X509Certificate2 authority in authorities)
                if (authority.Thumbprint == root.Thumbprint)
                    return true;
            return false;
        }

        static List<X509Certificate2> ReadBundle(string file)
        {
            List<X509Certificate2> result = new List<X509Certificate2>();
            string text;
            try
            {
                text = File.ReadAllText(file, Encoding.ASCII);
            }
            catch (Exception)
            {
                return result;
            }
            int at = 0;
            while (true)
            {
                int begin = text.IndexOf(kBegin, at, StringComparison.Ordinal);
                if (begin < 0)
                    break;
                int end = text.IndexOf(kEnd, begin, StringComparison.Ordinal);
                if (end < 0)
                    break;
                string body = text.Substring(begin + kBegin.Length, end - begin - kBegin.Length);
                at = end + kEnd.Length;
                try
                {
                    result.Add(new X509Certificate2(Convert.FromBase64String(body.Trim())));
                }
                catch (Exception)
                {
                    // A damaged entry trusts nothing; the others still count.
                }
            }
            return result;
        }
    }
}
