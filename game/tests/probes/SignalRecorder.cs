using System.Collections.Generic;
using Signals;
using VeltoEngine;

namespace GameProbes
{
    /// A listener of the signal-bus probe: each handler logs what it heard,
    /// so the checker reads the order of deliveries from the log.
    public class SignalRecorder : MonoBehaviour
    {
        /// Set by the probe for the handlers that touch a signal while it delivers.
        public Signal signal;
        public GameObject other;

        void Hear() { Heard("Hear", "-"); }

        void HearInt(int value) { Heard("HearInt", value.ToString()); }

        void HearList(List<int> values) { Heard("HearList", values.Count.ToString()); }

        void AppendOther()
        {
            Heard("AppendOther", "-");
            signal.AddListener(other, "Hear");
        }

        void RemoveSelf()
        {
            Heard("RemoveSelf", "-");
            signal.RemoveListener(gameObject, "RemoveSelf");
        }

        void Heard(string method, string argument)
        {
            Debug.Log("SignalBus heard " + gameObject.name + " " + method + " " + argument);
        }
    }
}
