#pragma once
// Glyphs of one FreeType face at one pixel size.

#include <string>
#include <vector>

#include "Zolkit/drawing/FreetypeSingleton.h"
#include "Zolkit/drawing/GlyphSource.h"
#include "Zolkit/helper/FilePath.h"

class FreetypeGlyphSource : public GlyphSource
{
public:
    // Opens the face and sets its size, logging any failure; isReady tells
    // whether both worked.
    FreetypeGlyphSource(const FilePath& path, float size);

    bool isReady() const { return ready; }

    bool measure(wchar_t c, GlyphMetrics& metrics) override;
    bool render(wchar_t c, GlyphMetrics& metrics, GlyphBitmap& bitmap) override;

private:
    void readMetrics(GlyphMetrics& metrics) const;

    // The face stays open for the process's life: FreeType closes it when
    // the library shuts down at exit, whatever order objects die in.
    FT_Face face = nullptr;
    bool ready = false;
    std::vector<unsigned char> expanded;  // grey copy of a 1-bit bitmap
};
