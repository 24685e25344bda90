/*
 * Gives the fixed-function drawer its text, custom shader and blend calls, each passed on to a
 * shared helper: fonts go through the font table, shader programs live in shaderPrograms keyed by
 * name, and blend modes go to GLDrawerCommon. Text is laid out into a TextLayout against the
 * font's glyph map, with characters the map lacks added through onMissingGlyph, and is then drawn
 * from the resulting placements. A shader is selected by name with useShader, and addShaderUniform
 * and setShaderUniform act on that selected program, so they must come after it. Calls that upload
 * a texture clear boundTexture so the next draw binds its texture again.
 */
#include "Zolkit/drawing/GLImmediateDrawer.h"

#include <GL/glew.h>

#include "Zolkit/drawing/GLDrawerCommon.h"
#include "Zolkit/helper/DebugLog.h"

// The fixed-function drawer's fonts and text (through the font table both
// drawers share), custom shaders with their uniforms, and the blend modes.

// --- fonts and text ---------------------------------------------------------

void GLImmediateDrawer::loadFont(const std::wstring& fileBaseName, float pixelSize, const std::wstring& fontName)
{
    // The font's atlas goes into the image table as loadTextureAtlas's would.
    images.linearFiltering = linearFiltering;
    fonts.loadFont(fileBaseName, pixelSize, fontName);
    // Loading a font ends with no texture bound, so the cached binding is cleared and the next
    // draw binds its texture again instead of trusting a stale id.
    boundTexture = 0;
}

void GLImmediateDrawer::releaseFont(const std::wstring& fontName)
{
    fonts.releaseFont(fontName);
}

void GLImmediateDrawer::drawText(const std::wstring& text, const std::wstring& fontName, TextLayout& layout,
                                 const TwoFloats& position, float maxWidth, int alignment, float scale,
                                 const float* colour, float alpha)
{
    // An unknown font name draws nothing and leaves the layout untouched.
    FontTable::FontRecord* font = fonts.find(fontName);
    if (!font)
        return;
    // Laid out at the call's scale, and only while the layout is empty: its
    // owner clears it when the text (or the scale) changes.
    if (layout.glyphs.empty())
        layout.layout(text, font->glyphs, maxWidth, scale, alignment, fontName, this);
    fonts.drawPlacements(layout, position, scale, colour, alpha);
}

void GLImmediateDrawer::drawTextDirect(const std::wstring& text, const std::wstring& fontName,
                                       const TwoFloats& position, float maxWidth, int alignment, float scale,
                                       const float* colour, float alpha)
{
    FontTable::FontRecord* font = fonts.find(fontName);
    if (!font)
        return;
    // Laid out afresh on every call into the one member layout, so layout cost is paid on each
    // draw; drawText with a kept layout avoids that for text that repeats.
    directLayout.layout(text, font->glyphs, maxWidth, scale, alignment, fontName, this);
    fonts.drawPlacements(directLayout, position, scale, colour, alpha);
}

GlyphMap::iterator GLImmediateDrawer::onMissingGlyph(wchar_t character, GlyphMap* glyphs,
                                                     const std::wstring& fontName)
{
    // Called back during layout for a character the font's map lacks; returns the map position of
    // the glyph just added.
    GlyphMap::iterator glyph = fonts.loadMissingGlyph(character, glyphs, fontName);
    // The upload bound the font's page and then none.
    boundTexture = 0;
    return glyph;
}

// --- custom shaders ---------------------------------------------------------

const GLImmediateDrawer::ImmediateShaderProgram* GLImmediateDrawer::findShader(const std::wstring& name) const
{
    auto it = shaderPrograms.find(name);
    // The pointer stays valid until that name is released, since std::map does not move its
    // elements.
    return it == shaderPrograms.end() ? nullptr : &it->second;
}

bool GLImmediateDrawer::loadShader(const std::wstring& vertexSource, const std::wstring& fragmentSource,
                                   const std::wstring& name)
{
    ZLOG(prefix << L"Loading shader " << name);
    if (!canSupport(Shaders))
    {
        ZLOG(prefix << L"System does not support shaders. Shader " << name << L" not loaded.");
        return false;
    }
    GLuint vertexShader = 0;
    GLuint fragmentShader = 0;
    // A failed compile only clears ok; the steps below still run, and the program is deleted at
    // the end instead of registered.
    bool ok = GLDrawerCommon::compileShaders(prefix, name, vertexSource, fragmentSource, vertexShader, fragmentShader);
    GLint status = 0;

    GLuint program = glCreateProgram();
    if (program == 0)
    {
        ZLOG(prefix << L"Could not create shader program for shader " << name);
        glDeleteShader(vertexShader);
        glDeleteShader(fragmentShader);
        return false;
    }
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status == 0)
    {
        ZLOG(prefix << L"loadShader(); Could not link shader " << name);
        ok = false;
    }

    // Info logs are printed only on GL 2.0 or later, for both shaders and the program, whether or
    // not the build succeeded.
    if (GLDrawerCommon::glVersionAtLeast(2, 0))
    {
        ZLOG(L"Vertex shader infolog for " << name);
        GLDrawerCommon::printInfoLog(vertexShader, false);
        ZLOG(L"Fragment shader infolog for " << name);
        GLDrawerCommon::printInfoLog(fragmentShader, false);
        ZLOG(L"Shader program infolog for " << name);
        GLDrawerCommon::printInfoLog(program, true);
    }

    // The program keeps what it needs; the shader objects go with it.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    if (!ok)
    {
        // A shader that does not build is not registered.
        glDeleteProgram(program);
        return false;
    }

    ImmediateShaderProgram record;
    record.program = program;
    // The location of a uniform named base, or -1 when the program has none.
    record.baseUniform = glGetUniformLocation(program, "base");
    if (!shaderPrograms.emplace(name, record).second)
    {
        // The first program under this name stays; this one could never be used.
        ZLOG(prefix << L"Shader " << name << L" is already loaded; keeping the first.");
        glDeleteProgram(program);
        // Still reports success, since the name resolves to a working program.
        return true;
    }
    ZLOG(prefix << L"Shader " << name << L" loaded.");
    return true;
}

void GLImmediateDrawer::useShader(const std::wstring& name)
{
    // Stored before the support check, so the selection is recorded even when no program can be
    // bound.
    currentShaderName = name;
    if (!caps.shaders)
        return;
    // A name never loaded selects fixed-function drawing (program 0).
    const ImmediateShaderProgram* shader = name.empty() ? nullptr : findSelectedShader();
    glUseProgram(shader ? shader->program : 0);
}

void GLImmediateDrawer::addShaderUniform(const std::wstring& uniformName)
{
    ImmediateShaderProgram* shader = findSelectedShader();
    if (!caps.shaders || !shader || shader->program == 0)
        return;
    // The location is looked up once and cached under the wide name; a name the program lacks
    // stores -1, which glUniform1f silently ignores.
    shader->uniforms[uniformName] = glGetUniformLocation(shader->program, GLDrawerCommon::utf8(uniformName).c_str());
}

void GLImmediateDrawer::setShaderUniform(const std::wstring& uniformName, float value)
{
    // glUniform1f writes to whichever program is bound, so useShader with this name must come
    // first; a uniform never added is skipped.
    ImmediateShaderProgram* shader = findSelectedShader();
    if (!caps.shaders || !shader)
        return;
    auto it = shader->uniforms.find(uniformName);
    if (it != shader->uniforms.end())
        glUniform1f(it->second, value);
}

void GLImmediateDrawer::releaseShader(const std::wstring& name)
{
    ZLOG(prefix << L"Releasing shader " << name);
    auto it = shaderPrograms.find(name);
    if (it == shaderPrograms.end())
    {
        ZLOG(prefix << L"Could not find shader " << name << L" to release.");
        return;
    }
    // Without shader support no GL program exists, so only the record is removed.
    if (caps.shaders && it->second.program != 0)
        glDeleteProgram(it->second.program);
    shaderPrograms.erase(it);
    ZLOG(prefix << L"Shader " << name << L" released.");
}

// --- blending ---------------------------------------------------------------

void GLImmediateDrawer::setBlendMode(int mode)
{
    GLDrawerCommon::setBlendMode(mode, customBlendModes, prefix, caps.blendEquation);
}

void GLImmediateDrawer::addCustomBlendMode(int mode, CustomBlendMode* blendMode)
{
    // emplace keeps the first pointer registered for a mode; a second one for the same mode is
    // dropped.
    customBlendModes.emplace(mode, blendMode);
}
