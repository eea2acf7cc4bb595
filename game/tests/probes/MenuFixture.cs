using System.Collections.Generic;
using System.Globalization;
using Screens;
using VeltoEngine;
using MainMenuScreen = Menus.MainMenuScreen;

namespace GameProbes
{
    /// A main menu of plain objects at the places of layout lines ("name x
    /// y"), each piece shown by a square of its own flat colour on a child,
    /// the sprites of the intro and of the overlay in one plain look: what
    /// the menu screens probe and the menu benchmark build.
    class MenuFixture
    {
        public readonly Dictionary<string, Vector3> Layout = new Dictionary<string, Vector3>();
        public readonly Pix2dSpriteCollectionData Looks;
        readonly Pix2dSpriteCollectionData m_PieceLooks;
        public Sinew.SkeletonData FigureData;

        public MenuFixture(string[] layout)
        {
            foreach (string line in layout)
            {
                string[] f = line.Split(' ');
                Layout[f[0]] = new Vector3(float.Parse(f[1], CultureInfo.InvariantCulture),
                                           float.Parse(f[2], CultureInfo.InvariantCulture), 0f);
            }
            Looks = Pix2dSpriteCollectionData.CreateFromTexture(new Texture2D(4, 4), Pix2dSpriteSizeSpec.FromPixelDensity(1f),
                new[] { "frame" }, new[] { new Rect(0, 0, 4, 4) }, new[] { new Vector2(2f, 2f) });
            m_PieceLooks = ProbeSprites.Flat(Looked, LookColours);
        }

        public static GameObject Shown(string name, Transform parent)
        {
            GameObject go = new GameObject(name);
            go.transform.parent = parent;
            go.AddComponent<MeshFilter>();
            go.AddComponent<MeshRenderer>();
            return go;
        }

        public Pix2dSprite Sprite(string name, Transform parent)
        {
            return Pix2dSprite.AddComponent(Shown(name, parent), Looks, "frame");
        }

        Pix2dSpriteAnimator Animated(string name, Transform parent, int frames)
        {
            return ProbeSprites.Animator(Sprite(name, parent).gameObject, Looks, frames, name);
        }

        // The pieces' flat colours (the checker's PIECE_COLOURS), each drawn
        // by a 40-unit square on a child of the piece.
        static readonly string[] Looked =
            { "button1", "button2", "block3", "button3", "playerBlock", "button4", "button5", "playerExtra", "character" };
        static readonly Color[] LookColours =
        {
            new Color(1f, 0f, 0f, 1f), new Color(0f, 1f, 0f, 1f), new Color(0f, 0f, 1f, 1f), new Color(1f, 1f, 0f, 1f),
            new Color(0f, 1f, 1f, 1f), new Color(1f, 0.5f, 0f, 1f), new Color(0.5f, 0f, 1f, 1f), new Color(0f, 0.5f, 1f, 1f),
            new Color(0.5f, 1f, 0f, 1f),
        };
        public const float LookSize = 40f;

        GameObject Piece(string name, Transform parent)
        {
            GameObject go = Shown(name, parent);
            go.transform.position = Layout[name];
            if (System.Array.IndexOf(Looked, name) >= 0)
            {
                Pix2dSprite look = ProbeSprites.Sprite(new GameObject("Look"), m_PieceLooks, name);
                look.transform.parent = go.transform;
                look.transform.localPosition = Vector3.zero;
                look.transform.localScale = new Vector3(LookSize, LookSize, 1f);
            }
            return go;
        }

        MenuButton Button(string name, Transform parent) { return Piece(name, parent).AddComponent<MenuButton>(); }

        /// A main menu of plain objects at the layout's places, not yet started.
        public MainMenuScreen Menu(GameObject root)
        {
            Transform t = root.transform;
            MainMenuScreen menu = root.AddComponent<MainMenuScreen>();
            menu.button1 = Button("button1", t);
            menu.button2 = Button("button2", t);
            menu.block3 = Piece("block3", t);
            menu.button3 = Button("button3", t);
            menu.playerBlock = Piece("playerBlock", t);
            menu.completionLabel = Shown("completion", menu.playerBlock.transform).AddComponent<Pix2dTextMesh>();
            menu.button4 = Button("button4", t);
            menu.button5 = Button("button5", t);
            menu.playerExtra = Piece("playerExtra", t);
            menu.anchorA = Piece("anchorA", t).transform;
            menu.anchorB = Piece("anchorB", t).transform;
            GameObject figure = Piece("character", t);
            Sinew.SkeletonData data = new Sinew.SkeletonData();
            FigureData = data;
            data.bones.Add(new Sinew.BoneData("root", null));
            foreach (string clip in new[] { "menu-enter", "menu-idle" })
                data.animations.Add(new Sinew.Animation(clip, new List<Sinew.Timeline>(), 0.25f));
            SkeletonAnimation rig = figure.AddComponent<SkeletonAnimation>();
            rig.skeleton = new Sinew.Skeleton(data);
            rig.state = new Sinew.AnimationState(new Sinew.AnimationStateData(data));
            menu.character = figure.AddComponent<SkeletonAnimationHelper>();
            menu.introAnimator = Animated("intro", t, 12);
            menu.animatorA = Animated("animA", t, 4);
            menu.animatorB = Animated("animB", t, 4);
            menu.animatorC = Animated("animC", t, 4);
            menu.animatorD = Animated("animD", t, 4);
            menu.overlay = Sprite("overlay", t);
            menu.panel1 = Shown("panel1", t);
            menu.panel2 = Shown("panel2", t);
            menu.panel3 = Shown("panel3", t);
            foreach (GameObject panel in new[] { menu.panel1, menu.panel2, menu.panel3 })
                panel.SetActive(false);
            return menu;
        }
    }
}
