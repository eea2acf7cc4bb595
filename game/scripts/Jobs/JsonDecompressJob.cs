using Util;
using VeltoEngine;

namespace Jobs
{
    /// Decompresses bytes into text, on a worker; null when they are corrupt.
    public class JsonDecompressJob : ThreadedJob
    {
        public byte[] input;
        public string output;

        protected override void ThreadFunction()
        {
            output = Helpers.DecompressString(input);
        }

        protected override void OnFinished()
        {
            Debug.Log(Literals.JsonJobDone);
        }
    }
}
