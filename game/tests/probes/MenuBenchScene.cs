using System.Collections.Generic;
using System.IO;
using VeltoEngine;
using MainMenuScreen = Menus.MainMenuScreen;

namespace GameProbes
{
    /// The menu benchmark's scene: the main menu of plain objects (no
    /// player yet) at the places of the MenuLayout resource, with its sound
    /// manager and a camera over it, and 30 skeletal figures (Figure0 to
    /// Figure29) in a grid over the pieces: the skeletal runtime's test
    /// rider (the MenuRider resource, its pictures named by MenuRiderImages,
    /// each a flat-colour square) in its red skin, running.
    public class MenuBenchScene : MonoBehaviour
    {
        public const int Figures = 30;
        const float FigureScale = 0.8f;

        static Sinew.SkeletonData Rider(Pix2dSpriteCollectionData pictures)
        {
            TextAsset text = Resources.Load("MenuRider") as TextAsset;
            Sinew.SkeletonJson json = new Sinew.SkeletonJson(new SpriteAttachmentLoader(pictures));
            return json.ReadSkeletonData(new StringReader(text.text));
        }

        /// A data asset holding the rider, read here over flat-colour pictures.
        static SkeletonDataAsset RiderAsset()
        {
            string[] names = ((TextAsset)Resources.Load("MenuRiderImages")).text.Split('\n');
            List<string> pictures = new List<string>();
            foreach (string name in names)
                if (name.Length > 0)
                    pictures.Add(name);
            Color[] colours = new Color[pictures.Count];
            for (int i = 0; i < colours.Length; i++)
                colours[i] = new Color((i % 3) / 2f, (i % 5) / 4f, (i % 7) / 6f, 1f);
            Pix2dSpriteCollectionData collection = ProbeSprites.Flat(pictures.ToArray(), colours);
            Sinew.SkeletonData data = Rider(collection);
            return ProbeSprites.RigAsset(collection, "MenuRider", data);
        }

        void Start()
        {
            Application.targetFrameRate = 60;
            ProbeSound.Make();
            new Worlds.MedalRules();
            Services.PlayerRoster.LoadRoster();
            GameObject eye = new GameObject("Eye");
            Camera view = eye.AddComponent<Camera>();
            view.orthographic = true;
            view.orthographicSize = 1000f;
            view.clearFlags = CameraClearFlags.SolidColor;
            view.backgroundColor = Color.black;
            eye.transform.position = new Vector3(175f, 0f, -10f);
            MenuFixture fixture = new MenuFixture(((TextAsset)Resources.Load("MenuLayout")).text.Trim().Split('\n'));
            GameObject root = new GameObject("MainMenu");
            root.SetActive(false);
            MainMenuScreen menu = fixture.Menu(root);
            root.SetActive(true);
            SkeletonDataAsset rider = RiderAsset();
            for (int i = 0; i < Figures; i++)
            {
                GameObject figure = new GameObject("Figure" + i);
                figure.transform.position = new Vector3(-300f + 160f * (i % 6), -600f + 260f * (i / 6), 1f);
                figure.transform.localScale = new Vector3(FigureScale, FigureScale, 1f);
                figure.AddComponent<MeshFilter>();
                figure.AddComponent<MeshRenderer>();
                SkeletonAnimation rig = figure.AddComponent<SkeletonAnimation>();
                rig.dataAsset = rider;
                rig.startSkinName = "red";
                rig.Initialize();
                rig.loop = true;
                rig.AnimationName = "run";
                // Each a little further into the run, so that no two poses match.
                rig.Update(0.05f * i);
            }
            Debug.Log("MenuBenchScene ready: " + Figures + " figures, menu " + menu.name);
        }
    }
}
