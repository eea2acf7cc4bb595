using System;
using System.Net;
using System.Collections;
using System.Security.Cryptography.X509Certificates;

namespace RestKit
{
    /// Whether a server certificate names a host: its subject alternative
    /// names (DNS names, with a wildcard only as the whole first label, and
    /// IP addresses), or its common name when it has none.
    static class CertificateName
    {
        const string kAlternativeNames = "2.5.29.17";
        const int kDnsName = 0x82;
        const int kIpAddress = 0x87;

        public static bool Matches(X509Certificate2 certificate, string host)
        {
            IPAddress address;
            bool isAddress = IPAddress.TryParse(host.Trim('[', ']'), out address);
            X509Extension names = certificate.Extensions[kAlternativeNames];
            if (names == null)
                return !isAddress && DnsMatches(certificate.GetNameInfo(X509NameType.SimpleName, false), host);
            byte[] der = names.RawData;
            int at = 0;
            int end;
            if (!ReadHeader(der, ref at, out end) || der[0] != 0x30)
                return false;
            while (at < end)
            {
                int tag = der[at];
                int valueEnd;
                if (!ReadHeader(der, ref at, out valueEnd))
                    return false;
                int length = valueEnd - at;
                if (tag == kDnsName && !isAddress &&
                    DnsMatches(System.Text.Encoding.ASCII.GetString(der, at, length), host))
                    return true;
                if (tag == kIpAddress && isAddress)
                {
                    byte[] bytes = new byte[length];
                    Array.Copy(der, at, bytes, 0, length);
                    byte[] wanted = address.GetAddressBytes();
                    if (bytes.Length == wanted.Length && ((IStructuralEquatable)bytes).Equals(wanted,
                            System.Collections.StructuralComparisons.StructuralEqualityComparer))
                        return true;
                }
                at = valueEnd;
            }
            return false;
        }

        // A DER tag and length; at moves to the value, end past it.
        static bool ReadHeader(byte[] der, ref int at, out int end)
        {
            end = 0;
            if (at + 2 > der.Length)
                return false;
            at++;
            int length = der[at++];
            if (length >= 0x80)
            {
                int count = length & 0x7F;
                if (count == 0 || count > 3 || at + count > der.Length)
                    return false;
                length = 0;
                for (int i = 0; i < count; i++)
                    length = length * 256 + der[at++];
            }
            end = at + length;
            return end <= der.Length;
        }

        static bool DnsMatches(string pattern, string host)
        {
            if (string.IsNullOrEmpty(pattern))
                return false;
            if (string.Equals(pattern, host, StringComparison.OrdinalIgnoreCase))
                return true;
            if (!pattern.StartsWith("*.", StringComparison.Ordinal))
                return false;
            int dot = host.IndexOf('.');
            return dot > 0 && string.Equals(pattern.Substring(1), host.Substring(dot), StringComparison.OrdinalIgnoreCase);
        }
    }
}
