using Rider;
using VeltoEngine;

namespace GameProbes
{
    /// Logs the rider's relayed events, one line each, with the fixed step
    /// they came in ("Rider EVENT step=N VALUE").
    public class RiderRecorder : MonoBehaviour
    {
        public static int Step;

        static void Note(string text)
        {
            Debug.Log("Rider " + text + " step=" + Step);
        }

        static string Bits(float value)
        {
            return ProbeFiles.FloatBits(value);
        }

        void OnGrounded(bool grounded) { Note("grounded " + grounded); }
        void OnLanded(float speed) { Note("landed " + Bits(speed)); }
        void OnAirTime(float seconds) { Note("airtime " + Bits(seconds)); }
        void OnBoost(bool on) { Note("boost " + on); }

        void OnVelocity(Vector2 velocity)
        {
            Note("velocity " + Bits(velocity.x) + " " + Bits(velocity.y) + " grounded=" +
                 GetComponent<RiderProbe>().Grounded + " running=" + Game.GameController.IsRunning + " finished=" +
                 Game.GameController.IsFinished);
        }

        void OnStats(VornController.Stats stats)
        {
            Note("stats crashes=" + stats.crashes + " boosts=" + stats.boosts + " flips=" + stats.flips + " jumps=" +
                 stats.jumps + " air=" + Bits(stats.longestAirTime));
        }

        void OnTime(float seconds) { Note("time " + Bits(seconds)); }
        void OnItem(Enums.ItemKind kind) { Note("item " + (int)kind); }
        void OnCheckpoint(Vector3 at) { Note("checkpoint " + Bits(at.x) + " " + Bits(at.y)); }
        void OnReached() { Note("reached"); }
    }
}
