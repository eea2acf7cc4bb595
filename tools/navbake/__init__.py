"""The navigation bake from geometry: a voxel height field of the scene's
triangles, its walkable spans eroded by the agent, cut into regions whose
contours become the tiles' convex polygons (tools/navmesh-bake)."""
