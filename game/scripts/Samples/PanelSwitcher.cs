using System.Collections;
using VeltoEngine;

namespace Samples
{
    /// Two panels popped in and out by two buttons; on the second panel a
    /// progress bar fills in 2 s and then follows a second control's value.
    public class PanelSwitcher : PopAnimator
    {
        public Pix2dUIItem forwardButton;
        public GameObject firstPanel;
        public Pix2dUIItem backButton;
        public GameObject secondPanel;
        public Pix2dUIProgressBar progressBar;
        public Pix2dUIScrollbar followedControl;
        public GameObject currentPanel;
        public float elapsed;
        public float velocity;

        void OnEnable()
        {
            if (forwardButton != null)
                forwardButton.OnClick += Forward;
            if (backButton != null)
                backButton.OnClick += Back;
        }

        void OnDisable()
        {
            if (forwardButton != null)
                forwardButton.OnClick -= Forward;
            if (backButton != null)
                backButton.OnClick -= Back;
        }

        void Start()
        {
            firstPanel.SetActive(true);
            secondPanel.SetActive(false);
            currentPanel = firstPanel;
        }

        public void Forward()
        {
            elapsed = 0f;
            if (currentPanel != secondPanel)
            {
                progressBar.Value = 0f;
                currentPanel = secondPanel;
                StartCoroutine(Progress());
            }
            PopOut(firstPanel.transform);
            PopIn(secondPanel.transform);
        }

        public void Back()
        {
            elapsed = 0f;
            PopOut(secondPanel.transform);
            PopIn(firstPanel.transform);
            currentPanel = firstPanel;
        }

        IEnumerator Progress()
        {
            while (currentPanel == secondPanel)
            {
                if (progressBar.Value < 1f)
                    progressBar.Value = elapsed / 2f;
                else
                {
                    float target = followedControl != null ? followedControl.Value : progressBar.Value;
                    progressBar.Value = Mathf.SmoothDamp(progressBar.Value, target, ref velocity, 0.5f,
                                                         float.PositiveInfinity, Pix2dUITime.deltaTime);
                }
                elapsed += Pix2dUITime.deltaTime;
                yield return null;
            }
        }
    }
}
