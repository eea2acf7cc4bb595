using System.Globalization;
using VeltoEngine;

namespace BindingCases
{
    /// On the rig: steps by 1/60 s a frame and prints in LateUpdate the
    /// state's time ("time") and each animated property in the clip's
    /// binding order ("value" and its name), every 25 frames after
    /// collecting the garbage of a burst of allocations.
    public class Reader : MonoBehaviour
    {
        Animator m_Animator;
        Light m_Lamp;
        MeshRenderer m_Box;
        SkinnedMeshRenderer m_Skin;
        GameObject m_Flag;
        Gauge m_Gauge;
        SpriteRenderer m_Sign;
        Sprite m_FirstSprite;
        Material m_First;
        MaterialPropertyBlock m_Block;
        int m_Frame;

        static string R(float value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }

        void Start()
        {
            Time.captureFramerate = 60;
            m_Animator = GetComponent<Animator>();
            m_Lamp = transform.FindChild("Lamp").GetComponent<Light>();
            m_Box = transform.FindChild("Box").GetComponent<MeshRenderer>();
            m_Skin = transform.FindChild("Skin").GetComponent<SkinnedMeshRenderer>();
            m_Flag = transform.FindChild("Flag").gameObject;
            m_Gauge = transform.FindChild("Brain").GetComponent<Gauge>();
            m_First = m_Box.sharedMaterials[1];
            m_Sign = transform.FindChild("Sign").GetComponent<SpriteRenderer>();
            m_FirstSprite = m_Sign.sprite;
            m_Block = new MaterialPropertyBlock();
        }

        void Print(string name, float value)
        {
            Debug.Log("value " + m_Frame + " " + name + " " + R(value));
        }

        static float Flag(bool value)
        {
            return value ? 1.0f : 0.0f;
        }

        void LateUpdate()
        {
            if (m_Frame % 25 == 0)
            {
                object[] garbage = new object[2000];
                for (int i = 0; i < garbage.Length; ++i)
                    garbage[i] = new float[8];
                System.GC.Collect();
            }
            AnimatorStateInfo state = m_Animator.GetCurrentAnimatorStateInfo(0);
            Debug.Log("time " + m_Frame + " " + R(state.normalizedTime * state.length));
            m_Box.GetPropertyBlock(m_Block);
            Print("light_intensity", m_Lamp.intensity);
            Print("light_colour_green", m_Lamp.color.g);
            Print("light_enabled", Flag(m_Lamp.enabled));
            Print("mesh_renderer_enabled", Flag(m_Box.enabled));
            Print("skinned_renderer_enabled", Flag(m_Skin.enabled));
            Print("child_active", Flag(m_Flag.activeSelf));
            Print("root_active", Flag(gameObject.activeSelf));
            Print("blend_shape", m_Skin.GetBlendShapeWeight(0));
            Print("material_alpha", m_Block.GetVector("_Color").w);
            Print("material_slot", m_Box.sharedMaterials[0] == m_First ? 0.0f : 1.0f);
            Print("script_field", m_Gauge.level);
            Print("script_enabled", Flag(m_Gauge.enabled));
            // The mapping's third and fourth references are the sprites.
            Print("sprite", m_Sign.sprite == m_FirstSprite ? 2.0f : 3.0f);
            ++m_Frame;
        }
    }
}
