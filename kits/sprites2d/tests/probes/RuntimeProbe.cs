using System.Text;
using VeltoEngine;

/// Makes a collection at run time from the atlas description and prints
/// its definitions, and shows a sprite made from a region of the texture.
public class RuntimeProbe : MonoBehaviour
{
    public TextAsset description;
    public Texture texture;

    void Start()
    {
        Pix2dSpriteSizeSpec size = Pix2dSpriteSizeSpec.FromOrthoSize(3.2f, 640f);
        Pix2dSpriteCollectionData made = Pix2dSpriteCollectionData.CreateFromPackedText(texture, description.text, size);
        foreach (Pix2dSpriteDefinition d in made.spriteDefinitions)
        {
            StringBuilder b = new StringBuilder("definition ").Append(d.name).Append(" rotation ").Append(d.rotationMode).Append(" p");
            foreach (Vector3 v in d.positions) { b.Append(' '); ProbeLog.Append(b, v); }
            b.Append(" uv");
            foreach (Vector2 v in d.uvs) { b.Append(' '); ProbeLog.Append(b, v); }
            b.Append(" bounds ");
            ProbeLog.Append(b, d.untrimmedBounds[0]);
            b.Append(' ');
            ProbeLog.Append(b, d.untrimmedBounds[1]);
            ProbeLog.Line(b.ToString());
        }
        ProbeLog.Line("collection version " + made.version + " owns " + (made.ownsRuntimeAssets ? 1 : 0) +
            " halfheight " + ProbeLog.F(made.targetHalfHeight) + " reciprocal " + ProbeLog.F(made.orthoSizeReciprocal));
        // The quad cell, its origin at its lower-left corner (y down: 64).
        GameObject go = Pix2dSprite.CreateSpriteFromTexture(texture, size, new Rect(0, 0, 64, 64), new Vector2(0, 64));
        go.transform.position = new Vector3(1f, 0.5f, 0f);
        GameObject second = new GameObject("from-text");
        second.AddComponent<MeshFilter>();
        second.AddComponent<MeshRenderer>();
        Pix2dSprite.AddComponent(second, made, "runtime_turn");
        second.transform.position = new Vector3(-2f, -1f, 0f);
    }
}
