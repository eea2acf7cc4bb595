using System.Collections;
using System.IO;
using Game;
using Hud;
using Levels;
using Screens;
using VeltoEngine;

namespace GameProbes
{
    /// The recording and the fader over a camera of one clear colour kept
    /// across loads. A run is recorded from the reset to the timer's
    /// announcement, then the game is paused (time scale 0) and the stop
    /// must still come 2 s of unscaled time later. Then a fade to level 1
    /// with a second request that must be dropped, with screenshots out
    /// and in. Logs "Fader ..." lines.
    public class FaderProbe : MonoBehaviour
    {
        public const int RunFrames = 90;
        public const float FadeOut = 0.5f;
        public const float FadeIn = 0.75f;
        public static readonly Color Clear = new Color(0.2f, 0.4f, 0.6f, 1f);
        public static readonly Color FadeColour = new Color(1f, 0.5f, 0f, 1f);
        static readonly int[] ShotOffsets = { 10, 20, 40, 55 };

        int m_FadeFrame = -1;
        int m_SecondFadeFrame = -1;
        bool m_Stopped;

        void Note(string text) { Debug.Log("Fader " + text + " frame=" + Time.frameCount); }

        void OnStopped() { m_Stopped = true; Note("stopped"); }

        /// The frame at which the third recording is shared; the checker's
        /// scenario dismisses the sharing screen some refreshes later.
        public const int ShareFrame = 800;
        bool m_Sharing;
        bool m_Hidden;

        void OnHidden() { m_Hidden = true; Note("hidden"); }

        void Update()
        {
            if (m_Sharing)
                Note("tick");
        }

        IEnumerator Start()
        {
            Application.targetFrameRate = 60;
            DontDestroyOnLoad(gameObject);
            GameObject eye = new GameObject("Eye");
            DontDestroyOnLoad(eye);
            eye.transform.position = new Vector3(0f, 0f, -10f);
            Camera view = eye.AddComponent<Camera>();
            view.clearFlags = CameraClearFlags.SolidColor;
            view.backgroundColor = Clear;
            view.orthographic = true;
            Reelcast.RecordingStopped += OnStopped;
            GameObject holder = new GameObject("Controller");
            holder.SetActive(false);
            GameController.Instance = holder.AddComponent<GameController>();
            LevelOrder.CurrentMountain = 23;
            RecordingControl control = gameObject.AddComponent<RecordingControl>();
            control.shareButton = new GameObject("Share").AddComponent<MenuButton>();
            DontDestroyOnLoad(control.shareButton.gameObject);
            Reelcast.Hidden += OnHidden;
            for (int i = 0; i < 5; i++)
                yield return null;
            Note("reset");
            GameController.RunReset.Send();
            for (int i = 0; i < RunFrames; i++)
                yield return null;
            float runTime = RunFrames / 60f;
            Note("timed " + ProbeFiles.FloatBits(runTime));
            Timer.timeSignal.Send(runTime);
            Time.timeScale = 0f;
            for (int i = 0; i < 200 && !m_Stopped; i++)
                yield return null;
            Time.timeScale = 1f;
            Note("recording " + Reelcast.IsRecording());
            for (int i = 0; i < 10; i++)
                yield return null;

            yield return StartCoroutine(Countdown());

            Note("fade");
            m_FadeFrame = Time.frameCount;
            ScreenFader.FadeToLevel(1, FadeOut, FadeIn, FadeColour);
            ScreenFader.FadeToLevel("Elsewhere", 0.1f, 0.1f, Color.white);
            Note("second-request " + (ScreenFader.Instance.levelName == string.Empty) + " " + ScreenFader.IsFading());
            while (ScreenFader.IsFading())
                yield return null;
            Note("faded level=" + Application.loadedLevel + " amount=" + ProbeFiles.FloatBits(ScreenFader.Instance.amount));
            yield return null;
            // A fade-out of no time covers the screen in its first step; a name loads by name.
            m_FadeFrame = -1;
            m_SecondFadeFrame = Time.frameCount;
            ScreenFader.FadeToLevel("Second", 0f, 0.1f, FadeColour);
            while (ScreenFader.IsFading())
                yield return null;
            Note("second-faded level=" + Application.loadedLevelName);
            yield return null;
            // A second recording, paused and resumed with the game, stopped as a level load begins.
            Note("second-recording");
            GameController.RunReset.Send();
            for (int i = 0; i < 10; i++)
                yield return null;
            PauseButton.PauseChanged.Send(true);
            Note("paused " + Reelcast.IsPaused() + " " + Reelcast.IsRecording());
            for (int i = 0; i < 5; i++)
                yield return null;
            PauseButton.PauseChanged.Send(false);
            Note("resumed " + Reelcast.IsPaused() + " " + Reelcast.IsRecording());
            for (int i = 0; i < 5; i++)
                yield return null;
            control.StopIfRecording(true);
            Note("second-stopped " + Reelcast.IsRecording());
            // A third recording shared at ShareFrame: stopped, the sharing
            // screen holds the player until the scenario dismisses it.
            GameController.RunReset.Send();
            while (Time.frameCount < ShareFrame)
                yield return null;
            Note("share " + Reelcast.IsRecording());
            m_Sharing = true;
            control.shareButton.Clicked.Send();
            Note("shared " + Reelcast.IsRecording());
            while (!m_Hidden)
                yield return null;
            for (int i = 0; i < 3; i++)
                yield return null;
            m_Sharing = false;
            Note("after-share " + Reelcast.IsRecording());
            Note("done");
        }

        readonly System.Collections.Generic.List<string> m_Steps = new System.Collections.Generic.List<string>();
        bool m_Counting;

        public void OnEffectStarted() { m_Counting = true; Note("effect-started"); }
        public void OnEffectEnded() { m_Counting = false; Note("effect-ended"); }

        /// The timed effect's countdown: the frame times between its two
        /// signals, for the checker to replay.
        IEnumerator Countdown()
        {
            GameObject holder = new GameObject("PowerUp");
            holder.AddComponent<Pix2dSpriteAnimator>();
            Pickups.BoostPowerUp power = holder.AddComponent<Pickups.BoostPowerUp>();
            Pickups.BoostPowerUp.Started.AddListener(gameObject, nameof(OnEffectStarted));
            Pickups.BoostPowerUp.Ended.AddListener(gameObject, nameof(OnEffectEnded));
            yield return null;
            power.StartCoroutine("PowerUpTimer");
            while (m_Counting)
            {
                yield return null;
                m_Steps.Add(ProbeFiles.FloatBits(Time.deltaTime));
            }
            Note("effect-steps " + string.Join(",", m_Steps.ToArray()));
        }

        void LateUpdate()
        {
            if (m_SecondFadeFrame >= 0 && ScreenFader.IsFading())
                Note("second-amount offset=" + (Time.frameCount - m_SecondFadeFrame) + " " +
                     ProbeFiles.FloatBits(ScreenFader.Instance.amount));
            if (m_FadeFrame < 0)
                return;
            int offset = Time.frameCount - m_FadeFrame;
            if (System.Array.IndexOf(ShotOffsets, offset) >= 0)
            {
                string name = "fade-" + offset + ".png";
                Application.CaptureScreenshot(name);
                Note("shot " + name + " offset=" + offset + " level=" + Application.loadedLevel + " screen=" +
                     Screen.width + "," + Screen.height);
            }
            if (ScreenFader.IsFading())
                Note("amount offset=" + offset + " " + ProbeFiles.FloatBits(ScreenFader.Instance.amount) + " dt=" +
                     ProbeFiles.FloatBits(Time.deltaTime));
        }
    }
}
