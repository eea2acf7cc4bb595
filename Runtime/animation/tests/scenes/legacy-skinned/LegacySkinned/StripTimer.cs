using System.Globalization;
using VeltoEngine;

namespace LegacySkinned
{
    /// Plays the strip's bend at a fixed 1/30 s a frame and prints, after
    /// each frame's animation update, the time the bend was sampled at
    /// ("bend FRAME TIME"), so the oracle can pose the bones itself.
    public class StripTimer : MonoBehaviour
    {
        Animation m_Animation;

        void Start()
        {
            Time.captureFramerate = 30;
            m_Animation = GetComponent<Animation>();
            m_Animation.Play("Bend");
        }

        void LateUpdate()
        {
            AnimationState state = m_Animation["Bend"];
            Debug.Log("bend " + Time.frameCount + " " + state.time.ToString("R", CultureInfo.InvariantCulture));
        }
    }
}
