#pragma once
// GL steps both drawers take the same way: the implementation's log lines,
// the viewport over a fitted window, the screen read-back, a shader's or
// program's information log, and the blend modes.

#include <map>
#include <string>
#include <vector>

#include "Zolkit/TwoFloats.h"
#include "Zolkit/drawing/CustomBlendMode.h"
#include "Zolkit/drawing/DrawingAreaFit.h"

class GLDrawerCommon
{
public:
    // glGetString as wide text; empty when the context gives nothing.
    static std::wstring glString(unsigned int name);
    static std::string utf8(const std::wstring& text);
    // Whether the version at the start of GL_VERSION ("2.1 Mesa ...") is at
    // least major.minor; false when it cannot be read.
    static bool glVersionAtLeast(int major, int minor);

    // "<prefix>OpenGL implementation = vendor : renderer : version", then
    // "<prefix>GL_MAX_TEXTURE_SIZE = n".
    static void logImplementation(const std::wstring& prefix);

    // The whole window cleared to opaque black, then the fitted viewport.
    static void applyFit(const DrawingAreaFit& fit, int windowWidth, int windowHeight);

    // The window's pixels, RGB, rows from the bottom, whatever the viewport.
    static void readScreenPixels(const TwoFloats& windowSize, std::vector<unsigned char>& out);

    // "infologLength = n" and the log itself when there is one.
    static void printInfoLog(unsigned int object, bool isProgram);
    // Makes and compiles a vertex and a fragment shader from their sources;
    // false (each failure logged under prefix) when either does not compile.
    // Both objects are made either way: the caller links or deletes them.
    static bool compileShaders(const std::wstring& prefix, const std::wstring& name, const std::wstring& vertexSource,
                               const std::wstring& fragmentSource, unsigned int& vertexShader,
                               unsigned int& fragmentShader);

    // 0 and 1 are the two built-in modes; any other number is looked up among
    // the custom ones (logged when missing). glBlendEquation only where the
    // context has it.
    static void setBlendMode(int mode, const std::map<int, CustomBlendMode*>& customModes,
                             const std::wstring& prefix, bool hasBlendEquation);
};
