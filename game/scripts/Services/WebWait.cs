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

        /// A reply that counts: done in time, no transfer error, a 2xx status
        /// (when the reply names one) and no error marker in its text.
        public bool Accepted(string errorMarker)
        {
            if (!request.isDone || Failed)
                return false;
            string status;
            if (request.responseHeaders.TryGetValue("STATUS", out status) && !IsSuccess(status))
                return false;
            string text = request.text;
            return text == null || !text.Contains(errorMarker);
        }

        /// "HTTP/1.1 204 No Content" and the like.
        static bool IsSuccess(string statusLine)
        {
            string[] parts = statusLine.Split(' ');
            int code;
            return parts.Length >= 2 && int.TryParse(parts[1], out code) && code >= 200 && code < 300;
        }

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
