using System.Collections.Generic;

namespace Sinew
{
    /// Hit tests against the bounding boxes a posed skeleton shows: their
    /// world polygons and the box around them, as they stood at Update.
    /// Polygons are pooled, so updates over the same boxes allocate nothing.
    public class SkeletonBounds
    {
        readonly List<Polygon> polygonPool = new List<Polygon>();
        public List<BoundingBoxAttachment> boundingBoxes = new List<BoundingBoxAttachment>();
        public List<Polygon> polygons = new List<Polygon>();
        public float minX, minY, maxX, maxY;

        public float Width { get { return maxX - minX; } }
        public float Height { get { return maxY - minY; } }

        public void Update(Skeleton skeleton, bool updateAabb)
        {
            boundingBoxes.Clear();
            for (int i = 0; i < polygons.Count; i++) polygonPool.Add(polygons[i]);
            polygons.Clear();
            List<Slot> slots = skeleton.slots;
            for (int i = 0, n = slots.Count; i < n; i++)
            {
                Slot slot = slots[i];
                BoundingBoxAttachment box = slot.Attachment as BoundingBoxAttachment;
                if (box == null) continue;
                boundingBoxes.Add(box);
                Polygon polygon;
                int last = polygonPool.Count - 1;
                if (last >= 0)
                {
                    polygon = polygonPool[last];
                    polygonPool.RemoveAt(last);
                }
                else
                    polygon = new Polygon();
                polygons.Add(polygon);
                int count = box.vertices.Length;
                polygon.count = count;
                if (polygon.vertices.Length < count) polygon.vertices = new float[count];
                box.ComputeWorldVertices(slot.bone, polygon.vertices);
            }
            if (updateAabb) ComputeAabb();
        }

        /// With no polygons the box stays inverted, so it contains nothing.
        public void ComputeAabb()
        {
            float lowX = 2147483648f, lowY = 2147483648f, highX = -2147483648f, highY = -2147483648f;
            for (int i = 0, n = polygons.Count; i < n; i++)
            {
                Polygon polygon = polygons[i];
                float[] vertices = polygon.vertices;
                for (int ii = 0, nn = polygon.count; ii < nn; ii += 2)
                {
                    float x = vertices[ii], y = vertices[ii + 1];
                    lowX = Min(lowX, x);
                    lowY = Min(lowY, y);
                    highX = Max(highX, x);
                    highY = Max(highY, y);
                }
            }
            minX = lowX;
            minY = lowY;
            maxX = highX;
            maxY = highY;
        }

        static float Min(float a, float b) { return float.IsNaN(a) || float.IsNaN(b) ? float.NaN : (a < b ? a : b); }
        static float Max(float a, float b) { return float.IsNaN(a) || float.IsNaN(b) ? float.NaN : (a > b ? a : b); }

        public bool AabbContainsPoint(float x, float y)
        {
            return x >= minX && x <= maxX && y >= minY && y <= maxY;
        }

        public bool AabbIntersectsSegment(float x1, float y1, float x2, float y2)
        {
            if ((x1 <= minX && x2 <= minX) || (y1 <= minY && y2 <= minY) || (x1 >= maxX && x2 >= maxX) || (y1 >= maxY && y2 >= maxY))
                return false;
            float m = (y2 - y1) / (x2 - x1);
            float y = m * (minX - x1) + y1;
            if (y > minY && y < maxY) return true;
            y = m * (maxX - x1) + y1;
            if (y > minY && y < maxY) return true;
            float x = (minY - y1) / m + x1;
            if (x > minX && x < maxX) return true;
            x = (maxY - y1) / m + x1;
            if (x > minX && x < maxX) return true;
            return false;
        }

        public bool AabbIntersectsBounds(SkeletonBounds bounds)
        {
            return minX < bounds.maxX && maxX > bounds.minX && minY < bounds.maxY && maxY > bounds.minY;
        }

        /// The even-odd rule.
        public bool ContainsPoint(Polygon polygon, float x, float y)
        {
            float[] vertices = polygon.vertices;
            int count = polygon.count;
            int prev = count - 2;
            bool inside = false;
            for (int i = 0; i < count; i += 2)
            {
                float vy = vertices[i + 1], py = vertices[prev + 1];
                if ((vy < y && py >= y) || (py < y && vy >= y))
                {
                    float vx = vertices[i];
                    if (vx + (y - vy) / (py - vy) * (vertices[prev] - vx) < x) inside = !inside;
                }
                prev = i;
            }
            return inside;
        }

        public BoundingBoxAttachment ContainsPoint(float x, float y)
        {
            for (int i = 0, n = polygons.Count; i < n; i++)
                if (ContainsPoint(polygons[i], x, y)) return boundingBoxes[i];
            return null;
        }

        public BoundingBoxAttachment IntersectsSegment(float x1, float y1, float x2, float y2)
        {
            for (int i = 0, n = polygons.Count; i < n; i++)
                if (IntersectsSegment(polygons[i], x1, y1, x2, y2)) return boundingBoxes[i];
            return null;
        }

        public bool IntersectsSegment(Polygon polygon, float x1, float y1, float x2, float y2)
        {
            float[] vertices = polygon.vertices;
            int count = polygon.count;
            float width12 = x1 - x2, height12 = y1 - y2;
            float det1 = x1 * y2 - y1 * x2;
            float x3 = vertices[count - 2], y3 = vertices[count - 1];
            for (int i = 0; i < count; i += 2)
            {
                float x4 = vertices[i], y4 = vertices[i + 1];
                float det2 = x3 * y4 - y3 * x4;
                float width34 = x3 - x4, height34 = y3 - y4;
                float det3 = width12 * height34 - height12 * width34;
                float x = (det1 * width34 - width12 * det2) / det3;
                if (Between(x, x3, x4) && Between(x, x1, x2))
                {
                    float y = (det1 * height34 - height12 * det2) / det3;
                    if (Between(y, y3, y4) && Between(y, y1, y2)) return true;
                }
                x3 = x4;
                y3 = y4;
            }
            return false;
        }

        static bool Between(float v, float a, float b)
        {
            return (v >= a && v <= b) || (v >= b && v <= a);
        }

        public Polygon GetPolygon(BoundingBoxAttachment attachment)
        {
            for (int i = 0; i < boundingBoxes.Count; i++)
                if (boundingBoxes[i] == attachment) return polygons[i];
            return null;
        }
    }
}
