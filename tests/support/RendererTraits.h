#pragma once
// What the tests that run one body for both renderers need to know about each:
// its log prefix, where its font table is reached, the shader language of its
// custom shaders, and where the two are meant to differ.

#include <string>

#include <gtest/gtest.h>

#include "Zolkit/drawing/FontAtlas.h"
#include "Zolkit/drawing/FontTable.h"
#include "Zolkit/drawing/GLESDrawer.h"
#include "Zolkit/drawing/GLImmediateDrawer.h"

template <class D>
struct RendererTraits;

template <>
struct RendererTraits<GLESDrawer>
{
    static constexpr bool shaderRenderer = true;
    static std::wstring log(const std::wstring& message) { return L"GLESDrawer: " + message; }

    // Every segment of a thick polyline is drawn, the first and last included.
    static constexpr bool drawsEndSegments = true;
    // Switching to the frame buffer starts it from an identity model-view.
    static constexpr bool frameBufferKeepsModelview = false;
    // drawText lays out at scale 1 and scales the cached geometry when drawing.
    static constexpr bool layoutAtCallScale = false;

    static std::wstring nullImageRefused(const std::wstring& name)
    {
        return log(L"Could not load image " + name + L" No data passed in!");
    }

    static const FontTable::FontRecord* findFont(GLESDrawer& drawer, const std::wstring& name)
    {
        return drawer.getTextRenderer().findFont(name);
    }
    static void setFontAtlasCreator(GLESDrawer& drawer, FontAtlas::Creator* creator)
    {
        drawer.getTextRenderer().setFontAtlasCreator(creator);
    }

    static constexpr const wchar_t* brokenVertex = L"#version 150\nthis is not glsl;\n";
    static constexpr const wchar_t* brokenFragment = L"#version 150\nvoid main() {}\n";
    // The default interface, with the colour's red replaced by a uniform.
    static constexpr const wchar_t* tintVertex =
        L"#version 150\nin vec4 zktVertexPosition;\nin vec4 zktVertexColour;\n"
        L"in vec2 zktBaseTexCoords;\nuniform mat4x4 zktProjectionMatrix;\n"
        L"uniform mat4x4 zktModelviewMatrix;\nvoid main() {\n"
        L"gl_Position = zktModelviewMatrix * zktVertexPosition * zktProjectionMatrix; }\n";
    static constexpr const wchar_t* tintFragment =
        L"#version 150\nuniform vec4 zktColour;\nuniform float zktTextureExists;\n"
        L"uniform float zktUseVertexColour;\nuniform float redness;\nout vec4 out_FragColor;\n"
        L"void main() { out_FragColor = vec4(redness, zktColour.g, zktColour.b, 1.0); }\n";
};

template <>
struct RendererTraits<GLImmediateDrawer>
{
    static constexpr bool shaderRenderer = false;
    static std::wstring log(const std::wstring& message) { return L"GLImmediateDrawer: " + message; }

    // Only the inner segments of a thick polyline are drawn (point 1 to point
    // n - 2): the first and last points only give the direction at the ends.
    static constexpr bool drawsEndSegments = false;
    // A model-view set before switching to the frame buffer applies inside it.
    static constexpr bool frameBufferKeepsModelview = true;
    // drawText lays the text out at the call's scale.
    static constexpr bool layoutAtCallScale = true;

    static std::wstring nullImageRefused(const std::wstring& name)
    {
        return log(L"loadSingleImage() could not load image << " + name + L" No data passed in!");
    }

    static const FontTable::FontRecord* findFont(GLImmediateDrawer& drawer, const std::wstring& name)
    {
        return drawer.findFont(name);
    }
    static void setFontAtlasCreator(GLImmediateDrawer& drawer, FontAtlas::Creator* creator)
    {
        drawer.setFontAtlasCreator(creator);
    }

    static constexpr const wchar_t* brokenVertex = L"this is not glsl;\n";
    static constexpr const wchar_t* brokenFragment = L"void main() { gl_FragColor = vec4(1.0); }\n";
    // Red from a uniform, green from the texture on unit 0 through "base".
    static constexpr const wchar_t* tintVertex =
        L"void main() { gl_Position = ftransform(); gl_TexCoord[0] = gl_MultiTexCoord0; }\n";
    static constexpr const wchar_t* tintFragment =
        L"uniform sampler2D base;\nuniform float redness;\n"
        L"void main() { gl_FragColor = vec4(redness, texture2D(base, gl_TexCoord[0].st).g, 0.0, 1.0); }\n";
};

// CTest names each case after its type: Suite.Test<GLESDrawer>.
typedef testing::Types<GLESDrawer, GLImmediateDrawer> BothRenderers;

