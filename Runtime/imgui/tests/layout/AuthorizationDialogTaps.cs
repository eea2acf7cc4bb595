using System;
using VeltoEngine;

namespace GUILayoutCheck
{
    /// Only when VELTO_GUI_AUTHORIZATION is set: the other behaviours are
    /// switched off, and this one asks for the modes of Requests in turn, each
    /// once the one before has ended; the scenario has taken both modes back
    /// before the first and answers through the dialog's buttons. Logs the
    /// screen size, each request, each request's end with the modes then
    /// granted, and every frame in which this behaviour's own OnGUI ran.
    public class AuthorizationDialogTaps : MonoBehaviour
    {
        // The check holds the same numbers.
        public const int FirstRequestFrame = 6;
        static readonly int[] Requests = { 3, 2, 1, 3 };

        bool m_On;
        int m_Next;
        int m_LastGUIFrame = -1;
        AsyncOperation m_Pending;
        int m_PendingMode;

        void Start()
        {
            m_On = Environment.GetEnvironmentVariable("VELTO_GUI_AUTHORIZATION") != null;
            if (!m_On)
                return;
            foreach (MonoBehaviour behaviour in GetComponents<MonoBehaviour>())
            {
                if (behaviour != this)
                    behaviour.enabled = false;
            }
            Debug.Log("AuthorizationTaps: screen " + Screen.width + " " + Screen.height);
        }

        static int Granted()
        {
            return (Application.HasUserAuthorization(UserAuthorization.WebCam) ? 1 : 0) |
                   (Application.HasUserAuthorization(UserAuthorization.Microphone) ? 2 : 0);
        }

        void Update()
        {
            if (!m_On || Time.frameCount < FirstRequestFrame)
                return;
            if (m_Pending != null)
            {
                if (!m_Pending.isDone)
                    return;
                Debug.Log("AuthorizationTaps: frame " + Time.frameCount + " ended " + m_PendingMode + " granted " +
                          Granted());
                m_Pending = null;
            }
            if (m_Next == Requests.Length)
                return;
            m_PendingMode = Requests[m_Next++];
            m_Pending = Application.RequestUserAuthorization((UserAuthorization)m_PendingMode);
            Debug.Log("AuthorizationTaps: frame " + Time.frameCount + " asked " + m_PendingMode + " granted " +
                      Granted() + " done " + m_Pending.isDone);
        }

        void OnGUI()
        {
            if (!m_On || Time.frameCount == m_LastGUIFrame)
                return;
            m_LastGUIFrame = Time.frameCount;
            Debug.Log("AuthorizationTaps: frame " + Time.frameCount + " own GUI");
        }
    }
}
