using System.Globalization;
using VeltoEngine;

namespace Services
{
    /// Waits for a web request under a time limit, counted in unscaled frame
    /// time so that a paused screen (time scale 0) still times out, and
    /// under its role's reply size limit (ReplyLimits): a reply that passes
    /// it is stopped and let go of while it downloads, reported once, and
    /// counts as failed; its request is not read after that.
    public class WebWait
    {
        public readonly WWW request;
        public readonly float limit;
        public readonly string role;
        public readonly int replyLimit;
        public float elapsed;
        bool m_Refused;

        public WebWait(WWW request, float limit, string role)
        {
            this.request = request;
            this.limit = limit;
            this.role = role;
            replyLimit = ReplyLimits.For(role);
        }

        /// The reply was larger than the role's limit.
        public bool Refused { get { return m_Refused; } }

        public bool TimedOut { get { return !m_Refused && elapsed >= limit && !request.isDone; } }

        /// A failure the transfer reports (no connection, an HTTP error
        /// status), or a refused reply.
        public bool Failed { get { return m_Refused || (request.isDone && !string.IsNullOrEmpty(request.error)); } }

        /// Why the request failed: the transfer's error, or the refusal.
        public string Error
        {
            get
            {
                return m_Refused ? string.Format(CultureInfo.InvariantCulture, Literals.ReplyLimitError, replyLimit)
                                 : request.error;
            }
        }

        /// A reply that counts: done in time, no transfer error, a 2xx status
        /// (when the reply names one) and no error marker in its text.
        public bool Accepted(string errorMarker)
        {
            if (m_Refused || !request.isDone || Failed)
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
        /// whether to wait on (the request runs, the limit holds and the
        /// reply is within its size).
        public bool Step()
        {
            if (m_Refused)
                return false;
            // Checked done or not: a reply may pass the limit and end within one frame.
            if (request.bytesDownloaded > replyLimit)
            {
                Refuse();
                return false;
            }
            if (request.isDone || elapsed >= limit)
                return false;
            elapsed += Time.unscaledDeltaTime;
            return true;
        }

        void Refuse()
        {
            m_Refused = true;
            Debug.LogWarning(string.Format(CultureInfo.InvariantCulture, Literals.ReplyTooLarge, role, replyLimit,
                                           request.bytesDownloaded));
            request.Dispose();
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
