using System.Globalization;
using Json;
using Services;
using VeltoEngine;

namespace GameProbes
{
    /// Runs the leaderboard service through the game's server, one request
    /// at a time: the player id picks the server's answer (the place, the
    /// board, an HTML page, cut JSON, deep nesting, "abc", status 500, the
    /// marker, a reply past its size limit, a held answer, at time scale 0
    /// too, and a cancel). Logs
    /// "Board SIGNAL frame=N step=S unscaled=T" for every signal heard.
    public class LeaderboardProbe : MonoBehaviour
    {
        struct Step
        {
            public bool fetch;
            public int player;
            public bool paused;
            public int cancelAfter;
            public int quietFrames;
        }

        static readonly Step[] s_Steps =
        {
            new Step { player = 1 }, new Step { player = 6 }, new Step { player = 3 }, new Step { player = 7 },
            new Step { player = 8, quietFrames = 120 },
            new Step { fetch = true, player = 1 }, new Step { fetch = true, player = 3 },
            new Step { fetch = true, player = 4 }, new Step { fetch = true, player = 5 },
            new Step { fetch = true, player = 8 },
            new Step { fetch = true, player = 11 }, new Step { player = 11 },
            new Step { fetch = true, player = 2, paused = true }, new Step { player = 2 },
            new Step { fetch = true, player = 2, cancelAfter = 60, quietFrames = 1000 },
        };

        int m_Step = -1;
        int m_StepFrame;
        bool m_StepOver = true;
        float m_Unscaled;

        void Awake()
        {
            Application.targetFrameRate = 60;
        }

        void Start()
        {
            Listen(LeaderboardService.FetchStarted, "HeardFetchStarted");
            Listen(LeaderboardService.FetchResult, "HeardFetchResult");
            Listen(LeaderboardService.FetchFinished, "HeardFetchFinished");
            Listen(LeaderboardService.PlaceSignal, "HeardPlace");
            Listen(LeaderboardService.SubmitFailed, "HeardSubmitFailed");
            Listen(LeaderboardService.SubmitStarted, "HeardSubmitStarted");
            Listen(LeaderboardService.TimedOut, "HeardTimedOut");
            Listen(LeaderboardService.Cancelled, "HeardCancelled");
        }

        void Listen(Signals.Signal signal, string method) { signal.AddListener(gameObject, method); }

        void Log(string what, string extra)
        {
            Debug.Log("Board " + what + " frame=" + Time.frameCount + " step=" + m_Step + " unscaled=" +
                      m_Unscaled.ToString("R", CultureInfo.InvariantCulture) + extra);
        }

        void Update()
        {
            m_Unscaled += Time.unscaledDeltaTime;
            int frame = Time.frameCount;
            if (m_Step >= 0 && m_Step < s_Steps.Length)
            {
                Step step = s_Steps[m_Step];
                if (step.cancelAfter > 0 && frame == m_StepFrame + step.cancelAfter)
                    LeaderboardService.Cancel();
                if (step.quietFrames > 0 && frame == m_StepFrame + step.quietFrames)
                    m_StepOver = true;
            }
            if (!m_StepOver || frame < 5)
                return;
            m_Step++;
            m_StepOver = false;
            m_StepFrame = frame;
            Time.timeScale = 1f;
            if (m_Step >= s_Steps.Length)
            {
                Log("done", "");
                enabled = false;
                return;
            }
            Step next = s_Steps[m_Step];
            if (next.paused)
                Time.timeScale = 0f;
            m_Unscaled = 0f;
            Log("begin", " fetch=" + next.fetch + " player=" + next.player);
            if (next.fetch)
                LeaderboardService.FetchScores(3, 12.5f, next.player);
            else
                LeaderboardService.SubmitScore(12.5f, 3, next.player);
        }

        void End() { if (s_Steps[m_Step].quietFrames == 0) m_StepOver = true; }

        void HeardFetchStarted() { Log("FetchStarted", ""); }
        void HeardFetchResult(JSONObject tree) { Log("FetchResult", " tree=" + tree.Print(false)); }
        void HeardFetchFinished() { Log("FetchFinished", ""); End(); }
        void HeardPlace(int place) { Log("Place", " place=" + place); End(); }
        void HeardSubmitFailed() { Log("SubmitFailed", ""); End(); }
        void HeardSubmitStarted() { Log("SubmitStarted", ""); }
        void HeardTimedOut() { Log("TimedOut", ""); }
        void HeardCancelled() { Log("Cancelled", ""); }
    }
}
