#pragma once
// What lays a TextMesh out: the cached text mesh of its settings, scaled by
// its character size and the font's pixel scale (y flipped, so the text
// reads upwards in the world), placed by its anchor and copied into the
// TextMesh's own mesh. Installed into TextMesh when the module starts.

class TextMesh;
class Font;

void BuildTextMesh(TextMesh& textMesh);
/// The TextMesh's font, or the default font.
Font* GetTextMeshFont(const TextMesh& textMesh);
