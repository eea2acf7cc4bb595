using System.Collections.Generic;
using System.Globalization;
using Util;
using VeltoEngine;

namespace Services
{
    /// The most bytes a service role's reply may hold. The download is
    /// stopped as soon as it passes the limit, so one huge answer cannot
    /// fill the memory before it is read. Each role's limit is the setting
    /// VELTO_REPLY_LIMIT_ and the role in capitals with '_' for '.', in
    /// bytes (VELTO_REPLY_LIMIT_CATALOGUE_PRODUCTS), else its default.
    public static class ReplyLimits
    {
        public const string SettingPrefix = "VELTO_REPLY_LIMIT_";

        /// Catalogues, ghosts, player records and leaderboards: well above
        /// the largest of them that the game writes or ships.
        public const int Large = 4 << 20;

        /// A place, an id, "stored", "ok": a line of text.
        public const int Short = 64 << 10;

        static readonly Dictionary<string, int> s_Defaults = new Dictionary<string, int>
        {
            { Literals.CatalogueRole, Large },
            { Literals.ScoresFetchRole, Large },
            { Literals.GhostsDownloadRole, Large },
            { Literals.PlayersFetchRole, Large },
            { Literals.ScoresSubmitRole, Short },
            { Literals.GhostsUploadRole, Short },
            { Literals.GhostsUploadLocalRole, Short },
            { Literals.PlayersRegisterRole, Short },
            { Literals.PlayersUpdateRole, Short },
        };

        public static string SettingName(string role)
        {
            return SettingPrefix + role.ToUpperInvariant().Replace('.', '_');
        }

        /// The role's limit; a setting that is no positive whole number of
        /// bytes is reported and the default holds.
        public static int For(string role)
        {
            int fallback;
            if (!s_Defaults.TryGetValue(role, out fallback))
                fallback = Large;
            string setting = GameSettings.Get(SettingName(role));
            if (setting == null)
                return fallback;
            int bytes;
            if (int.TryParse(setting, NumberStyles.None, CultureInfo.InvariantCulture, out bytes) && bytes > 0)
                return bytes;
            Debug.LogWarning(Literals.ReplyLimitBad + SettingName(role) + " = " + setting);
            return fallback;
        }
    }
}
