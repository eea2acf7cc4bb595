using System;
using VeltoEngine;

namespace BehaviourTests
{
    /// Methods called by name, with and without an argument.
    public class Callee : MonoBehaviour
    {
        public void Ping() { Trace.Add("Ping"); }
        public void Pong() { Trace.Add("Pong"); }
        public void TakesFloat(float value) { Trace.Add("Float" + value.ToString("0.##")); }
        public void TakesDouble(double value) { Trace.Add("Double" + value.ToString("0.##")); }
        public void TakesInt(int value) { Trace.Add("Int" + value); }
        public void TakesString(string value) { Trace.Add("String" + value); }
        public void TakesTwo(int a, int b) { Trace.Add("Two"); }

        /// Schedules through the script API; the exception's class name, or "" when none.
        public string Schedule(string name, float time, float repeatRate)
        {
            try
            {
                if (repeatRate == 0f)
                    Invoke(name, time);
                else
                    InvokeRepeating(name, time, repeatRate);
            }
            catch (Exception e)
            {
                return e.GetType().Name;
            }
            return "";
        }

        public void Cancel(string name)
        {
            if (name == null)
                CancelInvoke();
            else
                CancelInvoke(name);
        }

        public bool Pending(string name)
        {
            return name == null ? IsInvoking() : IsInvoking(name);
        }
    }
}
