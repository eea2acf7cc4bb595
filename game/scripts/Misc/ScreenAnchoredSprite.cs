using Enums;
using VeltoEngine;

namespace Misc
{
    /// A sprite held at a screen edge or centre, one unit in front of its
    /// camera, at one texture pixel to one screen pixel.
    public class ScreenAnchoredSprite : MonoBehaviour
    {
        const float DegreesToRadians = 0.0174533f;

        public Camera viewCamera;
        public ScreenAnchor horizontal;
        public ScreenAnchor vertical;
        public float margin;
        public float scaleFactor = 1f;

        public static Vector2 ViewSizeAt(float distance, Camera camera)
        {
            if (camera == null)
                camera = Camera.main;
            if (camera.orthographic)
                return new Vector2((float)Screen.width / Screen.height * camera.orthographicSize * 2f,
                                   camera.orthographicSize * 2f);
            float height = 2f * distance * Mathf.Tan(camera.fieldOfView * 0.5f * DegreesToRadians);
            return new Vector2(height * camera.aspect, height);
        }

        public static Vector3 AnchorOffset(Camera camera, ScreenAnchor horizontal, ScreenAnchor vertical, float margin)
        {
            Vector2 size = ViewSizeAt(1f, camera);
            float m = margin * (1f / Screen.width * size.x);
            float x = horizontal == ScreenAnchor.Near ? -size.x / 2f + m : horizontal == ScreenAnchor.Centre ? 0f
                      : size.x / 2f - m;
            float y = vertical == ScreenAnchor.Near ? size.y / 2f - m : vertical == ScreenAnchor.Centre ? 0f
                      : -size.y / 2f + m;
            return new Vector3(x, y, 1f);
        }

        public static float PixelScale(Camera camera, Sprite sprite)
        {
            Vector2 size = ViewSizeAt(1f, camera);
            float worldWidth = size.x * (sprite.textureRect.width / Screen.width);
            return worldWidth / (sprite.bounds.extents.x * 2f);
        }

        void Start()
        {
            if (viewCamera == null)
                viewCamera = Camera.main;
            transform.parent = viewCamera.transform;
            transform.localPosition = AnchorOffset(viewCamera, horizontal, vertical, margin);
            float s = PixelScale(viewCamera, GetComponent<SpriteRenderer>().sprite);
            transform.localScale = new Vector3(s, s, s) * scaleFactor;
        }
    }
}
