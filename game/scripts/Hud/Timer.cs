using Course;
using Enums;
using Game;
using Prizes;
using Signals;
using Util;
using VeltoEngine;

namespace Hud
{
    /// The run's clock in fixed steps: shown live, kept at the last
    /// checkpoint for a restart under the checkpoint-time prize, announced
    /// when the run finishes. The time is a float sum of the fixed steps,
    /// rounded to hundredths when it is announced.
    public class Timer : MonoBehaviour
    {
        public static readonly Signal timeSignal = new Signal(typeof(float));

        Pix2dTextMesh textMesh;
        float savedTime;
        float time;

        public float RunTime { get { return time; } }

        void Awake()
        {
            textMesh = TimeLabels.FindTextMesh(this);
            GameController.RunReset.AddListener(gameObject, nameof(ResetTime));
            GameController.RunFinished.AddListener(gameObject, nameof(AnnounceTime));
            Checkpoint.touchedSignal.AddListener(gameObject, nameof(SaveCheckpointTime));
            GameController.RunResumed.AddListener(gameObject, nameof(RestoreCheckpointTime));
        }

        void FixedUpdate()
        {
            if (GameController.IsFinished || !GameController.HasStarted)
                return;
            time += Time.fixedDeltaTime;
            if (textMesh != null)
                textMesh.text = TimeText.Live(time);
        }

        public void ResetTime() { time = 0f; }

        public void SaveCheckpointTime(Vector3 checkpoint) { savedTime = time; }

        public void RestoreCheckpointTime()
        {
            if (PrizeHandler.ActiveKind == PrizeKind.CheckpointTime)
                time = savedTime;
        }

        /// The time is rounded here, once, to the hundredths the timer shows:
        /// the final time, the results, the ghost and the stored best all
        /// hear this one value.
        public void AnnounceTime()
        {
            time = Helpers.RoundToHundredths(time);
            if (textMesh != null)
                textMesh.text = TimeText.Live(time);
            timeSignal.Send(time);
        }
    }
}
