using Hud;
using Util;
using VeltoEngine;

namespace Screens
{
    /// Shows the run's time as soon as the timer announces it.
    public class ResultTimeLabel : MonoBehaviour
    {
        public Pix2dTextMesh label;

        void Start()
        {
            label = GetComponent<Pix2dTextMesh>();
            Timer.timeSignal.AddListener(gameObject, nameof(ShowTime));
        }

        public void ShowTime(float seconds) { label.text = Helpers.TimeToText(seconds); }
    }
}
