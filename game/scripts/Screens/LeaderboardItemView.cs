using VeltoEngine;

namespace Screens
{
    /// Placeholder, filled by The game V (the leaderboard screen's row): the
    /// type a list signal names.
    public class LeaderboardItemView : MonoBehaviour
    {
    }
}
