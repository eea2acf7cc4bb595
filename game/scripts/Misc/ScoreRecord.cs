namespace Misc
{
    /// One leaderboard row: whose it is, the time, the rank and a marker.
    public class ScoreRecord
    {
        int flag;
        float time;
        int playerId;
        int rank;

        public ScoreRecord(int playerId, float time, int rank, int flag)
        {
            this.playerId = playerId;
            this.time = time;
            this.rank = rank;
            this.flag = flag;
        }

        public int GetRank() { return rank; }
        public float GetTime() { return time; }
        public int GetFlag() { return flag; }
        public int GetPlayerId() { return playerId; }
    }
}
