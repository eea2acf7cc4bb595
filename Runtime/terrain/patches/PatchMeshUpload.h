#pragma once
// A patch's vertices and index strip into its vertex buffer: position,
// normal and one texture coordinate interleaved, the coordinate serving
// both texture channels.

class PatchQuadTree;
class VBO;
struct PatchNode;

/// Fills and uploads the 289 vertices; the node gets its local bounds and vertex count.
void UpdatePatchMesh(VBO& buffer, PatchNode& node, const PatchQuadTree& tree);
/// Uploads the shared strip of the node's edge mask; the node gets its index count and topology.
void UpdatePatchIndices(VBO& buffer, PatchNode& node);
