using System.Collections.Generic;

namespace BehaviourTests
{
    /// What the scripts did, each line stamped with the frame the test set.
    public static class Trace
    {
        static List<string> s_Lines = new List<string>();
        static int s_Frame;

        public static void SetFrame(int frame)
        {
            s_Frame = frame;
        }

        public static void Add(string line)
        {
            s_Lines.Add(s_Frame + ":" + line);
        }

        /// The lines so far, space-separated; the trace starts over.
        public static string Take()
        {
            string all = string.Join(" ", s_Lines.ToArray());
            s_Lines.Clear();
            return all;
        }
    }
}
