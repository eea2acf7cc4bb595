using System;

namespace VeltoEngine.SocialPlatforms
{
    /// How far back a leaderboard looks.
    public enum TimeScope { Today, Week, AllTime }
}
