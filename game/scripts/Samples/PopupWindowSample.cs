using System.Collections;
using VeltoEngine;

namespace Samples
{
    /// A window that wobbles its target and rises into place, a message box
    /// that slides through and a toggle that tilts.
    public class PopupWindowSample : PopAnimator
    {
        public Transform wobbleTarget;
        public Transform window;
        public Transform messageBox;
        public Vector3 windowRest = Vector3.zero;

        public void ShowMessageBox()
        {
            windowRest = window.position;
            SetShown(window, false);
            StartCoroutine(SlideThrough());
        }

        IEnumerator SlideThrough()
        {
            Vector3 place = messageBox.position, up = messageBox.up;
            SetShown(messageBox, true);
            messageBox.position = place + up * 10f;
            yield return StartCoroutine(MoveTo(messageBox, place, 1f));
            yield return new WaitForSeconds(3f);
            yield return StartCoroutine(MoveTo(messageBox, place - up * 10f, 1f));
        }

        public void ShowWindow()
        {
            StartCoroutine(Wobble(wobbleTarget, Vector3.one, Vector3.one, 1f));
            StartCoroutine(RiseWindow());
        }

        IEnumerator RiseWindow()
        {
            yield return new WaitForSeconds(0.3f);
            SetShown(window, true);
            window.position = new Vector3(windowRest.x, -2.5f, windowRest.z);
            yield return StartCoroutine(MoveTo(window, windowRest, 0.15f));
        }

        public void HideWindow() { StartCoroutine(LowerWindow()); }

        IEnumerator LowerWindow()
        {
            yield return StartCoroutine(MoveTo(window, new Vector3(windowRest.x, -2.5f, windowRest.z), 0.15f));
            SetShown(window, false);
        }

        public void Tilt(Pix2dUIToggleButton toggle)
        {
            StartCoroutine(TiltTo(toggle.transform, toggle.IsOn ? -66f : 0f, 0.5f));
        }
    }
}
