using RestKit;

namespace Util
{
    /// The game's settings and service addresses, through the kit's settings:
    /// environment values, and the endpoint roles of the resource
    /// "ServiceEndpoints" overlaid by the file VELTO_SERVICE_ENDPOINTS names.
    public static class GameSettings
    {
        public const string PushAppKeySetting = "VELTO_PUSH_APP_KEY";
        public const string PushAppSecretSetting = "VELTO_PUSH_APP_SECRET";

        /// The URL of a service role; null, with a warning, when nothing names it.
        public static string Endpoint(string role)
        {
            return KitSettings.Endpoint(role);
        }

        /// A setting's value; null when unset or empty. Secrets come only from here, never from the data.
        public static string Get(string name)
        {
            return KitSettings.Get(name);
        }
    }
}
