using System.Collections.Generic;

namespace Ghosts
{
    /// A stored ghost: its samples by step number and who rode it (−3, −2
    /// and −1 for the medal ghosts of medals 1, 2 and 3).
    public class GhostData
    {
        Dictionary<float, Snapshot> samples;
        int playerId;

        public GhostData(int playerId, Dictionary<float, Snapshot> samples)
        {
            this.playerId = playerId;
            this.samples = samples;
        }

        public int PlayerId { get { return playerId; } }
        public Dictionary<float, Snapshot> Samples { get { return samples; } }
    }
}
