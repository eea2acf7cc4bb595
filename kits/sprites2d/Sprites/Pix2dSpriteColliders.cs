using System.Collections.Generic;
using VeltoEngine;

/// Keeps a sprite's 3D and 2D collider components in step with its current
/// definition's collider data and the sprite's scale.
static class Pix2dSpriteColliders
{
    public static void Update(Pix2dBaseSprite sprite)
    {
        Pix2dSpriteDefinition d = sprite.DefinitionForColliders;
        if (d == null)
            return;
        Vector3 scale = sprite.scale;
        if (d.physicsKind == 1)
            Update2D(sprite, d, scale);
        else if (d.physicsKind == 0)
            Update3D(sprite, d, scale);
    }

    static void Update2D(Pix2dBaseSprite sprite, Pix2dSpriteDefinition d, Vector3 scale)
    {
        if (d.colliderKind == 2)
        {
            if (sprite.BoxCollider2DField == null)
            {
                sprite.BoxCollider2DField = sprite.GetComponent<BoxCollider2D>();
                if (sprite.BoxCollider2DField == null)
                    sprite.BoxCollider2DField = sprite.gameObject.AddComponent<BoxCollider2D>();
            }
            SwitchOffAll(sprite.PolygonColliders, 0);
            SwitchOffAll(sprite.EdgeColliders, 0);
            BoxCollider2D box = sprite.BoxCollider2DField;
            if (!box.enabled)
                box.enabled = true;
            Vector3 c = d.colliderPoints[0], e = d.colliderPoints[1];
            box.center = new Vector2(c.x * scale.x, c.y * scale.y);
            box.size = new Vector2(Mathf.Abs(2f * e.x * scale.x), Mathf.Abs(2f * e.y * scale.y));
        }
        else if (d.colliderKind == 3)
        {
            if (sprite.BoxCollider2DField != null && sprite.BoxCollider2DField.enabled)
                sprite.BoxCollider2DField.enabled = false;
            FitPaths(sprite, sprite.PolygonColliders, d.polygonPaths, scale);
            FitPaths(sprite, sprite.EdgeColliders, d.edgePaths, scale);
        }
        else if (d.colliderKind == 1)
        {
            if (sprite.BoxCollider2DField != null && sprite.BoxCollider2DField.enabled)
                sprite.BoxCollider2DField.enabled = false;
            SwitchOffAll(sprite.PolygonColliders, 0);
            SwitchOffAll(sprite.EdgeColliders, 0);
        }
    }

    static void SwitchOffAll<T>(List<T> colliders, int from) where T : Collider2D
    {
        for (int i = from; i < colliders.Count; ++i)
            if (colliders[i] != null && colliders[i].enabled)
                colliders[i].enabled = false;
    }

    static Vector2[] ScaledPoints(Vector2[] points, Vector3 scale)
    {
        if (scale.x == 1f && scale.y == 1f)
            return points;
        Vector2[] scaled = new Vector2[points.Length];
        for (int i = 0; i < points.Length; ++i)
            scaled[i] = new Vector2(points[i].x * scale.x, points[i].y * scale.y);
        return scaled;
    }

    static void FitPaths<T>(Pix2dBaseSprite sprite, List<T> colliders, Pix2dSpriteColliderPath[] paths, Vector3 scale) where T : Collider2D
    {
        int n = paths == null ? 0 : paths.Length;
        for (int i = 0; i < colliders.Count; ++i)
            if (colliders[i] == null)
                colliders[i] = sprite.gameObject.AddComponent<T>();
        while (colliders.Count < n)
            colliders.Add(sprite.gameObject.AddComponent<T>());
        for (int i = 0; i < n; ++i)
        {
            T c = colliders[i];
            if (!c.enabled)
                c.enabled = true;
            Vector2[] points = ScaledPoints(paths[i].points, scale);
            PolygonCollider2D polygon = c as PolygonCollider2D;
            if (polygon != null)
                polygon.points = points;
            else
                (c as EdgeCollider2D).points = points;
        }
        SwitchOffAll(colliders, n);
    }

    static void Update3D(Pix2dBaseSprite sprite, Pix2dSpriteDefinition d, Vector3 scale)
    {
        if (d.colliderKind == 2 && sprite.BoxColliderField == null)
        {
            sprite.BoxColliderField = sprite.GetComponent<BoxCollider>();
            if (sprite.BoxColliderField == null)
                sprite.BoxColliderField = sprite.gameObject.AddComponent<BoxCollider>();
        }
        BoxCollider box = sprite.BoxColliderField;
        if (box == null || d.colliderKind == 0)
            return;
        if (d.colliderKind == 2)
        {
            Vector3 c = d.colliderPoints[0], e = d.colliderPoints[1];
            box.center = new Vector3(c.x * scale.x, c.y * scale.y, c.z * scale.z);
            box.size = new Vector3(2f * e.x * scale.x, 2f * e.y * scale.y, 2f * e.z * scale.z);
        }
        else
        {
            // Out of reach rather than removed, so a later box sprite reuses it.
            box.center = new Vector3(0f, 0f, -100000f);
            box.size = Vector3.zero;
        }
    }

    public static void Create(Pix2dBaseSprite sprite)
    {
        Pix2dSpriteDefinition d = sprite.DefinitionForColliders;
        if (d == null || d.colliderKind == 0)
            return;
        if (d.physicsKind == 1)
        {
            sprite.UpdateCollider();
            return;
        }
        if (d.physicsKind != 0)
            return;
        if (sprite.GetComponent<Collider>() != null)
        {
            sprite.BoxColliderField = sprite.GetComponent<BoxCollider>();
            sprite.MeshColliderField = sprite.GetComponent<MeshCollider>();
        }
        if ((sprite.ForceBoxCollider() || d.colliderKind == 2) && sprite.MeshColliderField == null)
        {
            if (sprite.BoxColliderField == null)
                sprite.BoxColliderField = sprite.gameObject.AddComponent<BoxCollider>();
            sprite.UpdateCollider();
            return;
        }
        if (d.colliderKind == 3 && sprite.BoxColliderField == null)
        {
            if (sprite.MeshColliderField == null)
                sprite.MeshColliderField = sprite.gameObject.AddComponent<MeshCollider>();
            if (sprite.MeshColliderMesh == null)
            {
                Mesh mesh = new Mesh();
                mesh.hideFlags = (HideFlags)Pix2dBaseSprite.MeshHideFlags;
                sprite.MeshColliderMesh = mesh;
            }
            sprite.MeshColliderMesh.Clear();
            Vector3 scale = sprite.scale;
            Vector3[] positions = new Vector3[d.colliderPoints.Length];
            for (int i = 0; i < positions.Length; ++i)
                positions[i] = new Vector3(d.colliderPoints[i].x * scale.x, d.colliderPoints[i].y * scale.y, d.colliderPoints[i].z * scale.z);
            sprite.MeshColliderPositions = positions;
            sprite.MeshColliderMesh.vertices = positions;
            float handedness = scale.x * scale.y * scale.z;
            sprite.MeshColliderMesh.triangles = handedness >= 0f ? d.colliderTriangles : d.colliderTrianglesMirrored;
            MeshCollider mc = sprite.MeshColliderField;
            mc.sharedMesh = sprite.MeshColliderMesh;
            mc.convex = d.meshColliderConvex;
            mc.smoothSphereCollisions = d.meshColliderSmoothSpheres;
            Rigidbody body = sprite.GetComponent<Rigidbody>();
            if (body != null)
                body.centerOfMass = Vector3.zero;
            sprite.UpdateCollider();
            return;
        }
        if (d.colliderKind != 1 && Application.isPlaying)
            Debug.LogError("Pix2d: sprite " + sprite.name + " keeps a collider of another shape than its definition asks");
        sprite.UpdateCollider();
    }
}
