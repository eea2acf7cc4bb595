using VeltoEngine;

/// Members of every type the tweens reach, as fields and as properties
/// (the properties keep their values in private fields, so a tween of one
/// never shows in the other).
public class Members : MonoBehaviour
{
    public float floatField;
    public int intField;
    public Vector2 vector2Field;
    public Vector3 vector3Field;
    public Vector4 vector4Field;
    public Quaternion quaternionField = Quaternion.identity;
    public Color colorField;
    public Color32 color32Field;
    public Rect rectField;
    public string stringField = "";

    float m_Float;
    int m_Int;
    Vector2 m_Vector2;
    Vector3 m_Vector3;
    Vector4 m_Vector4;
    Quaternion m_Quaternion = Quaternion.identity;
    Color m_Color;
    Color32 m_Color32;
    Rect m_Rect;
    string m_String = "";

    public float floatProperty { get { return m_Float; } set { m_Float = value; } }
    public int intProperty { get { return m_Int; } set { m_Int = value; } }
    public Vector2 vector2Property { get { return m_Vector2; } set { m_Vector2 = value; } }
    public Vector3 vector3Property { get { return m_Vector3; } set { m_Vector3 = value; } }
    public Vector4 vector4Property { get { return m_Vector4; } set { m_Vector4 = value; } }
    public Quaternion quaternionProperty { get { return m_Quaternion; } set { m_Quaternion = value; } }
    public Color colorProperty { get { return m_Color; } set { m_Color = value; } }
    public Color32 color32Property { get { return m_Color32; } set { m_Color32 = value; } }
    public Rect rectProperty { get { return m_Rect; } set { m_Rect = value; } }
    public string stringProperty { get { return m_String; } set { m_String = value; } }
}
