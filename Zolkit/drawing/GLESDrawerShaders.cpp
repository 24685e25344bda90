#include "Zolkit/drawing/GLESDrawer.h"

#include <GL/glew.h>

#include "Zolkit/helper/DebugLog.h"
#include "Zolkit/helper/UTF8File.h"

// The shader drawer's programs: compiling, selecting, uniforms, releasing;
// and the blend modes.

namespace
{
std::string utf8(const std::wstring& text)
{
    std::string out;
    UTF8File::wstringToChar(text, out, true);
    return out;
}
}

void GLESDrawer::printInfoLog(unsigned int object, bool isProgram)
{
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    ZLOG(L"infologLength = " << length);
    if (length <= 0)
        return;
    std::vector<char> text((std::size_t)length + 1, '\0');
    GLsizei written = 0;
    if (isProgram)
        glGetProgramInfoLog(object, length, &written, text.data());
    else
        glGetShaderInfoLog(object, length, &written, text.data());
    std::wstring wide;
    UTF8File::charToWstring(std::string(text.data()), wide);
    ZLOG(wide);
}

ShaderProgram& GLESDrawer::selectedShader()
{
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
    ZLOG(prefix << L"Loading shader " << name);
    if (!canSupport(Shaders))
    {
        ZLOG(prefix << L"System does not support shaders. Shader " << name << L" not loaded.");
        return false;
    }
    glUseProgram(0);
    std::string vertexText = utf8(vertexSource);
    std::string fragmentText = utf8(fragmentSource);
    const char* vertexPtr = vertexText.c_str();
    const char* fragmentPtr = fragmentText.c_str();

    GLuint vertexShader = glCreateShader(GL_VERTEX_SHADER);
    GLuint fragmentShader = glCreateShader(GL_FRAGMENT_SHADER);
    glShaderSource(vertexShader, 1, &vertexPtr, nullptr);
    glShaderSource(fragmentShader, 1, &fragmentPtr, nullptr);
    glCompileShader(vertexShader);
    glCompileShader(fragmentShader);

    bool ok = true;
    GLint status = 0;
    glGetShaderiv(vertexShader, GL_COMPILE_STATUS, &status);
    if (status == 0)
    {
        ZLOG(prefix << L"loadShader(); Could not compile Vertex shader " << name);
        ok = false;
    }
    glGetShaderiv(fragmentShader, GL_COMPILE_STATUS, &status);
    if (status == 0)
    {
        ZLOG(prefix << L"loadShader(); Could not compile Fragment shader " << name);
        ok = false;
    }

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
    currentShader = nullptr;
    ZLOG(prefix << L"Shader " << name << L" loaded.");

    resetDrawingArea();
    if (!currentShaderName.empty())
        glUseProgram(selectedShader().program);
    return true;
}

void GLESDrawer::useShader(const std::wstring& name)
{
    currentShaderName = name.empty() ? std::wstring(defaultShaderName) : name;
    currentShader = nullptr;
    glUseProgram(selectedShader().program);
}

void GLESDrawer::addShaderUniform(const std::wstring& uniformName)
{
    ShaderProgram& shader = selectedShader();
    shader.uniforms[uniformName] = glGetUniformLocation(shader.program, utf8(uniformName).c_str());
    projection.current.setOrtho(0.0f, areaSize.x, areaSize.y, 0.0f);
    uploadProjection();
    modelview.current.setIdentity();
    uploadModelview();
}

void GLESDrawer::setShaderUniform(const std::wstring& uniformName, float value)
{
    ShaderProgram& shader = selectedShader();
    auto it = shader.uniforms.find(uniformName);
    if (it == shader.uniforms.end())
        return;
    glUniform1f(it->second, value);
}

void GLESDrawer::releaseShader(const std::wstring& name)
{
    ZLOG(prefix << L"Releasing shader " << name);
    auto it = shaderPrograms.find(name);
    if (it == shaderPrograms.end())
    {
        ZLOG(prefix << L"Could not find shader " << name << L" to release.");
        return;
    }
    glDeleteProgram(it->second.program);
    shaderPrograms.erase(it);
    currentShader = nullptr;
    ZLOG(prefix << L"Shader " << name << L" released.");
}

void GLESDrawer::setBlendMode(int mode)
{
    if (mode == 0)
    {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBlendEquation(GL_FUNC_ADD);
        return;
    }
    if (mode == 1)
    {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glBlendEquation(GL_FUNC_ADD);
        return;
    }
    auto it = customBlendModes.find(mode);
    if (it == customBlendModes.end() || !it->second)
    {
        ZLOG(prefix << L"Could not find custom blend mode: " << mode);
        return;
    }
    it->second->apply();
}

void GLESDrawer::addCustomBlendMode(int mode, CustomBlendMode* blendMode)
{
    customBlendModes.emplace(mode, blendMode);
}
