#pragma once
// The shader drawer's built-in "-default-shader-": uniform colour (or vertex
// colour) times the texture (when one is bound).

extern const wchar_t* const glesDefaultVertexShader;
extern const wchar_t* const glesDefaultFragmentShader;
// The sprite batch's: the same vertex stage, the colour from the vertices.
extern const wchar_t* const glesSpriteFragmentShader;
