using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// A rectangle by its minimum corner and size; laid out like the engine's
    /// Rectf. Nothing normalises it: a negative width or height stays.
    public struct Rect
    {
        float m_XMin;
        float m_YMin;
        float m_Width;
        float m_Height;

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public Rect(float left, float top, float width, float height)
        {
            m_XMin = left;
            m_YMin = top;
            m_Width = width;
            m_Height = height;
        }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public Rect(Rect source)
        {
            m_XMin = source.m_XMin;
            m_YMin = source.m_YMin;
            m_Width = source.m_Width;
            m_Height = source.m_Height;
        }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static Rect MinMaxRect(float left, float top, float right, float bottom)
        {
            return new Rect(left, top, right - left, bottom - top);
        }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public void Set(float left, float top, float width, float height)
        {
            m_XMin = left;
            m_YMin = top;
            m_Width = width;
            m_Height = height;
        }

        public float x { get { return m_XMin; } set { m_XMin = value; } }
        public float y { get { return m_YMin; } set { m_YMin = value; } }
        public float width { get { return m_Width; } set { m_Width = value; } }
        public float height { get { return m_Height; } set { m_Height = value; } }

        public Vector2 position
        {
            get { return new Vector2(m_XMin, m_YMin); }
            set
            {
                m_XMin = value.x;
                m_YMin = value.y;
            }
        }

        /// Setting it moves the rectangle and keeps its size.
        public Vector2 center
        {
            get { return new Vector2(x + m_Width / 2f, y + m_Height / 2f); }
            set
            {
                m_XMin = value.x - m_Width / 2f;
                m_YMin = value.y - m_Height / 2f;
            }
        }

        public Vector2 min
        {
            get { return new Vector2(xMin, yMin); }
            set
            {
                xMin = value.x;
                yMin = value.y;
            }
        }

        public Vector2 max
        {
            get { return new Vector2(xMax, yMax); }
            set
            {
                xMax = value.x;
                yMax = value.y;
            }
        }

        public Vector2 size
        {
            get { return new Vector2(m_Width, m_Height); }
            set
            {
                m_Width = value.x;
                m_Height = value.y;
            }
        }

        public float left { [MethodImpl(MethodImplOptions.AggressiveInlining)] get { return m_XMin; } }
        public float right { [MethodImpl(MethodImplOptions.AggressiveInlining)] get { return m_XMin + m_Width; } }
        public float top { [MethodImpl(MethodImplOptions.AggressiveInlining)] get { return m_YMin; } }
        public float bottom { [MethodImpl(MethodImplOptions.AggressiveInlining)] get { return m_YMin + m_Height; } }

        /// Setting it keeps the right edge.
        public float xMin
        {
            get { return m_XMin; }
            set
            {
                float oldXMax = xMax;
                m_XMin = value;
                m_Width = oldXMax - m_XMin;
            }
        }

        /// Setting it keeps the bottom edge.
        public float yMin
        {
            get { return m_YMin; }
            set
            {
                float oldYMax = yMax;
                m_YMin = value;
                m_Height = oldYMax - m_YMin;
            }
        }

        /// Setting it keeps the left edge.
        public float xMax
        {
            get { return m_Width + m_XMin; }
            set { m_Width = value - m_XMin; }
        }

        public float yMax
        {
            get { return m_Height + m_YMin; }
            set { m_Height = value - m_YMin; }
        }

        /// The minimum edges are inside, the maximum edges outside.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public bool Contains(Vector2 point)
        {
            return point.x >= xMin && point.x < xMax && point.y >= yMin && point.y < yMax;
        }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public bool Contains(Vector3 point)
        {
            return point.x >= xMin && point.x < xMax && point.y >= yMin && point.y < yMax;
        }

        /// With allowInverse, a negative width or height counts as the mirrored
        /// rectangle, the edge at x (or y) still inside.
        public bool Contains(Vector3 point, bool allowInverse)
        {
            if (!allowInverse)
                return Contains(point);
            bool xInside = (width < 0f && point.x <= xMin && point.x > xMax) ||
                           (width >= 0f && point.x >= xMin && point.x < xMax);
            return xInside && ((height < 0f && point.y <= yMin && point.y > yMax) ||
                               (height >= 0f && point.y >= yMin && point.y < yMax));
        }

        /// Rectangles that only touch do not overlap.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public bool Overlaps(Rect other)
        {
            return other.xMax > xMin && other.xMin < xMax && other.yMax > yMin && other.yMin < yMax;
        }

        public bool Overlaps(Rect other, bool allowInverse)
        {
            Rect self = this;
            if (allowInverse)
            {
                self = OrderMinMax(self);
                other = OrderMinMax(other);
            }
            return self.Overlaps(other);
        }

        /// The same rectangle with a positive width and height.
        public static Rect OrderMinMax(Rect rect)
        {
            if (rect.xMin > rect.xMax)
            {
                float oldXMin = rect.xMin;
                rect.xMin = rect.xMax;
                rect.xMax = oldXMin;
            }
            if (rect.yMin > rect.yMax)
            {
                float oldYMin = rect.yMin;
                rect.yMin = rect.yMax;
                rect.yMax = oldYMin;
            }
            return rect;
        }

        /// The coordinates are clamped to 0..1: the point stays in the rectangle.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static Vector2 NormalizedToPoint(Rect rectangle, Vector2 normalizedRectCoordinates)
        {
            return new Vector2(Mathf.Lerp(rectangle.x, rectangle.xMax, normalizedRectCoordinates.x),
                               Mathf.Lerp(rectangle.y, rectangle.yMax, normalizedRectCoordinates.y));
        }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static Vector2 PointToNormalized(Rect rectangle, Vector2 point)
        {
            return new Vector2(Mathf.InverseLerp(rectangle.x, rectangle.xMax, point.x),
                               Mathf.InverseLerp(rectangle.y, rectangle.yMax, point.y));
        }

        /// Exact per field: a NaN field makes the rectangles unequal.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static bool operator ==(Rect lhs, Rect rhs)
        {
            return lhs.x == rhs.x && lhs.y == rhs.y && lhs.width == rhs.width && lhs.height == rhs.height;
        }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static bool operator !=(Rect lhs, Rect rhs)
        {
            return lhs.x != rhs.x || lhs.y != rhs.y || lhs.width != rhs.width || lhs.height != rhs.height;
        }

        /// Per field by the float equality rule: NaN equals NaN here.
        public override bool Equals(object other)
        {
            if (!(other is Rect))
                return false;
            Rect r = (Rect)other;
            return x.Equals(r.x) && y.Equals(r.y) && width.Equals(r.width) && height.Equals(r.height);
        }

        public override int GetHashCode()
        {
            return FloatBits.Of(x) ^ (FloatBits.Of(width) << 2) ^ (FloatBits.Of(y) >> 2) ^ (FloatBits.Of(height) >> 1);
        }

        public override string ToString()
        {
            return StringFormatter.Format("(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})",
                                          new object[] { x, y, width, height });
        }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public string ToString(string format)
        {
            return StringFormatter.Format("(x:{0}, y:{1}, width:{2}, height:{3})",
                                          new object[] { x.ToString(format), y.ToString(format), width.ToString(format),
                                                         height.ToString(format) });
        }
    }
}
