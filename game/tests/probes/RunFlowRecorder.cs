using VeltoEngine;

namespace GameProbes
{
    /// Logs each of the game controller's events with the frame it came in.
    public class RunFlowRecorder : MonoBehaviour
    {
        public static string LastHeard = "";

        void Note(string name)
        {
            LastHeard = name;
            Debug.Log("RunFlow heard " + name + " frame=" + Time.frameCount);
        }

        void OnRunRestart() { Note("RunRestart"); }
        void OnPlayerDied(Enums.Death kind) { Note("PlayerDied:" + (int)kind); }
        void OnRunReset() { Note("RunReset"); }
        void OnRunResumed() { Note("RunResumed"); }
        void OnFocusChanged(GameObject focus) { Note("FocusChanged:" + focus.name); }
        void OnPlayerAtRest() { Note("PlayerAtRest"); }
        void OnRunStarted() { Note("RunStarted"); }
        void OnRunFinished() { Note("RunFinished"); }
        void OnMineExploded(GameObject mine) { Note("Exploded:" + mine.name); }
    }
}
