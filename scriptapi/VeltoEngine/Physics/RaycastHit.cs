using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// One hit of a 3D ray cast or sweep. The engine writes the fields by
    /// their names; a record that holds no hit has no collider.
    public struct RaycastHit
    {
        Vector3 m_Point;
        Vector3 m_Normal;
        int m_FaceID;
        float m_Distance;
        Vector2 m_UV;
        Collider m_Collider;

        public Vector3 point { get { return m_Point; } set { m_Point = value; } }
        public Vector3 normal { get { return m_Normal; } set { m_Normal = value; } }

        public Vector3 barycentricCoordinate
        {
            get { return new Vector3(1.0f - (m_UV.x + m_UV.y), m_UV.x, m_UV.y); }
            set { m_UV = value; }
        }

        public float distance { get { return m_Distance; } set { m_Distance = value; } }
        public int triangleIndex { get { return m_FaceID; } }

        static Vector2 CalculateRaycastTexCoord(Collider collider, Vector2 uv, Vector3 point, int face, int index)
        {
            Vector2 result = new Vector2();
            INTERNAL_CALL_CalculateRaycastTexCoord(out result, collider, ref uv, ref point, face, index);
            return result;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_CalculateRaycastTexCoord(out Vector2 value, Collider collider, ref Vector2 uv,
                                                                  ref Vector3 point, int face, int index);

        public Vector2 textureCoord
        {
            get { return CalculateRaycastTexCoord(collider, m_UV, m_Point, m_FaceID, 0); }
        }

        public Vector2 textureCoord2
        {
            get { return CalculateRaycastTexCoord(collider, m_UV, m_Point, m_FaceID, 1); }
        }

        public Vector2 textureCoord1
        {
            get { return CalculateRaycastTexCoord(collider, m_UV, m_Point, m_FaceID, 1); }
        }

        public Vector2 lightmapCoord
        {
            get
            {
                Vector2 coord = CalculateRaycastTexCoord(collider, m_UV, m_Point, m_FaceID, 1);
                if (collider.renderer != null)
                {
                    Vector4 st = collider.renderer.lightmapTilingOffset;
                    coord.x = coord.x * st.x + st.z;
                    coord.y = coord.y * st.y + st.w;
                }
                return coord;
            }
        }

        public Collider collider { get { return m_Collider; } }

        public Rigidbody rigidbody
        {
            get { return collider != null ? collider.attachedRigidbody : null; }
        }

        public Transform transform
        {
            get
            {
                Rigidbody body = rigidbody;
                if (body != null)
                    return body.transform;
                if (collider != null)
                    return collider.transform;
                return null;
            }
        }
    }
}
