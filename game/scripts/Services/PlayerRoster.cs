using System.Collections.Generic;
using Enums;
using VeltoEngine;

namespace Services
{
    /// Placeholder, filled by The game III (the player roster): the look-ups
    /// a ghost's figure makes, knowing no player yet.
    public class PlayerRoster
    {
        public static string GetPlayerName(int id) { return null; }
        public static List<VornSkinItem> GetPlayerValuesA(int id) { return new List<VornSkinItem>(); }
        public static Color GetPlayerColor8(int id) { return Color.white; }
        public static Color GetPlayerColor10(int id) { return Color.white; }
        public static Color GetPlayerColor17(int id) { return Color.white; }
        public static Color GetPlayerColor18(int id) { return Color.white; }
    }
}
