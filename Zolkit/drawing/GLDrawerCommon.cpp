/*
 * Stateless GL helpers shared by the drawers, each acting on the current context. They read
 * implementation strings and the version, log them, clear the window and fit the viewport, read
 * back the screen, compile shader pairs and choose blend functions. None keeps state between
 * calls; each needs a current GL context.
 */
#include "Zolkit/drawing/GLDrawerCommon.h"

#include <GL/glew.h>

#include <cstdio>

#include "Zolkit/helper/DebugLog.h"
#include "Zolkit/helper/UTF8File.h"

std::wstring GLDrawerCommon::glString(unsigned int name)
{
    std::wstring out;
    const GLubyte* text = glGetString(name);
    // glGetString returns null without a usable context, so the result stays empty.
    if (text)
        UTF8File::charToWstring(reinterpret_cast<const char*>(text), out);
    return out;
}

std::string GLDrawerCommon::utf8(const std::wstring& text)
{
    std::string out;
    UTF8File::wstringToChar(text, out, true);
    return out;
}

bool GLDrawerCommon::glVersionAtLeast(int major, int minor)
{
    const GLubyte* text = glGetString(GL_VERSION);
    int hasMajor = 0, hasMinor = 0;
    // Example: "2.1 Mesa" reads as 2 and 1, so (2, 0) passes and (3, 0) fails; text not starting
    // with two numbers gives false.
    if (!text || std::sscanf(reinterpret_cast<const char*>(text), "%d.%d", &hasMajor, &hasMinor) != 2)
        return false;
    return hasMajor > major || (hasMajor == major && hasMinor >= minor);
}

void GLDrawerCommon::logImplementation(const std::wstring& prefix)
{
    ZLOG(prefix << L"OpenGL implementation = " << glString(GL_VENDOR) << L" : " << glString(GL_RENDERER) << L" : "
                << glString(GL_VERSION));
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    ZLOG(prefix << L"GL_MAX_TEXTURE_SIZE = " << maxTexture);
}

void GLDrawerCommon::applyFit(const DrawingAreaFit& fit, int windowWidth, int windowHeight)
{
    // The full-window viewport comes first, so the whole window is black before drawing; a fit
    // that is not letterboxed keeps this full viewport.
    glViewport(0, 0, windowWidth, windowHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (fit.letterboxed)
        glViewport((GLint)fit.viewportX, (GLint)fit.viewportY, (GLsizei)fit.viewportWidth,
                   (GLsizei)fit.viewportHeight);
}

void GLDrawerCommon::readScreenPixels(const TwoFloats& windowSize, std::vector<unsigned char>& out)
{
    int width = (int)windowSize.x;
    int height = (int)windowSize.y;
    std::size_t n = (std::size_t)height * (std::size_t)width * 3;
    // Waits for queued drawing to finish before reading.
    glFinish();
    out.assign(n, 0);
    // Alignment 1 packs rows without padding, to match n: a 1001-pixel row is 3003 bytes, which
    // the default alignment of 4 would pad to 3004.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, out.data());
}

void GLDrawerCommon::printInfoLog(unsigned int object, bool isProgram)
{
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    ZLOG(L"infologLength = " << length);
    if (length <= 0)
        return;
    // One byte more than reported and zero-filled, so the text is terminated whatever the driver
    // writes.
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

void GLDrawerCommon::setBlendMode(int mode, const std::map<int, CustomBlendMode*>& customModes,
                                  const std::wstring& prefix, bool hasBlendEquation)
{
    if (mode == 0 || mode == 1)
    {
        // Mode 0 is ordinary alpha blending and mode 1 is additive; both set the equation to plain
        // addition where the context has it.
        glBlendFunc(GL_SRC_ALPHA, mode == 0 ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
        if (hasBlendEquation)
            glBlendEquation(GL_FUNC_ADD);
        return;
    }
    auto it = customModes.find(mode);
    // A null entry counts as missing.
    if (it == customModes.end() || !it->second)
    {
        ZLOG(prefix << L"Could not find custom blend mode: " << mode);
        return;
    }
    it->second->apply();
}

bool GLDrawerCommon::compileShaders(const std::wstring& prefix, const std::wstring& name,
                                    const std::wstring& vertexSource, const std::wstring& fragmentSource,
                                    unsigned int& vertexShader, unsigned int& fragmentShader)
{
    std::string vertexText = utf8(vertexSource);
    std::string fragmentText = utf8(fragmentSource);
    const char* vertexPtr = vertexText.c_str();
    const char* fragmentPtr = fragmentText.c_str();

    // Both shaders are compiled before either status is checked, so both failures get logged.
    vertexShader = glCreateShader(GL_VERTEX_SHADER);
    fragmentShader = glCreateShader(GL_FRAGMENT_SHADER);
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
    return ok;
}
