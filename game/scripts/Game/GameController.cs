using System.Collections;
using Cameras;
using Course;
using Enums;
using Hud;
using Levels;
using Prizes;
using Profile;
using Rider;
using Services;
using Signals;
using Sound;
using VeltoEngine;

namespace Game
{
    /// Runs a level's flow: starts the run, knows whether it is going,
    /// finished or waiting for a restart, winds the music down when it
    /// stops, and owns the level's eight events. One per level scene; the
    /// statics (signals, flags through Instance) are what the rest reads.
    public class GameController : MonoBehaviour
    {
        public static readonly Signal RunRestart = new Signal();
        public static readonly Signal PlayerDied = new Signal(typeof(Death));
        public static readonly Signal RunReset = new Signal();
        public static readonly Signal RunResumed = new Signal();
        public static readonly Signal FocusChanged = new Signal(typeof(GameObject));
        public static readonly Signal PlayerAtRest = new Signal();
        public static readonly Signal RunStarted = new Signal();
        public static readonly Signal RunFinished = new Signal();
        public static GameController Instance;

        /// The tutorial course: a level value outside the mountains that starts its run at once.
        public const int TutorialMountain = 10;
        const float kStartUpDelay = 2.0f;
        const float kRestartDelay = 0.4f;
        const float kPitchStep = 0.01f;

        public GameObject defaultFocus;
        public GameObject activateOnStart;
        public VornController player;
        Starter starter;
        bool isRunning;
        bool restartAllowed;
        bool isFinished;
        bool hasStarted;
        bool isAlive = true;
        bool inputBlocked;
        float floatValue;
        /// The last checkpoint reached; the scene sets the one a restart before the first uses.
        public Vector3 checkpointPosition;

        public float FloatValue { get { return floatValue; } set { floatValue = value; } }

        public static bool IsRunning
        {
            get { return Instance.isRunning; }
            set { Instance.isRunning = value; }
        }

        public static bool IsFinished { get { return Instance.isFinished; } }
        public static bool HasStarted { get { return Instance.hasStarted; } }
        public static bool IsAlive { get { return Instance.isAlive; } }
        public static bool InputBlocked { get { return Instance.inputBlocked; } }
        public static Vector3 CheckpointPosition { get { return Instance.checkpointPosition; } }

        void Awake()
        {
            Instance = this;
            starter = GetComponent<Starter>();
            if (LevelOrder.CurrentMountain == TutorialMountain)
            {
                if (starter != null)
                    starter.enabled = true;
                StartRun();
                isFinished = false;
            }
            LevelBuilder.LevelBuilt.AddListener(gameObject, nameof(ClearFinished));
            PauseButton.PauseChanged.AddListener(gameObject, nameof(SetInputBlocked));
            Checkpoint.touchedSignal.AddListener(gameObject, nameof(SetCheckpoint));
            FollowCamera.nearSignal.AddListener(gameObject, nameof(RequestRestart));
            RunReset.AddListener(gameObject, nameof(Ignore));
            PlayerDied.AddListener(gameObject, nameof(OnPlayerDeath));
            RunRestart.AddListener(gameObject, HandlerNames.StopRun);
            CountdownSprite.frameReachedSignal.AddListener(gameObject, HandlerNames.StartRun);
            FinishLine.finishedSignal.AddListener(gameObject, HandlerNames.FinishRun);
            GhostService.UploadResult.AddListener(gameObject, HandlerNames.ReportFlag);
        }

        void Start()
        {
            if (activateOnStart != null)
                activateOnStart.SetActive(true);
            GameObject focus = GameObject.Find(Names.SceneObjects.PrizeWheelFocus);
            if (focus != null)
            {
                FocusChanged.Send(focus);
                PrizeWheel.PrizeWon.AddListener(gameObject, HandlerNames.IgnoreFlag);
                return;
            }
            if (defaultFocus != null)
                FocusChanged.Send(defaultFocus);
            StartCoroutine(nameof(StartUp));
        }

        void Update()
        {
            float pitch = SoundManager.GetMusicPitch();
            if (!Instance.isRunning && pitch > 0f)
                SoundManager.SetMusicPitch(pitch - kPitchStep);
            if (Instance.isFinished && player != null && player.IsStopped())
                PlayerAtRest.Send();
        }

        public void StartRun()
        {
            RunStarted.Send();
            Instance.isRunning = true;
            hasStarted = true;
            SoundManager.PlayWorldMusic(MusicKind.Ride, (World)LevelOrder.CurrentWorld, true);
        }

        public void FinishRun()
        {
            RunFinished.Send();
            isFinished = true;
        }

        public void ClearFinished()
        {
            isFinished = false;
        }

        public void StopRun()
        {
            SoundManager.SetMusicPitch(1f);
            isAlive = true;
            Instance.isRunning = false;
        }

        /// Counted in the profile only when one is being played: a level
        /// opened without one (a test, a direct load) still dies and restarts.
        public void OnPlayerDeath(Death kind)
        {
            if (StateModel.HasCurrent)
                StateModel.IncrementCounter((int)kind);
            isAlive = false;
            restartAllowed = true;
        }

        public void SetCheckpoint(Vector3 position)
        {
            checkpointPosition = position;
        }

        public void SetInputBlocked(bool blocked)
        {
            inputBlocked = blocked;
        }

        public void RequestRestart(bool near)
        {
            if (!near || Instance.isRunning || !restartAllowed)
                return;
            restartAllowed = false;
            StartCoroutine(nameof(Restart));
        }

        public void ReportFlag(bool result)
        {
            Debug.Log(Literals.UploadResult + result);
        }

        public void IgnoreFlag(PrizeKind prize)
        {
        }

        public void Ignore()
        {
        }

        IEnumerator StartUp()
        {
            float elapsed = 0f;
            while (elapsed < kStartUpDelay)
            {
                yield return null;
                elapsed += Time.deltaTime;
            }
            RunReset.Send();
            isFinished = false;
        }

        IEnumerator Restart()
        {
            float elapsed = 0f;
            while (elapsed < kRestartDelay)
            {
                yield return null;
                elapsed += Time.deltaTime;
            }
            RunResumed.Send();
            Instance.isRunning = true;
        }
    }
}
