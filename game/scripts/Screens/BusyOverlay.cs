using Scenes;
using Services;
using Signals;
using VeltoEngine;
using Worlds;

namespace Screens
{
    /// The status overlay: a spinner, a background and a one-line message,
    /// shown while a load or an online service is under way. It reacts only
    /// to signals. While it shows, Visible routes presses away from the
    /// ordinary controls (the touch input reads it).
    ///
    /// The three bool signals use one flag handler kind each: the scene
    /// loader's the guarded kind (its false never hides another message),
    /// the roster upload's the confirming kind, the ghost upload's the plain.
    public class BusyOverlay : MonoBehaviour
    {
        public Pix2dSpriteAnimator spinner;
        public Component background;
        public Pix2dTextMesh message;
        Vector3 position;

        /// Equals the last SetVisible value; false until first shown.
        public static bool Visible;

        void Start()
        {
            Hide();
            GameObject self = gameObject;
            SceneLoader.Loading.AddListener(self, nameof(OnLoading));
            LeaderboardService.SubmitStarted.AddListener(self, nameof(ShowSending));
            LeaderboardService.FetchStarted.AddListener(self, nameof(ShowFetching));
            LeaderboardService.TimedOut.AddListener(self, nameof(ShowNoConnection));
            foreach (Signal ends in new[]
                     {
                         LeaderboardService.SubmitFailed,
                         LeaderboardService.FetchFinished, LeaderboardService.Cancelled, GhostService.LoadFinished,
                         MedalRules.GhostLoadFinished,
                     })
                ends.AddListener(self, nameof(OnFinished));
            LeaderboardService.PlaceSignal.AddListener(self, nameof(OnPlace));
            LeaderboardService.FetchResult.AddListener(self, nameof(OnBoard));
            GhostService.LoadStarted.AddListener(self, nameof(ShowGhosts));
            GhostService.UploadStarted.AddListener(self, nameof(ShowUpload));
            GhostService.DownloadFailed.AddListener(self, nameof(ShowNoConnection));
            GhostService.UploadResult.AddListener(self, nameof(OnGhostUploaded));
            PlayerRoster.CreateStarted.AddListener(self, nameof(ShowPlayer));
            PlayerRoster.UploadStarted.AddListener(self, nameof(ShowPlayer));
            PlayerRoster.PlayersRequested.AddListener(self, nameof(ShowPlayer));
            PlayerRoster.PlayerCreated.AddListener(self, nameof(ShowCreated));
            PlayerRoster.UploadResult.AddListener(self, nameof(OnPlayerUploaded));
            MedalRules.GhostLoadStarted.AddListener(self, nameof(ShowRecords));
        }

        public void SetVisible(bool visible)
        {
            Visible = visible;
            SetRenderer(spinner, visible);
            SetRenderer(message, visible);
            SetRenderer(background, visible);
            if (spinner == null)
                return;
            if (visible)
            {
                if (spinner.Paused)
                    spinner.Resume();
                else
                    spinner.Play();
            }
            else if (spinner.Playing)
                spinner.Pause();
        }

        static void SetRenderer(Component holder, bool enabled)
        {
            if (holder == null)
                return;
            Renderer renderer = holder.GetComponent<Renderer>();
            if (renderer != null)
                renderer.enabled = enabled;
        }

        public void SetMessage(string text)
        {
            if (message != null)
                message.text = text;
        }

        public string GetMessage() { return message != null ? message.text : null; }

        public void Hide()
        {
            Debug.Log(Literals.OverlayHidden);
            SetVisible(false);
        }

        void Show(string text)
        {
            SetMessage(text);
            SetVisible(true);
        }

        public void ShowSending() { Show(Literals.SendingMessage); }
        public void ShowFetching() { Show(Literals.FetchingMessage); }
        public void ShowNoConnection() { Show(Literals.NoConnectionMessage); }
        public void ShowGhosts() { Show(Literals.GhostsMessage); }
        public void ShowUpload() { Show(Literals.UploadMessage); }
        public void ShowPlayer() { Show(Literals.PlayerMessage); }
        public void ShowCreated(Profile.PlayerObj player) { Show(Literals.PlayerMessage); }
        public void ShowRecords() { Show(Literals.RecordsMessage); }

        /// The shared hide handler, one method per argument type.
        public void OnFinished() { Hide(); }
        public void OnPlace(int place) { Hide(); }
        public void OnBoard(Json.JSONObject board) { Hide(); }

        /// Guarded: a false hides only the loader's own message.
        public void OnLoading(bool loading)
        {
            if (loading || GetMessage() == Literals.LoadingMessage)
            {
                SetMessage(Literals.LoadingMessage);
                SetVisible(loading);
            }
        }

        /// Confirming: true shows the confirmation, false ends it.
        public void OnPlayerUploaded(bool uploaded)
        {
            if (uploaded)
            {
                Show(Literals.PlayerMessage);
                Debug.Log(Literals.ConfirmShown);
            }
            else
            {
                Debug.Log(Literals.ConfirmEnded);
                Hide();
            }
        }

        /// Plain: hides for either value.
        public void OnGhostUploaded(bool uploaded) { Hide(); }

        void Update()
        {
            position = PositionBroadcaster.Position;
            position.z = 0f;
            transform.localPosition = position;
        }
    }
}
