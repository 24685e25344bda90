/*
 * Compiles, links, selects and releases shader programs, and sets the blend mode. Programs are
 * kept by name in `shaderPrograms`. `selectedShader` caches a pointer to the record for
 * `currentShaderName`, and every step that changes the map or the selection clears that pointer so
 * it is looked up again. Extra uniforms must be registered with `addShaderUniform` on the selected
 * program before `setShaderUniform` can set them. A failed load leaves nothing registered and
 * restores the previous GL program.
 */
#include "Zolkit/drawing/GLESDrawer.h"

#include <GL/glew.h>

#include "Zolkit/drawing/GLDrawerCommon.h"
#include "Zolkit/helper/DebugLog.h"

// The shader drawer's programs: compiling, selecting, uniforms, releasing;
// and the blend modes.

void GLESDrawer::printInfoLog(unsigned int object, bool isProgram)
{
    GLDrawerCommon::printInfoLog(object, isProgram);
}

ShaderProgram& GLESDrawer::selectedShader()
{
    // Looked up with `[]`, so a name that is not loaded yields a record rather than a failure.
    if (!currentShader)
        currentShader = &shaderPrograms[currentShaderName];
    return *currentShader;
}

const ShaderProgram* GLESDrawer::findShader(const std::wstring& name) const
{
    auto it = shaderPrograms.find(name);
    return it == shaderPrograms.end() ? nullptr : &it->second;
}

bool GLESDrawer::loadShader(const std::wstring& vertexSource, const std::wstring& fragmentSource,
                            const std::wstring& name)
{
    flushSprites();
    ZLOG(prefix << L"Loading shader " << name);
    // Returns before any GL state is touched.
    if (!canSupport(Shaders))
    {
        ZLOG(prefix << L"System does not support shaders. Shader " << name << L" not loaded.");
        return false;
    }
    // No program is current while building. Every exit below either restores the selection or
    // selects the new program.
    glUseProgram(0);
    GLuint vertexShader = 0;
    GLuint fragmentShader = 0;
    // `ok` is carried through the link step, so even after a compile error every info log is
    // printed before cleanup.
    bool ok = GLDrawerCommon::compileShaders(prefix, name, vertexSource, fragmentSource, vertexShader, fragmentShader);
    GLint status = 0;

    // Puts the selected program back after a failure (loading began with 0).
    auto restoreSelection = [this]() {
        if (!currentShaderName.empty())
            glUseProgram(selectedShader().program);
    };

    GLuint program = glCreateProgram();
    if (program == 0)
    {
        ZLOG(prefix << L"Could not create shader program for shader " << name);
        glDeleteShader(vertexShader);
        glDeleteShader(fragmentShader);
        restoreSelection();
        return false;
    }
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    // Fixed locations 0, 1 and 2, the same as the sprite program binds, are set before linking so
    // the drawer's vertex arrays work with every loaded program.
    glBindAttribLocation(program, 0, "zktVertexPosition");
    glBindAttribLocation(program, 1, "zktBaseTexCoords");
    glBindAttribLocation(program, 2, "zktVertexColour");
    positionAttribute = 0;
    texCoordAttribute = 1;
    colourAttribute = 2;
    glLinkProgram(program);
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status == 0)
    {
        ZLOG(prefix << L"loadShader(); Could not link shader " << name);
        ok = false;
    }

    ZLOG(L"Vertex shader infolog for " << name);
    printInfoLog(vertexShader, false);
    ZLOG(L"Fragment shader infolog for " << name);
    printInfoLog(fragmentShader, false);
    ZLOG(L"Shader program infolog for " << name);
    printInfoLog(program, true);

    if (!ok)
    {
        // A shader that does not build is not registered: free what was made.
        glDeleteProgram(program);
        glDeleteShader(vertexShader);
        glDeleteShader(fragmentShader);
        restoreSelection();
        return false;
    }

    // The new program must be current for the uniform writes below to reach it.
    glUseProgram(program);
    ShaderProgram record;
    record.program = program;
    record.projectionUniform = glGetUniformLocation(program, "zktProjectionMatrix");
    record.modelviewUniform = glGetUniformLocation(program, "zktModelviewMatrix");
    record.colourUniform = glGetUniformLocation(program, "zktColour");
    record.baseTextureUniform = glGetUniformLocation(program, "zktBaseTexture");
    record.textureExistsUniform = glGetUniformLocation(program, "zktTextureExists");
    record.useVertexColourUniform = glGetUniformLocation(program, "zktUseVertexColour");
    // The drawing operations expect these between operations.
    glUniform1f(record.textureExistsUniform, 1.0f);
    glUniform1f(record.useVertexColourUniform, 0.0f);
    shaderPrograms.emplace(name, record);
    // The cached pointer is cleared so the next `selectedShader` looks the record up again.
    currentShader = nullptr;
    ZLOG(prefix << L"Shader " << name << L" loaded.");

    resetDrawingArea();
    // The previously selected program becomes current again. Loading alone does not switch
    // shaders.
    if (!currentShaderName.empty())
        glUseProgram(selectedShader().program);
    return true;
}

void GLESDrawer::useShader(const std::wstring& name)
{
    flushSprites();
    // An empty name selects the default shader.
    currentShaderName = name.empty() ? std::wstring(defaultShaderName) : name;
    currentShader = nullptr;
    glUseProgram(selectedShader().program);
}

void GLESDrawer::addShaderUniform(const std::wstring& uniformName)
{
    flushSprites();
    ShaderProgram& shader = selectedShader();
    // The name is converted to UTF-8 for GL. If the program has no such uniform, the stored
    // location is -1, and GL ignores writes to -1. The projection and an identity model-view are
    // then sent to this program.
    shader.uniforms[uniformName] = glGetUniformLocation(shader.program, GLDrawerCommon::utf8(uniformName).c_str());
    projection.current.setOrtho(0.0f, areaSize.x, areaSize.y, 0.0f);
    uploadProjection();
    modelview.current.setIdentity();
    uploadModelview();
}

void GLESDrawer::setShaderUniform(const std::wstring& uniformName, float value)
{
    flushSprites();
    ShaderProgram& shader = selectedShader();
    auto it = shader.uniforms.find(uniformName);
    // Names never registered on the selected program are ignored.
    if (it == shader.uniforms.end())
        return;
    glUniform1f(it->second, value);
}

void GLESDrawer::releaseShader(const std::wstring& name)
{
    flushSprites();
    ZLOG(prefix << L"Releasing shader " << name);
    auto it = shaderPrograms.find(name);
    if (it == shaderPrograms.end())
    {
        ZLOG(prefix << L"Could not find shader " << name << L" to release.");
        return;
    }
    glDeleteProgram(it->second.program);
    shaderPrograms.erase(it);
    // The cached pointer may refer to the erased record, so it is cleared.
    currentShader = nullptr;
    ZLOG(prefix << L"Shader " << name << L" released.");
}

void GLESDrawer::setBlendMode(int mode)
{
    flushSprites();
    // Pending sprites are drawn before the blend function changes, so they keep the mode they were
    // gathered under.
    GLDrawerCommon::setBlendMode(mode, customBlendModes, prefix, GLEW_VERSION_1_4);
}

void GLESDrawer::addCustomBlendMode(int mode, CustomBlendMode* blendMode)
{
    customBlendModes.emplace(mode, blendMode);
}
