using System;
using System.Collections;
using System.Globalization;
using Json;
using Signals;
using Util;
using VeltoEngine;

namespace Services
{
    /// Talks to the game's score server: submits a run's time and answers
    /// the place, fetches the leaderboard around a best time. Every step is
    /// reported on the static signals; requests run as coroutines of the
    /// first instance that woke, and Cancel stops them all.
    public class LeaderboardService : MonoBehaviour
    {
        public static LeaderboardService Instance;

        public static readonly Signal FetchStarted = new Signal();
        public static readonly Signal FetchResult = new Signal(typeof(JSONObject));
        public static readonly Signal FetchFinished = new Signal();
        public static readonly Signal PlaceSignal = new Signal(typeof(int));
        public static readonly Signal SubmitFailed = new Signal();
        public static readonly Signal SubmitStarted = new Signal();
        public static readonly Signal TimedOut = new Signal();
        public static readonly Signal Cancelled = new Signal();

        /// Seconds of unscaled time a request may take.
        public const float RequestLimit = 14f;
        const float kAfterTimeOut = 1f;

        void Awake()
        {
            if (Instance == null)
                Instance = this;
        }

        public static void SubmitScore(float time, int mountain, int player)
        {
            SubmitStarted.Send();
            if (Instance == null)
            {
                Debug.LogError(Literals.NoService);
                return;
            }
            Instance.StartCoroutine(Submit(time, mountain, player));
        }

        public static void FetchScores(int mountain, float bestTime, int player)
        {
            FetchStarted.Send();
            if (Instance == null)
            {
                Debug.LogError(Literals.NoService);
                return;
            }
            Instance.StartCoroutine(Fetch(mountain, bestTime, player));
        }

        public static void Cancel()
        {
            if (Instance != null)
                Instance.StopAllCoroutines();
            Cancelled.Send();
        }

        static string Number(float value) { return value.ToString(CultureInfo.InvariantCulture); }
        static string Number(int value) { return value.ToString(CultureInfo.InvariantCulture); }

        static IEnumerator Submit(float time, int mountain, int player)
        {
            string url = GameSettings.Endpoint(Literals.ScoresSubmitRole) + Number(time) + Literals.MountainSeparator +
                         Number(mountain) + Literals.PlayerSeparator + Number(player);
            Debug.Log(Literals.SubmitLog + Number(time) + " " + Number(mountain) + " " + Number(player));
            return Request(url, Literals.ScoresSubmitRole, SubmitFailed, OnPlaceReply);
        }

        static void OnPlaceReply(string reply)
        {
            if (reply == Literals.NoReplyMarker)
                return;
            int place;
            // An error page or a cut reply is a failed submission, not an exception.
            if (int.TryParse(reply, NumberStyles.Integer, CultureInfo.InvariantCulture, out place))
                PlaceSignal.Send(place);
            else
            {
                Debug.LogWarning(Literals.NotAPlace + Clip(reply));
                SubmitFailed.Send();
            }
        }

        static IEnumerator Fetch(int mountain, float bestTime, int player)
        {
            Debug.Log(Literals.FetchLog + Number(mountain) + " " + Number(bestTime) + " " + Number(player));
            string url = GameSettings.Endpoint(Literals.ScoresFetchRole) + Number(mountain) + Literals.TimeSeparator +
                         Number(bestTime) + Literals.PlayerSeparator + Number(player);
            return Request(url, Literals.ScoresFetchRole, FetchFinished, OnBoardReply);
        }

        static void OnBoardReply(string reply)
        {
            if (reply != Literals.NoReplyMarker)
            {
                if (ReplyShape.IsWhole(reply))
                    FetchResult.Send(JSONObject.Create(reply));
                else
                    Debug.LogWarning(Literals.NotAList + Clip(reply));
            }
            FetchFinished.Send();
        }

        /// One request under the limit. A time-out sends TimedOut and, a
        /// second later, the final signal; a failure sends the final signal;
        /// a reply goes to onReply, which sends what follows.
        static IEnumerator Request(string url, string role, Signal final, Action<string> onReply)
        {
            WebWait wait = new WebWait(new WWW(url), RequestLimit, role);
            while (wait.Step())
                yield return null;
            if (wait.TimedOut)
            {
                Debug.LogWarning(Literals.RequestTimedOut + url);
                TimedOut.Send();
                float waited = 0f;
                while (WebWait.Pause(ref waited, kAfterTimeOut))
                    yield return null;
                final.Send();
            }
            else if (wait.Failed)
            {
                Debug.LogWarning(Literals.RequestFailed + wait.Error);
                final.Send();
            }
            else
                onReply(wait.request.text);
        }

        /// The start of a reply, for the log.
        static string Clip(string reply)
        {
            const int kShown = 80;
            return reply == null ? string.Empty : reply.Length <= kShown ? reply : reply.Substring(0, kShown);
        }
    }
}
