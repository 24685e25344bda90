#pragma once
// The one FreeType library of the process: made on first use, shut down when
// the process exits (which also closes every face opened on it).

#include <ft2build.h>
#include FT_FREETYPE_H

class FreetypeSingleton
{
public:
    // The library, created on the first call; null when FreeType could not be
    // initialised (logged once).
    static FT_Library getLibrary();

    // Whether the library is up (made and not yet shut down at exit): a face
    // may be closed only then, since shutting down closes every face.
    static bool isAlive();

    FreetypeSingleton(const FreetypeSingleton&) = delete;
    FreetypeSingleton& operator=(const FreetypeSingleton&) = delete;

private:
    FreetypeSingleton();
    ~FreetypeSingleton();
    static FreetypeSingleton& instance();

    FT_Library library = nullptr;
};
