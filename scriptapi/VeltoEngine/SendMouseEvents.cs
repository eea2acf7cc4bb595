using System;

namespace VeltoEngine
{
    /// The mouse messages to scene objects under the mouse (on the phone, the
    /// mouse the shell derives from touches). The player loop calls
    /// DoSendMouseEvents once a frame, before the scripts' Update.
    internal class SendMouseEvents
    {
        const string kDown = "OnMouseDown";
        const string kUp = "OnMouseUp";
        const string kUpAsButton = "OnMouseUpAsButton";
        const string kDrag = "OnMouseDrag";
        const string kOver = "OnMouseOver";
        const string kEnter = "OnMouseEnter";
        const string kExit = "OnMouseExit";

        // Slots of the hit arrays: 0 the GUI element layer, 1 the 3D physics
        // scene, 2 the 2D physics scene.
        const int kGUISlot = 0;
        const int k3DSlot = 1;
        const int k2DSlot = 2;

        // Layer 2 never takes mouse events.
        const int kIgnoreRaycastLayerBit = 1 << 2;

        /// What one kind of hit found through one camera.
        struct HitInfo
        {
            public GameObject m_Target;
            public Camera m_SourceCamera;

            public void SendMessage(string name)
            {
                m_Target.SendMessage(name, null, SendMessageOptions.DontRequireReceiver);
            }

            // A destroyed object compares equal to null, so its hit counts as empty.
            public bool IsSet()
            {
                return m_Target != null && m_SourceCamera != null;
            }

            public static bool Compare(HitInfo a, HitInfo b)
            {
                return a.m_Target == b.m_Target && a.m_SourceCamera == b.m_SourceCamera;
            }
        }

        // Made once and never replaced: the per-frame dispatch allocates no array.
        static HitInfo[] s_LastHits = new HitInfo[] { new HitInfo(), new HitInfo(), new HitInfo() };
        static HitInfo[] s_MouseDownHits = new HitInfo[] { new HitInfo(), new HitInfo(), new HitInfo() };
        static HitInfo[] s_CurrentHits = new HitInfo[] { new HitInfo(), new HitInfo(), new HitInfo() };
        static RaycastHit2D[] s_RayHits2D = new RaycastHit2D[1];
        static Camera[] s_Cameras;

        /// mouseUsed not 0: the GUI took the mouse this frame, so nothing is
        /// hit. skipRTCameras not 0: cameras that render into a texture are left out.
        static void DoSendMouseEvents(int mouseUsed, int skipRTCameras)
        {
            Vector3 mousePosition = Input.mousePosition;
            int cameraCount = Camera.allCamerasCount;
            if (s_Cameras == null || s_Cameras.Length != cameraCount)
                s_Cameras = new Camera[cameraCount];
            Camera.GetAllCameras(s_Cameras);

            for (int i = 0; i < s_CurrentHits.Length; ++i)
                s_CurrentHits[i] = new HitInfo();

            if (mouseUsed == 0)
            {
                // Later cameras replace what earlier ones found in a slot.
                foreach (Camera camera in s_Cameras)
                {
                    if (camera == null)
                        continue;
                    if (skipRTCameras != 0 && camera.targetTexture != null)
                        continue;
                    if (!camera.pixelRect.Contains(mousePosition))
                        continue;

                    // A camera without a GUI layer leaves the slot as it is.
                    GUILayer layer = camera.GetComponent<GUILayer>();
                    if (layer != null)
                    {
                        GUIElement element = layer.HitTest(mousePosition);
                        s_CurrentHits[kGUISlot].m_Target = element != null ? element.gameObject : null;
                        s_CurrentHits[kGUISlot].m_SourceCamera = element != null ? camera : null;
                    }

                    if (camera.eventMask == 0)
                        continue;

                    Ray ray = camera.ScreenPointToRay(mousePosition);
                    float z = ray.direction.z;
                    float distance = Mathf.Approximately(0.0f, z)
                        ? float.PositiveInfinity
                        : Mathf.Abs((camera.farClipPlane - camera.nearClipPlane) / z);
                    int mask = camera.cullingMask & camera.eventMask & ~kIgnoreRaycastLayerBit;
                    bool clearsBackground = camera.clearFlags == CameraClearFlags.Skybox ||
                        camera.clearFlags == CameraClearFlags.SolidColor;

                    RaycastHit hit3D;
                    if (Physics.Raycast(ray, out hit3D, distance + 1.0f, mask))
                    {
                        Rigidbody body = hit3D.rigidbody;
                        s_CurrentHits[k3DSlot].m_Target = body != null ? body.gameObject : hit3D.collider.gameObject;
                        s_CurrentHits[k3DSlot].m_SourceCamera = camera;
                    }
                    else if (clearsBackground)
                    {
                        s_CurrentHits[k3DSlot].m_Target = null;
                        s_CurrentHits[k3DSlot].m_SourceCamera = null;
                    }

                    if (Physics2D.GetRayIntersectionNonAlloc(ray, s_RayHits2D, distance, mask) == 1)
                    {
                        Collider2D collider = s_RayHits2D[0].collider;
                        Rigidbody2D body = collider != null ? collider.attachedRigidbody : null;
                        s_CurrentHits[k2DSlot].m_Target = body != null ? body.gameObject
                            : collider != null ? collider.gameObject : null;
                        s_CurrentHits[k2DSlot].m_SourceCamera = camera;
                    }
                    else if (clearsBackground)
                    {
                        s_CurrentHits[k2DSlot].m_Target = null;
                        s_CurrentHits[k2DSlot].m_SourceCamera = null;
                    }
                }
            }

            for (int i = 0; i < s_CurrentHits.Length; ++i)
                SendHitEvents(i, s_CurrentHits[i]);
        }

        /// The press, drag, release and hover messages of one slot.
        static void SendHitEvents(int i, HitInfo hit)
        {
            bool down = Input.GetMouseButtonDown(0);
            bool held = Input.GetMouseButton(0);

            if (down)
            {
                if (hit.IsSet())
                {
                    s_MouseDownHits[i] = hit;
                    s_MouseDownHits[i].SendMessage(kDown);
                }
            }
            else if (!held)
            {
                if (s_MouseDownHits[i].IsSet())
                {
                    if (HitInfo.Compare(hit, s_MouseDownHits[i]))
                        s_MouseDownHits[i].SendMessage(kUpAsButton);
                    s_MouseDownHits[i].SendMessage(kUp);
                    s_MouseDownHits[i] = new HitInfo();
                }
            }
            else if (s_MouseDownHits[i].IsSet())
            {
                s_MouseDownHits[i].SendMessage(kDrag);
            }

            if (HitInfo.Compare(hit, s_LastHits[i]))
            {
                if (hit.IsSet())
                    hit.SendMessage(kOver);
            }
            else
            {
                if (s_LastHits[i].IsSet())
                    s_LastHits[i].SendMessage(kExit);
                if (hit.IsSet())
                {
                    hit.SendMessage(kEnter);
                    hit.SendMessage(kOver);
                }
            }
            s_LastHits[i] = hit;
        }
    }
}
