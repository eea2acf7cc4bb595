using System;
using VeltoEngine;

namespace ObjectTests
{
    /// Cameras as scripts use them: settings, viewport, lists, conversions.
    public static class CameraProbes
    {
        static string F(float value)
        {
            return value.ToString("0.####", System.Globalization.CultureInfo.InvariantCulture);
        }

        public static string Settings(Camera camera)
        {
            camera.fieldOfView = -10f;
            camera.nearClipPlane = 0f;
            camera.farClipPlane = -3f;
            camera.orthographic = true;
            camera.orthographicSize = 2.5f;
            camera.depth = 4f;
            camera.cullingMask = -2;
            camera.clearFlags = CameraClearFlags.Depth;
            camera.backgroundColor = new Color(0.1f, 0.2f, 0.3f, 0.4f);
            camera.renderingPath = RenderingPath.VertexLit;
            camera.stereoSeparation = 0.3f;
            camera.hdr = true;
            string stored = F(camera.fieldOfView) + " " + F(camera.nearClipPlane) + " " + F(camera.farClipPlane) + " " +
                            camera.orthographic + " " + F(camera.orthographicSize) + " " + F(camera.depth) + " " +
                            camera.cullingMask + " " + camera.clearFlags + " " + F(camera.backgroundColor.b) + " " +
                            camera.renderingPath + " " + F(camera.stereoSeparation) + " " + camera.hdr + " " +
                            camera.stereoEnabled;
            return stored;
        }

        /// The old names of camera, mesh and skinned-mesh members reach the same values.
        public static string Aliases(Camera camera, Mesh mesh, SkinnedMeshRenderer skin)
        {
            camera.fieldOfViewAlias = 33f;
            camera.nearClipPlaneAlias = 0.5f;
            camera.farClipPlaneAlias = 70f;
            camera.orthographicAlias = true;
            string cameraText = F(camera.fieldOfView) + " " + F(camera.nearClipPlane) + " " + F(camera.farClipPlane) + " " +
                                camera.orthographic + " " + F(camera.fieldOfViewAlias) + " " + camera.orthographicAlias + " " +
                                (Camera.mainAlias == Camera.main);
            mesh.uv2Alias = new Vector2[] { new Vector2(0.25f, 0.5f), Vector2.one, Vector2.zero };
            string meshText = mesh.uv2.Length + " " + F(mesh.uv2[0].y) + " " + mesh.uv2Alias.Length;
            skin.legacyOption = false;
            return cameraText + " | " + meshText + " | " + skin.legacyOption;
        }

        public static string Viewport(Camera camera)
        {
            camera.rect = new Rect(0f, 0f, 0.5f, 1f);
            string half = F(camera.pixelWidth) + " " + F(camera.pixelHeight) + " " + F(camera.aspect);
            camera.rect = new Rect(0.75f, 0f, 0.5f, 1f);
            string clipped = F(camera.pixelWidth) + " " + F(camera.pixelRect.x);
            camera.aspect = 2f;
            camera.rect = new Rect(0f, 0f, 1f, 1f);
            string fixedAspect = F(camera.aspect);
            camera.ResetAspect();
            string reset = F(camera.aspect);
            camera.rect = new Rect(0f, 0f, 0.5f, 1f);
            string follows = F(camera.aspect);
            camera.pixelRect = new Rect(256f, 192f, 512f, 384f);
            return half + " " + clipped + " " + fixedAspect + " " + reset + " " + follows + " " + F(camera.rect.x) + " " +
                   F(camera.rect.height);
        }

        public static string Lists(Camera[] expectedOrder)
        {
            Camera[] all = Camera.allCameras;
            string order = "";
            for (int i = 0; i < all.Length; ++i)
                order += (i == 0 ? "" : ",") + all[i].name;
            Camera[] exact = new Camera[Camera.allCamerasCount];
            int filled = Camera.GetAllCameras(exact);
            Camera[] shortArray = new Camera[Camera.allCamerasCount - 1];
            return Camera.allCamerasCount + " " + order + " " + filled + " " + (exact[0] == all[0]) + " " +
                   Probes.Thrown(() => Camera.GetAllCameras(shortArray)) + " " +
                   Probes.Thrown(() => Camera.GetAllCameras(null)) + " " + (Camera.main != null ? Camera.main.name : "none");
        }

        public static string CullDistances(Camera camera, Camera destroyed)
        {
            float[] distances = new float[32];
            distances[5] = 40f;
            camera.layerCullDistances = distances;
            float[] back = camera.layerCullDistances;
            return back.Length + " " + F(back[5]) + " " + (back != camera.layerCullDistances) + " " +
                   Probes.Thrown(() => camera.layerCullDistances = new float[31]) + " " +
                   Probes.Thrown(() => camera.layerCullDistances = new float[33]) + " " +
                   Probes.Thrown(() => destroyed.layerCullDistances = null) + " " +
                   Probes.Thrown(() => destroyed.layerCullDistances = distances);
        }

        public static string Matrices(Camera camera)
        {
            Matrix4x4 projection = camera.projectionMatrix;
            Matrix4x4 custom = Matrix4x4.Ortho(-1f, 1f, -1f, 1f, 0.5f, 10f);
            camera.projectionMatrix = custom;
            string set = F(camera.projectionMatrix.m00) + " " + F(camera.projectionMatrix.m23);
            camera.ResetProjectionMatrix();
            string reset = (camera.projectionMatrix == projection).ToString();
            // With a and b zero the signs of those components are 0, not 1.
            Matrix4x4 oblique = camera.CalculateObliqueMatrix(new Vector4(0f, 0f, -1f, 2f));
            bool unchanged = camera.projectionMatrix == projection;
            Ray a = camera.ScreenPointToRay(new Vector3(100f, 200f, 5f));
            Ray b = camera.ScreenPointToRay(new Vector3(100f, 200f, 500f));
            return set + " " + reset + " " + F(oblique.m20) + " " + F(oblique.m21) + " " + F(oblique.m22) + " " +
                   F(oblique.m23) + " " + unchanged + " " + (a.origin == b.origin && a.direction == b.direction);
        }

        public static string Current()
        {
            Camera.SetupCurrent(null);
            return (Camera.current == null).ToString();
        }

        public static string NullArguments(Camera camera)
        {
            camera.CopyFrom(null);
            return camera.RenderToCubemap((RenderTexture)null) + " " + camera.RenderToCubemap((Cubemap)null);
        }

        /// The camera's six frustum planes as 24 floats, then a 1 or 0 per box
        /// (centre and extents, six floats each) for the plane-box test.
        public static float[] Frustum(Camera camera, float[] boxes)
        {
            Plane[] planes = GeometryUtility.CalculateFrustumPlanes(camera);
            int count = boxes.Length / 6;
            float[] result = new float[24 + count];
            for (int i = 0; i < 6; ++i)
            {
                result[4 * i] = planes[i].normal.x;
                result[4 * i + 1] = planes[i].normal.y;
                result[4 * i + 2] = planes[i].normal.z;
                result[4 * i + 3] = planes[i].distance;
            }
            for (int b = 0; b < count; ++b)
            {
                Bounds box = new Bounds(new Vector3(boxes[6 * b], boxes[6 * b + 1], boxes[6 * b + 2]),
                                        2f * new Vector3(boxes[6 * b + 3], boxes[6 * b + 4], boxes[6 * b + 5]));
                result[24 + b] = GeometryUtility.TestPlanesAABB(planes, box) ? 1f : 0f;
            }
            return result;
        }

        /// The identity's planes, a touching and a separated box, and the guards.
        public static string GeometryEdges()
        {
            Plane[] planes = GeometryUtility.CalculateFrustumPlanes(Matrix4x4.identity);
            string text = "";
            foreach (Plane p in planes)
                text += "(" + F(p.normal.x) + " " + F(p.normal.y) + " " + F(p.normal.z) + " " + F(p.distance) + ")";
            Bounds unit = new Bounds(Vector3.zero, new Vector3(2f, 2f, 2f));
            // The internal call writes six planes: a shorter array must be refused, not overrun.
            System.Reflection.MethodInfo extract = typeof(GeometryUtility).GetMethod(
                "Internal_ExtractPlanes", System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Static);
            string shortArray = Probes.Thrown(() => {
                try
                {
                    extract.Invoke(null, new object[] { new Plane[5], Matrix4x4.identity });
                }
                catch (System.Reflection.TargetInvocationException e)
                {
                    throw e.InnerException;
                }
            });
            return text + " " + GeometryUtility.TestPlanesAABB(new Plane[] { new Plane(Vector3.up, -5f) }, unit) + " " +
                   GeometryUtility.TestPlanesAABB(new Plane[] { new Plane(Vector3.up, -1f) }, unit) + " " +
                   GeometryUtility.TestPlanesAABB(new Plane[0], unit) + " " + GeometryUtility.TestPlanesAABB(null, unit) +
                   " " + shortArray;
        }

        /// Each point through a conversion: three floats a point, rays six.
        public static float[] Convert(Camera camera, int conversion, Vector3[] points)
        {
            int width = conversion >= 4 ? 6 : 3;
            float[] result = new float[points.Length * width];
            for (int i = 0; i < points.Length; ++i)
            {
                if (conversion >= 4)
                {
                    Ray ray = conversion == 4 ? camera.ScreenPointToRay(points[i]) : camera.ViewportPointToRay(points[i]);
                    result[6 * i] = ray.origin.x;
                    result[6 * i + 1] = ray.origin.y;
                    result[6 * i + 2] = ray.origin.z;
                    result[6 * i + 3] = ray.direction.x;
                    result[6 * i + 4] = ray.direction.y;
                    result[6 * i + 5] = ray.direction.z;
                    continue;
                }
                Vector3 p;
                if (conversion == 0)
                    p = camera.WorldToScreenPoint(points[i]);
                else if (conversion == 1)
                    p = camera.ScreenToWorldPoint(points[i]);
                else if (conversion == 2)
                    p = camera.ViewportToWorldPoint(points[i]);
                else
                    p = camera.WorldToViewportPoint(points[i]);
                result[3 * i] = p.x;
                result[3 * i + 1] = p.y;
                result[3 * i + 2] = p.z;
            }
            return result;
        }
    }
}
