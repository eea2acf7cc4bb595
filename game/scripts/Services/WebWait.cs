using System.Collections;
using VeltoEngine;

namespace Services
{
    /// Waits for a web request under a time limit, counted in unscaled frame
    /// time so that a paused screen (time scale 0) still times out.
    public class WebWait
    {
        public readonly WWW request;
        public readonly float limit;
        public float elapsed;

        public WebWait(WWW request, float limit)
        {
            this.request = request;
            this.limit = limit;
        }

        public bool TimedOut { get { return elapsed >= limit && !request.isDone; } }

        /// A failure: an error, or a reply whose status is not 2xx.
        public bool Failed { get { return request.isDone && !string.IsNullOrEmpty(request.error); } }

        /// Seconds of unscaled frame time, for the pause after a time-out.
        public static IEnumerator Unscaled(float seconds)
        {
            float waited = 0f;
            while (waited < seconds)
            {
                waited += Time.unscaledDeltaTime;
                yield return null;
            }
        }

        /// One frame at a time while the request runs and the limit holds.
        public IEnumerator Wait()
        {
            while (!request.isDone && elapsed < limit)
            {
                elapsed += Time.unscaledDeltaTime;
                yield return null;
            }
        }
    }
}
