using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Threading;
using Catalogue;
using Enums;
using Game;
using Hazards;
using Hud;
using Levels;
using Profile;
using Rider;
using Scenes;
using Screens;
using Services;
using VeltoEngine;

namespace GameProbes
{
    /// Scripted events through the achievement and analytics services on
    /// one services object, signed in to the Game Center stand-in, under a
    /// German culture so that any culture-bound text would show. With
    /// achieve-mode.txt saying "auth-fail" it only signs in (the scenario
    /// refuses it) and sends events. Logs "Achieve ..." lines.
    public class AchievementsProbe : MonoBehaviour
    {
        void Note(string text) { Debug.Log("Achieve " + text + " frame=" + Time.frameCount); }

        IEnumerator Wait(int frames)
        {
            for (int i = 0; i < frames; i++)
                yield return null;
        }

        int m_FlipAnswers;

        void OnAchievementAnswered(string identifier, string error)
        {
            if (identifier == AchievementService.Identifier(Achievement.FirstFlip))
                ++m_FlipAnswers;
        }

        /// Until Game Center answered the flip's submission this many times
        /// (a refused sign-in submits nothing), for up to 4 s: its answers
        /// come from the stand-in's own thread, which a loaded machine can
        /// hold back for far more than the virtual clock's quick frames. The
        /// frames stay few enough for the scenario's dismisses at 800 and 880.
        IEnumerator FlipAnswers(int count)
        {
            for (int i = 0; i < 200 && KTGameCenter.Instance.IsAuthenticated() && m_FlipAnswers < count; i++)
            {
                Thread.Sleep(20);
                yield return null;
            }
        }

        static string Flags()
        {
            List<string> set = new List<string>();
            foreach (Achievement a in System.Enum.GetValues(typeof(Achievement)))
                if (AchievementService.HasAchievementFlag(a))
                    set.Add(((int)a).ToString(CultureInfo.InvariantCulture));
            return string.Join(",", set.ToArray());
        }

        static MenuButton Button(Transform parent, string name)
        {
            GameObject go = new GameObject(name);
            go.transform.parent = parent;
            return go.AddComponent<MenuButton>();
        }

        /// The links panel's two pages and its close, then the Game Center
        /// button's label and its achievements view, which the scenario
        /// dismisses (see the checker).
        IEnumerator Menus()
        {
            GameObject panel = new GameObject("Links");
            Menus.LinksPanel links = panel.AddComponent<Menus.LinksPanel>();
            links.closeButton = Button(panel.transform, "Close");
            links.firstLinkButton = Button(panel.transform, "First");
            links.secondLinkButton = Button(panel.transform, "Second");
            GameObject gc = new GameObject("GameCenterButton");
            gc.AddComponent<MenuButton>();
            Menus.GameCenterButton gameCenter = gc.AddComponent<Menus.GameCenterButton>();
            gameCenter.label = gc.AddComponent<Pix2dTextMesh>();
            gameCenter.label.text = "scene text";
            yield return null;
            yield return null;
            Note("label " + gameCenter.label.text);
            links.firstLinkButton.Clicked.Send();
            links.secondLinkButton.Clicked.Send();
            links.closeButton.Clicked.Send();
            Note("links-active " + panel.activeSelf);
            Note("show-achievements");
            gameCenter.button.Clicked.Send();
            yield return StartCoroutine(Wait(30));
        }

        IEnumerator Start()
        {
            Application.targetFrameRate = 60;
            string modePath = ProbeFiles.PathOf("achieve-mode.txt");
            bool authFails = File.Exists(modePath) && File.ReadAllText(modePath).Trim() == "auth-fail";
            Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
            new StateModel(new PlayerObj(1, "Achieve", "Probe", 1, new List<VornSkinItem>(), new List<VornSkinItem>(),
                                         Color.white, Color.white, Color.white, Color.white));
            LevelOrder.CurrentMountain = 23;
            BodyMotion.BodyPosition = new Vector3(7.1f, -2.6f, 0f);
            GameObject holder = new GameObject("Controller");
            holder.SetActive(false);
            GameController.Instance = holder.AddComponent<GameController>();
            yield return StartCoroutine(Wait(40));
            KTGameCenter binding = KTGameCenter.Instance;
            Note("binding " + (binding != null));
            binding.AuthenticateLocalUser();
            for (int i = 0; i < 300 && !binding.IsAuthenticated(); i++)
                yield return null;
            Note("authenticated " + binding.IsAuthenticated() + " name=" + AchievementService.PlayerName);
            yield return StartCoroutine(Wait(90));
            Note("alias name=" + AchievementService.PlayerName);

            // The scenario fails the first achievement submission: 14 stays unflagged until its rule holds again.
            binding.AchievementSubmittedEvent += OnAchievementAnswered;
            VornController.FlipCompleted.Send(1);
            yield return StartCoroutine(Wait(30));
            yield return StartCoroutine(FlipAnswers(1));
            Note("first-flip flagged=" + AchievementService.HasAchievementFlag(Achievement.FirstFlip));
            VornController.FlipCompleted.Send(2);
            yield return StartCoroutine(Wait(30));
            VornController.FlipCompleted.Send(1);
            yield return StartCoroutine(Wait(30));
            yield return StartCoroutine(FlipAnswers(2));
            Note("second-flip flagged=" + AchievementService.HasAchievementFlag(Achievement.FirstFlip));
            binding.AchievementSubmittedEvent -= OnAchievementAnswered;

            for (int i = 0; i < 21; i++)
                StateModel.IncrementCounter((int)Death.Fallen);
            GameController.PlayerDied.Send(Death.Fallen);
            for (int i = 0; i < 20; i++)
                StateModel.IncrementCounter((int)Death.Crushed);
            GameController.PlayerDied.Send(Death.Crushed);
            foreach (int place in new[] { 1, -2, 3, 4, 5, 0, int.MinValue })
                LeaderboardService.PlaceSignal.Send(place);
            SkinShop.shopChanged.Send(new List<VornSkinItem> { VornSkinItem.Item124, VornSkinItem.Item188 });
            CoinCounter.StatsSignal.Send(new CoinCounter.Stats(7, 7));
            CoinCounter.StatsSignal.Send(new CoinCounter.Stats(7, 6));
            VornController.AirTime.Send(4f);
            VornController.Stats stats = new VornController.Stats();
            stats.boosts = 1;
            VornController.StatsReported.Send(stats);
            SkinShop.cartTotalChanged.Send(2000);

            SceneLoader.LastLevel = Names.Levels.Start;
            SceneLoader.LevelLoaded.Send(Names.Levels.Play);
            SceneLoader.LastLevel = Names.Levels.Play;
            SceneLoader.LevelLoaded.Send(Names.Levels.Play);
            SceneLoader.LevelLoaded.Send(Names.Levels.Start);
            RunResults.MedalImproved.Send(Medal.Silver);
            Mine.hitSignal.Send();
            GameController.RunFinished.Send();
            SkinShop.productBought.Send(new Product(VornSkinItemClass.Class03, VornSkinItem.Item150, "key_x", 150));
            CatalogueItems.AddProduct(new Product(VornSkinItemClass.Class05, VornSkinItem.Item151, "key_y", 75));
            SkinShop.newlyEquipped.Send(VornSkinItem.Item151);
            SkinShop.newlyEquipped.Send(VornSkinItem.Item104);
            yield return StartCoroutine(Wait(90));
            Note("flags " + Flags());
            PlayerPrefs.Save();
            if (!authFails)
                yield return StartCoroutine(Menus());
            Note("done");
        }
    }
}
