#include "Zolkit/drawing/GLESDrawer.h"

#include <GL/glew.h>

#include <string>

#include "Zolkit/drawing/GLESDefaultShader.h"
#include "Zolkit/helper/UTF8File.h"

// The shader drawer's sprite batch: textured quads (images, sub-images,
// tiled images, text) that follow one another with one texture are gathered,
// their model-view applied on the CPU, and drawn with one call instead of
// one each. The triangles are those each quad's strip would give, vertex
// for vertex and in the same order, so the picture is the same. Anything
// else that touches GL draws the gathered quads first.

void GLESDrawer::setSpriteBatching(bool on)
{
    flushSprites();
    spriteBatching = on;
}

bool GLESDrawer::gathersSprites()
{
    if (!spriteBatching || spriteProgram == 0 || currentShaderName != defaultShaderName)
        return false;
    // Only the built-in shader: a custom one may use its uniforms otherwise.
    return selectedShader().program != 0;
}

void GLESDrawer::transformPoint(const Matrix4& m, float x, float y, float& outX, float& outY)
{
    // The shader's model-view x (x, y, 0, 1), column by column.
    outX = m.m[0] * x + m.m[4] * y + m.m[8] * 0.0f + m.m[12];
    outY = m.m[1] * x + m.m[5] * y + m.m[9] * 0.0f + m.m[13];
}

void GLESDrawer::gatherStrip(unsigned int texture, const float* strip, int count, const float* rgba)
{
    if (count < 3)
        return;
    if (texture != spriteTexture)
        flushSprites();
    spriteTexture = texture;

    // The strip's vertices in the current model-view.
    const Matrix4& m = modelview.current;
    if (spritePlaced.size() < static_cast<std::size_t>(4 * count))
        spritePlaced.resize(static_cast<std::size_t>(4 * count));
    float* xyst = spritePlaced.data();
    for (int i = 0; i < count; ++i)
    {
        transformPoint(m, strip[4 * i], strip[4 * i + 1], xyst[4 * i], xyst[4 * i + 1]);
        xyst[4 * i + 2] = strip[4 * i + 2];
        xyst[4 * i + 3] = strip[4 * i + 3];
    }

    // Triangle i of a strip is (i, i + 1, i + 2), its odd ones turned
    // round to (i + 1, i, i + 2): the same triangles, in the same order.
    auto emit = [&](int v) {
        const float* p = xyst + 4 * v;
        spriteVertices.insert(spriteVertices.end(), {p[0], p[1], p[2], p[3], rgba[0], rgba[1], rgba[2], rgba[3]});
    };
    for (int i = 0; i + 2 < count; ++i)
    {
        if (i % 2 == 0)
        {
            emit(i);
            emit(i + 1);
        }
        else
        {
            emit(i + 1);
            emit(i);
        }
        emit(i + 2);
    }
}

void GLESDrawer::flushSprites()
{
    if (spriteVertices.empty())
        return;
    bindVertexArray(spriteVertexArray);
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(spriteVertices.size() * sizeof(float));
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer);
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, spriteVertices.data());
    if (spriteTexture != boundTexture)
    {
        glBindTexture(GL_TEXTURE_2D, spriteTexture);
        boundTexture = spriteTexture;
    }
    // The sprite program keeps an identity model-view (the positions are
    // placed already) and takes the projection in force.
    glUseProgram(spriteProgram);
    glUniformMatrix4fv(spriteProjectionUniform, 1, GL_FALSE, projection.current.m);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(spriteVertices.size() / 8));
    glUseProgram(selectedShader().program);
    spriteVertices.clear();
}

namespace
{
GLuint compileStage(GLenum type, const wchar_t* source)
{
    std::string text;
    UTF8File::wstringToChar(source, text, true);
    const char* p = text.c_str();
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &p, nullptr);
    glCompileShader(shader);
    GLint status = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == 0)
    {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}

void GLESDrawer::makeSpriteGeometry()
{
    // The program: the default vertex stage and the sprite fragment stage.
    // Should it not build, sprites are simply drawn one by one.
    GLuint vertexShader = compileStage(GL_VERTEX_SHADER, glesDefaultVertexShader);
    GLuint fragmentShader = compileStage(GL_FRAGMENT_SHADER, glesSpriteFragmentShader);
    GLuint program = vertexShader && fragmentShader ? glCreateProgram() : 0;
    if (program != 0)
    {
        glAttachShader(program, vertexShader);
        glAttachShader(program, fragmentShader);
        glBindAttribLocation(program, 0, "zktVertexPosition");
        glBindAttribLocation(program, 1, "zktBaseTexCoords");
        glBindAttribLocation(program, 2, "zktVertexColour");
        glLinkProgram(program);
        GLint status = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &status);
        if (status == 0)
        {
            glDeleteProgram(program);
            program = 0;
        }
    }
    if (vertexShader)
        glDeleteShader(vertexShader);
    if (fragmentShader)
        glDeleteShader(fragmentShader);
    if (program != 0)
    {
        glUseProgram(program);
        const Matrix4 identity;
        glUniformMatrix4fv(glGetUniformLocation(program, "zktModelviewMatrix"), 1, GL_FALSE, identity.m);
        glUniform1f(glGetUniformLocation(program, "zktTextureExists"), 1.0f);
        glUniform1i(glGetUniformLocation(program, "zktBaseTexture"), 0);
        spriteProjectionUniform = glGetUniformLocation(program, "zktProjectionMatrix");
        glUseProgram(selectedShader().program);
        spriteProgram = program;
    }

    glGenVertexArrays(1, &spriteVertexArray);
    glBindVertexArray(spriteVertexArray);
    spriteBuffer = makeArrayBuffer(nullptr, 0, GL_STREAM_DRAW);
    enableFloatAttribute(positionAttribute, 2, 32, 0);
    enableFloatAttribute(texCoordAttribute, 2, 32, 8);
    enableFloatAttribute(colourAttribute, 4, 32, 16);
    glBindVertexArray(0);
    boundVertexArray = 0;
}
