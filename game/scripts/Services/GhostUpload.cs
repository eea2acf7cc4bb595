using System.Collections.Generic;
using Ghosts;

namespace Services
{
    /// Placeholder, filled by The game III (the ghost upload): the player
    /// ghosts the server gave and the upload call, sending nothing yet.
    public static class GhostUpload
    {
        public static List<GhostData> PlayerGhosts = new List<GhostData>();

        public static void Upload(int playerId, int world, int mountain, Dictionary<float, Snapshot> samples,
                                  float finalTime)
        {
        }
    }
}
