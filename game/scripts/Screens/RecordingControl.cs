using System.Collections;
using Enums;
using Game;
using Hud;
using Levels;
using Scenes;
using Util;
using VeltoEngine;

namespace Screens
{
    /// Records each run as a video through the video-sharing binding,
    /// tags it with the mountain and the run's time, pauses it with the
    /// game and stops it 2 s after the finish (counted in unscaled time, so
    /// a paused results screen still stops it), when the level is left or
    /// when the player shares it.
    public class RecordingControl : MonoBehaviour
    {
        public MenuButton shareButton;

        void Start()
        {
            PauseButton.PauseChanged.AddListener(gameObject, nameof(OnPauseChanged));
            GameController.RunReset.AddListener(gameObject, nameof(StartRecording));
            Timer.timeSignal.AddListener(gameObject, nameof(OnRunTimed));
            SceneLoader.Loading.AddListener(gameObject, nameof(StopIfRecording));
            if (shareButton != null)
                shareButton.Clicked.AddListener(gameObject, nameof(StopAndShare));
            Reelcast.SetMaxRecordingMinutesLength(5);
        }

        public void StartRecording() { Reelcast.StartRecording(); }

        public void OnRunTimed(float seconds)
        {
            Reelcast.SetMetadata(Literals.MetadataKeyMountain, ((Mountain)LevelOrder.CurrentMountain).ToString());
            Reelcast.SetMetadata(Literals.MetadataKeyTime, Helpers.TimeToText(seconds));
            StartCoroutine(nameof(StopRecordingLater));
        }

        /// Stops the recording once 2 s of unscaled frame time have passed.
        public IEnumerator StopRecordingLater()
        {
            float elapsed = 0f;
            while (elapsed < 2f)
            {
                yield return 0;
                elapsed += Time.unscaledDeltaTime;
            }
            Reelcast.StopRecording();
        }

        public void StopAndShare()
        {
            if (Reelcast.IsRecording())
                Reelcast.StopRecording();
            Reelcast.ShowSharingModal();
        }

        public void OnPauseChanged(bool paused)
        {
            if (paused && Reelcast.IsRecording())
                Reelcast.PauseRecording();
            else if (!paused && Reelcast.IsPaused())
                Reelcast.ResumeRecording();
        }

        public void StopIfRecording(bool loading)
        {
            if (Reelcast.IsRecording())
                Reelcast.StopRecording();
        }
    }
}
