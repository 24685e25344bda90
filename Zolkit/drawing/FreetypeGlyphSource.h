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
    ~FreetypeGlyphSource() override;
    FreetypeGlyphSource(const FreetypeGlyphSource&) = delete;
    FreetypeGlyphSource& operator=(const FreetypeGlyphSource&) = delete;

    bool isReady() const { return ready; }

    bool measure(wchar_t c, GlyphMetrics& metrics) override;
    bool render(wchar_t c, GlyphMetrics& metrics, GlyphBitmap& bitmap) override;

private:
    void readMetrics(GlyphMetrics& metrics) const;

    // Closed with the source while the library is up; a source that outlives
    // the library (a static dying after it at exit) leaves it to the
    // library's shut-down, which has closed it already. Either way no face
    // is kept per atlas made, whatever order objects die in.
    FT_Face face = nullptr;
    bool ready = false;
    std::vector<unsigned char> expanded;  // grey copy of a 1-bit bitmap
};
