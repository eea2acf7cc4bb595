using Signals;
using VeltoEngine;

namespace Screens
{
    /// The leaderboard's three tabs: exactly one lit, each choice sent on
    /// a signal of its own, and whether tab C was the last of A and C
    /// chosen. Lighting a tab here changes only its look.
    public class LeaderboardTabs : MonoBehaviour
    {
        public static readonly Color DisabledTint = new Color(0.45f, 0.45f, 0.45f, 1f);

        public SelectButton tabA;
        public SelectButton tabB;
        public SelectButton tabC;
        public readonly Signal tabAChosen = new Signal();
        public readonly Signal tabCChosen = new Signal();
        public readonly Signal tabBChosen = new Signal();
        public bool tabCActive;
        /// The screen opens on tab A's choice (the online list) when set.
        public bool openOnTabA;

        void Start()
        {
            tabA.SetKeepSelection(true);
            tabB.SetKeepSelection(true);
            tabA.Selected.AddListener(gameObject, nameof(OnTabA));
            tabB.Selected.AddListener(gameObject, nameof(OnTabB));
            tabC.Selected.AddListener(gameObject, nameof(OnTabC));
            if (openOnTabA)
                tabA.Select();
        }

        static void SetOn(SelectButton tab)
        {
            tab.selected = true;
            Light(tab);
        }

        static void Light(SelectButton tab)
        {
            ButtonLook.Show(tab.onMarker, true);
            ButtonLook.Show(tab.offSprite, false);
        }

        static void SetOff(SelectButton tab) { tab.Deselect(); }

        public void OnTabA()
        {
            tabCActive = false;
            tabAChosen.Send();
            SetOff(tabC);
            SetOff(tabB);
        }

        public void OnTabC()
        {
            tabCActive = true;
            tabCChosen.Send();
            SetOff(tabB);
            SetOff(tabA);
        }

        public void OnTabB()
        {
            tabBChosen.Send();
            SetOff(tabC);
            SetOff(tabA);
        }

        public void LightTabA()
        {
            Debug.Log(Literals.TabALit);
            SetOn(tabA);
        }

        /// After a services failure: the local list's tab lit, the online tab
        /// off for good. The lit tab still takes its press (a selected one
        /// would not), which shows the local list.
        public void Reset()
        {
            Light(tabC);
            tabA.SetInteractable(false);
            if (tabA.offSprite != null)
                tabA.offSprite.color = DisabledTint;
        }

        public bool IsTabCActive() { return tabCActive; }
    }
}
