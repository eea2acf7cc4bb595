using System;

namespace RestKit
{
    /// Settings as environment values of the player's process; the one
    /// reader of them (KitSettings forwards here).
    public static class EnvironmentSettings
    {
        /// A PEM bundle of extra trusted certificate authorities, for tests.
        public const string CaFileSetting = "VELTO_CA_FILE";

        /// The setting's value; null when it is unset or empty.
        public static string Get(string name)
        {
            string value = Environment.GetEnvironmentVariable(name);
            return string.IsNullOrEmpty(value) ? null : value;
        }
    }
}
