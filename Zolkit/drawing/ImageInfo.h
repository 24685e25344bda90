#pragma once
// What a drawer knows of one drawable name. The fixed-function drawer uses the
// first seven fields; the shader drawer all ten.

struct ImageInfo
{
    float width = 0.0f;   // size in source pixels (drawn at scale 1)
    float height = 0.0f;
    float u = 0.0f;       // left edge, fraction of the texture width
    float v = 0.0f;       // top edge, fraction of the texture height
    float uSize = 0.0f;
    float vSize = 0.0f;
    unsigned int texture = 0;
    unsigned int vertexArray = 0;   // shader drawer: the vertex array of this quad
    unsigned int vertexBuffer = 0;  // shader drawer: shared by all entries of an atlas
    int firstVertex = 0;            // shader drawer: first vertex of the quad in the buffer
};
