using VeltoEngine;

namespace GameProbes
{
    /// Sprites for the probes: a collection of named 2 x 2 unit white
    /// squares, centred, and a sprite of it on a game object.
    static class ProbeSprites
    {
        public static Pix2dSpriteCollectionData Collection(params string[] names)
        {
            Texture2D white = new Texture2D(4, 4);
            Color[] texels = new Color[16];
            for (int i = 0; i < texels.Length; i++)
                texels[i] = Color.white;
            white.SetPixels(texels);
            white.Apply();
            Rect[] regions = new Rect[names.Length];
            Vector2[] anchors = new Vector2[names.Length];
            for (int i = 0; i < names.Length; i++)
            {
                regions[i] = new Rect(0, 0, 4, 4);
                anchors[i] = new Vector2(2f, 2f);
            }
            return Pix2dSpriteCollectionData.CreateFromTexture(white, Pix2dSpriteSizeSpec.FromPixelDensity(2f), names,
                                                               regions, anchors);
        }

        /// A sprite animator on the holder's sprite with one clip of the given
        /// sprites of the collection, in order, at fps.
        public static Pix2dSpriteAnimator Animator(GameObject holder, Pix2dSpriteCollectionData collection, string clipName,
                                                   int[] sprites, float fps, ClipPlayMode mode)
        {
            Pix2dSpriteAnimationLibrary library = holder.AddComponent<Pix2dSpriteAnimationLibrary>();
            Pix2dSpriteAnimationClip clip = new Pix2dSpriteAnimationClip();
            clip.name = clipName;
            clip.framesPerSecond = fps;
            clip.playMode = mode;
            foreach (int sprite in sprites)
                clip.frames.Add(new Pix2dSpriteAnimationFrame { collection = collection, spriteId = sprite });
            library.clips.Add(clip);
            return Pix2dSpriteAnimator.AddAnimatorComponent(holder, library, 0);
        }

        const string FlatShader =
            "Shader \"Hidden/FlatLook\" { Properties { _MainTex (\"Texture\", 2D) = \"white\" {} } " +
            "SubShader { Pass { Lighting Off ZWrite Off Cull Off " +
            "BindChannels { Bind \"Vertex\", vertex Bind \"Color\", color Bind \"TexCoord\", texcoord } " +
            "SetTexture [_MainTex] { combine texture * primary } } } }";

        /// A collection of 1 x 1 unit sprites, centred, each of one flat
        /// colour (a 2 x 2 texel cell with a border of its colour, point
        /// filtered), drawn by a textured shader of the probes' own: the
        /// fixtures ship no sprite shader.
        public static Pix2dSpriteCollectionData Flat(string[] names, Color[] colours)
        {
            int width = 4 * names.Length;
            Texture2D texture = new Texture2D(width, 4);
            Color[] texels = new Color[width * 4];
            for (int y = 0; y < 4; y++)
                for (int x = 0; x < width; x++)
                    texels[y * width + x] = colours[x / 4];
            texture.SetPixels(texels);
            texture.filterMode = FilterMode.Point;
            texture.Apply();
            Rect[] regions = new Rect[names.Length];
            Vector2[] anchors = new Vector2[names.Length];
            for (int i = 0; i < names.Length; i++)
            {
                regions[i] = new Rect(4 * i + 1, 1, 2, 2);
                anchors[i] = new Vector2(1f, 1f);
            }
            Pix2dSpriteCollectionData collection = Pix2dSpriteCollectionData.CreateFromTexture(texture,
                Pix2dSpriteSizeSpec.FromPixelDensity(2f), names, regions, anchors);
            Material material = new Material(FlatShader);
            material.mainTexture = texture;
            collection.material = material;
            collection.materials = new[] { material };
            foreach (Pix2dSpriteDefinition definition in collection.spriteDefinitions)
                definition.material = material;
            return collection;
        }

        /// A skeleton data asset holding a rig made in code: its pictures'
        /// collection and a text resource stand in for the document, whose
        /// reader is not used.
        public static SkeletonDataAsset RigAsset(Pix2dSpriteCollectionData pictures, string textResource, Sinew.SkeletonData data)
        {
            SkeletonDataAsset asset = ScriptableObject.CreateInstance<SkeletonDataAsset>();
            asset.spriteCollection = pictures;
            asset.jsonAsset = Resources.Load(textResource) as TextAsset;
            const System.Reflection.BindingFlags Own = System.Reflection.BindingFlags.Instance |
                                                       System.Reflection.BindingFlags.NonPublic;
            typeof(SkeletonDataAsset).GetField("skeletonData", Own).SetValue(asset, data);
            typeof(SkeletonDataAsset).GetField("stateData", Own).SetValue(asset, new Sinew.AnimationStateData(data));
            return asset;
        }

        public static Pix2dSprite Sprite(GameObject holder, Pix2dSpriteCollectionData collection, string name)
        {
            holder.AddComponent<MeshFilter>();
            holder.AddComponent<MeshRenderer>();
            return Pix2dSprite.AddComponent(holder, collection, name);
        }
    
        /// An animator on the object's sprite with one play-once clip per
        /// name, each of the given frames at 30 a second, all of sprite 0.
        public static Pix2dSpriteAnimator Animator(GameObject go, Pix2dSpriteCollectionData collection, int frames,
                                                   params string[] clipNames)
        {
            if (go.GetComponent<Pix2dBaseSprite>() == null)
                Pix2dSprite.AddComponent(go, collection, 0);
            Pix2dSpriteAnimationLibrary library = go.AddComponent<Pix2dSpriteAnimationLibrary>();
            foreach (string clipName in clipNames)
            {
                Pix2dSpriteAnimationClip clip = new Pix2dSpriteAnimationClip();
                clip.name = clipName;
                clip.framesPerSecond = 30f;
                clip.playMode = ClipPlayMode.Once;
                for (int i = 0; i < frames; i++)
                    clip.frames.Add(new Pix2dSpriteAnimationFrame { collection = collection, spriteId = 0 });
                library.clips.Add(clip);
            }
            return Pix2dSpriteAnimator.AddAnimatorComponent(go, library, 0);
        }
    }
}
