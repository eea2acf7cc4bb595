using System.Collections.Generic;
using Enums;
using Ghosts;

namespace Services
{
    /// Placeholder, filled by The game III (the ghost store and its worker
    /// job): the medal ghost table and the ready check, loading nothing yet.
    public class GhostStore
    {
        public static Dictionary<Mountain, Dictionary<Medal, GhostData>> LoadGhosts =
            new Dictionary<Mountain, Dictionary<Medal, GhostData>>();

        public GhostStore(Dictionary<string, string> texts)
        {
        }

        public bool IsReady()
        {
            return true;
        }
    }
}
