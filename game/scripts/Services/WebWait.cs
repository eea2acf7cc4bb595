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

        /// A failure the transfer reports (no connection, an HTTP error status).
        public bool Failed { get { return request.isDone && !string.IsNullOrEmpty(request.error); } }

        /// Call once a frame: adds the frame's unscaled time and answers
        /// whether to wait on (the request runs and the limit holds).
        public bool Step()
        {
            if (request.isDone || elapsed >= limit)
                return false;
            elapsed += Time.unscaledDeltaTime;
            return true;
        }

        /// Call once a frame: answers whether seconds of unscaled time have
        /// not yet passed since the first call (held in waited).
        public static bool Pause(ref float waited, float seconds)
        {
            if (waited >= seconds)
                return false;
            waited += Time.unscaledDeltaTime;
            return true;
        }
    }
}
