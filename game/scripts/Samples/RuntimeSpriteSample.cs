using VeltoEngine;

namespace Samples
{
    /// Builds sprites from a texture at run time: the whole texture, one
    /// region, a collection of three regions, and a collection from a
    /// packed region text; at most one built sprite and collection at once.
    public class RuntimeSpriteSample : MonoBehaviour
    {
        public Texture2D texture;
        public Texture2D secondTexture;
        public TextAsset regionText;
        public GameObject owned;
        public Pix2dBaseSprite currentSprite;
        public Pix2dSpriteCollectionData currentCollection;

        void OnDestroy()
        {
            if (owned != null)
                Destroy(owned);
        }

        void Clear()
        {
            if (currentSprite != null)
                Destroy(currentSprite.gameObject);
            if (currentCollection != null)
                Destroy(currentCollection.gameObject);
            currentSprite = null;
            currentCollection = null;
        }

        static Pix2dSpriteSizeSpec Size() { return Pix2dSpriteSizeSpec.FromOrthoSize(5f, 640f); }

        public void BuildRegion(Rect region, Vector2 anchor)
        {
            Clear();
            GameObject built = Pix2dSprite.CreateSpriteFromTexture(texture, Size(), region, anchor);
            currentSprite = built.GetComponent<Pix2dBaseSprite>();
            currentCollection = currentSprite.Collection;
        }

        public void BuildWhole()
        {
            BuildRegion(new Rect(0, 0, texture.width, texture.height), new Vector2(texture.width / 2f, texture.height / 2f));
        }

        public void BuildOne() { BuildRegion(new Rect(79, 243, 215, 200), new Vector2(107.5f, 100f)); }

        public void BuildThree()
        {
            Clear();
            currentCollection = Pix2dSpriteCollectionData.CreateFromTexture(texture, Size(), Literals.RegionNames,
                new[] { new Rect(79, 243, 215, 200), new Rect(256, 0, 64, 64), new Rect(0, 0, texture.width, texture.height) },
                new[] { new Vector2(107.5f, 100f), new Vector2(0f, 64f), new Vector2(0f, 64f) });
            GameObject first = new GameObject(Literals.RuntimeObject);
            first.transform.localPosition = new Vector3(-1f, 0f, 0f);
            currentSprite = Pix2dBaseSprite.AddSpriteComponent<Pix2dSprite>(first, currentCollection, 0);
            GameObject child = new GameObject(Literals.RegionNames[1]);
            child.transform.parent = first.transform;
            child.transform.localPosition = new Vector3(2f, 0f, 0f);
            Pix2dBaseSprite.AddSpriteComponent<Pix2dSprite>(child, currentCollection, Literals.RegionNames[1]);
        }

        public void BuildPacked()
        {
            Clear();
            currentCollection = Pix2dSpriteCollectionData.CreateFromPackedText(secondTexture, regionText.text, Size());
            GameObject first = new GameObject(Literals.RuntimeObject);
            first.transform.localPosition = new Vector3(-1f, 0f, 0f);
            currentSprite = Pix2dBaseSprite.AddSpriteComponent<Pix2dSprite>(first, currentCollection, Literals.PackedNames[0]);
            Vector3[] places = { new Vector3(2f, 0f, 0f), new Vector3(1f, 1f, 0f), new Vector3(1f, -1f, 0f) };
            for (int i = 0; i < 3; i++)
            {
                GameObject child = new GameObject(Literals.PackedNames[i + 1]);
                child.transform.parent = first.transform;
                child.transform.localPosition = places[i];
                Pix2dBaseSprite.AddSpriteComponent<Pix2dSprite>(child, currentCollection, Literals.PackedNames[i + 1]);
            }
        }

        void OnGUI()
        {
            GUIStyle box = GUI.skin.GetStyle(Literals.BoxStyle);
            GUILayout.BeginHorizontal();
            GUILayout.BeginVertical(box);
            GUILayout.Label(Literals.TextureTitle);
            if (texture != null)
            {
                if (GUILayout.Button(Literals.RuntimeButtons[0]))
                    BuildWhole();
                if (GUILayout.Button(Literals.RuntimeButtons[1]))
                    BuildOne();
                if (GUILayout.Button(Literals.RuntimeButtons[2]))
                    BuildThree();
            }
            GUILayout.EndVertical();
            GUILayout.BeginVertical(box);
            GUILayout.Label(Literals.PackedTitle);
            if (secondTexture != null && regionText != null && GUILayout.Button(Literals.RuntimeButtons[3]))
                BuildPacked();
            GUILayout.EndVertical();
            GUILayout.EndHorizontal();
        }
    }
}
