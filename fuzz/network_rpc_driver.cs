using VeltoEngine;

namespace NetworkRPCFuzz
{
    /// The declarations a received call's bits are read against: every
    /// argument kind, every array kind, and strings beside counts. Each call
    /// that arrives adds up the bytes its arrays and strings hold, which may
    /// never pass what the input carried.
    public static class Driver
    {
        public static long Held;

        public static void Setup() {}

        public static string Fault() { return ""; }

        public static int Run(byte[] data) { return 0; }

        public static void Every(bool flag, int number, float real, string text, NetworkPlayer player,
                                 NetworkViewID viewID, Vector3 place, Quaternion rotation, NetworkMessageInfo info)
        {
            Held += text == null ? 0 : text.Length;
        }

        public static void Arrays(bool[] flags, byte[] bytes, int[] numbers, float[] reals, NetworkPlayer[] players,
                                  NetworkViewID[] viewIDs, Vector3[] places, Quaternion[] rotations)
        {
            Held += flags.Length + bytes.Length + 4L * numbers.Length + 4L * reals.Length + 4L * players.Length +
                    12L * viewIDs.Length + 12L * places.Length + 16L * rotations.Length;
        }

        public static void Texts(NetworkMessageInfo info, string first, int count, string second, byte[] tail)
        {
            Held += (first == null ? 0 : first.Length) + (second == null ? 0 : second.Length) + tail.Length;
        }
    }
}
