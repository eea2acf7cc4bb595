using System.Collections;
using VeltoEngine;

namespace Samples
{
    /// Steps a layout through six sizes, the last the full screen; a tap
    /// while a step runs is ignored.
    public class LayoutCycler : PopAnimator
    {
        public Pix2dUILayout layout;
        public Vector3[] minimumCorners = new Vector3[6];
        public Vector3[] maximumCorners = new Vector3[6];
        public int stepIndex;
        public bool ready = true;

        void Start()
        {
            minimumCorners[0] = layout.GetMinBounds();
            maximumCorners[0] = layout.GetMaxBounds();
            minimumCorners[1] = new Vector3(-0.8f, -0.7f, 0f);
            maximumCorners[1] = new Vector3(0.8f, 0.7f, 0f);
            minimumCorners[2] = new Vector3(-0.9f, -0.9f, 0f);
            maximumCorners[2] = new Vector3(0.9f, 0.9f, 0f);
            minimumCorners[3] = new Vector3(-1f, -0.9f, 0f);
            maximumCorners[3] = new Vector3(0.6f, 0.7f, 0f);
            minimumCorners[4] = new Vector3(-1f, -1f, 0f);
            maximumCorners[4] = new Vector3(1f, 1f, 0f);
            TakeScreenExtents();
        }

        /// The last keyframe from the toolkit camera's visible area.
        public void TakeScreenExtents()
        {
            Pix2dCamera camera = Pix2dCamera.Instance;
            if (camera == null)
                return;
            Rect extents = camera.ScreenExtents;
            minimumCorners[5] = new Vector3(extents.x, extents.y, 0f);
            maximumCorners[5] = new Vector3(extents.x + extents.width, extents.y + extents.height, 0f);
        }

        public void Next()
        {
            if (ready)
                StartCoroutine(Step());
        }

        IEnumerator Step()
        {
            ready = false;
            stepIndex = (stepIndex + 1) % 6;
            yield return StartCoroutine(TweenLayout(layout, minimumCorners[stepIndex], maximumCorners[stepIndex], 0.15f));
            ready = true;
        }
    }
}
