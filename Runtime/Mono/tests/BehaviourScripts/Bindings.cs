using System;
using System.Collections;
using VeltoEngine;

namespace BehaviourTests
{
    /// The script API of Debug, Display, Behaviour and MonoBehaviour as scripts use it.
    public class ApiUser : MonoBehaviour
    {
        /// Runs one call; the exception's class name and message, or "".
        public static string Try(Action action)
        {
            try
            {
                action();
            }
            catch (Exception e)
            {
                return e.GetType().Name + ":" + e.Message;
            }
            return "";
        }

        public static string LogEach(VeltoEngine.Object context)
        {
            Debug.Log("message", context);
            Debug.LogWarning("warning", context);
            Debug.LogError("error", context);
            Debug.Log("plain");
            Debug.LogError("error2", context);
            return "";
        }

        public static string LogNulls()
        {
            Debug.Log(null);
            Debug.LogError(null);
            MonoBehaviour.print(null);
            return Try(() => Debug.LogWarning(null));
        }

        public static bool ConsoleVisibleAfterSet()
        {
            Debug.developerConsoleVisible = true;
            Debug.ClearDeveloperConsole();
            Debug.DrawRay(Vector3.zero, Vector3.one);
            Debug.Break();
            return Debug.developerConsoleVisible;
        }

        public static void LogException(VeltoEngine.Object context)
        {
            Debug.LogException(new InvalidOperationException("logged on purpose"), context);
        }

        static Display s_FirstMain;

        /// The display list as scripts see it: count, main display's sizes, and
        /// whether the main display is still the one seen first.
        public static string Displays()
        {
            if (s_FirstMain == null)
                s_FirstMain = Display.main;
            Display main = Display.main;
            return Display.displays.Length + ":" + main.systemWidth + "x" + main.systemHeight + ":" +
                   main.renderingWidth + "x" + main.renderingHeight + ":" + (main == s_FirstMain ? "first" : "new") +
                   ":" + s_FirstMain.systemWidth;
        }

        public static string CallsOn(MonoBehaviour target)
        {
            return Try(() => target.StartCoroutine((IEnumerator)null)) + "|" +
                   Try(() => target.StartCoroutine((string)null)) + "|" + Try(() => target.StopCoroutine((IEnumerator)null)) +
                   "|" + Try(() => target.Invoke("Missing", 1f)) + "|" + Try(() => { bool e = target.enabled; });
        }

        public static void SetEnabled(Behaviour target, bool value)
        {
            target.enabled = value;
        }

        public static bool GetEnabled(Behaviour target)
        {
            return target.enabled;
        }

        public static bool GUILayoutRoundTrip(MonoBehaviour target)
        {
            target.useGUILayout = false;
            bool off = target.useGUILayout;
            target.useGUILayout = true;
            return !off && target.useGUILayout;
        }
    }
}
