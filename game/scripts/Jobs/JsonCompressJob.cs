using Json;
using Util;
using VeltoEngine;

namespace Jobs
{
    /// Prints a JSON tree compactly and compresses it, on a worker.
    public class JsonCompressJob : ThreadedJob
    {
        public JSONObject input;
        public byte[] output;

        protected override void ThreadFunction()
        {
            output = Helpers.CompressString(input.Print(false));
        }

        protected override void OnFinished()
        {
            Debug.Log(Literals.JsonJobDone);
        }
    }
}
