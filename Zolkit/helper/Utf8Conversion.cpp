/*
 * Converts between UTF-8 bytes and wide strings holding one code point per wchar_t, and never
 * fails: each malformed piece becomes U+FFFD. toWide reads the lead byte, gathers the continuation
 * bytes and then checks the value; toUtf8 picks one to four bytes from each value's range.
 */
#include "Zolkit/helper/Utf8Conversion.h"

namespace Utf8Conversion
{
namespace
{
const char32_t replacement = 0xFFFD;

// Continuation bytes have the bit pattern 10xxxxxx.
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}

std::wstring toWide(const std::string& utf8)
{
    std::wstring out;
    out.reserve(utf8.size());
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n)
    {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80)
        {
            out.push_back(static_cast<wchar_t>(c));
            ++i;
            continue;
        }
        // The lead byte gives the length and its payload bits; minimum is the smallest value that
        // needs this length, used below to reject overlong forms. Example: C3 A9 gives cp = 0x03,
        // then (0x03 << 6) | 0x29 = 0xE9.
        int length = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        if ((c & 0xE0) == 0xC0) { length = 2; cp = c & 0x1F; minimum = 0x80; }
        else if ((c & 0xF0) == 0xE0) { length = 3; cp = c & 0x0F; minimum = 0x800; }
        else if ((c & 0xF8) == 0xF0) { length = 4; cp = c & 0x07; minimum = 0x10000; }
        else
        {
            // A stray continuation byte, or a byte from F8 to FF, is replaced on its own.
            out.push_back(static_cast<wchar_t>(replacement));
            ++i;
            continue;
        }
        size_t j = 1;
        for (; j < static_cast<size_t>(length) && i + j < n; ++j)
        {
            unsigned char d = static_cast<unsigned char>(utf8[i + j]);
            if (!isContinuation(d))
                break;
            cp = (cp << 6) | (d & 0x3F);
        }
        if (j < static_cast<size_t>(length))
        {
            // Truncated sequence: one replacement for the bytes consumed.
            out.push_back(static_cast<wchar_t>(replacement));
            // Only the lead byte and the valid continuation bytes are consumed, so the byte that
            // broke the sequence is decoded afresh on the next pass.
            i += j;
            continue;
        }
        // Overlong forms such as C0 80, values above U+10FFFF and UTF-16 surrogates become U+FFFD
        // once the whole sequence is consumed.
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            cp = replacement;
        out.push_back(static_cast<wchar_t>(cp));
        i += static_cast<size_t>(length);
    }
    return out;
}

std::string toUtf8(const std::wstring& wide)
{
    std::string out;
    out.reserve(wide.size());
    for (wchar_t wc : wide)
    {
        char32_t cp = static_cast<char32_t>(wc);
        // Surrogates and values beyond U+10FFFF, which a 32-bit wchar_t can hold, are written as
        // U+FFFD in three bytes.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            cp = replacement;
        if (cp < 0x80)
            out.push_back(static_cast<char>(cp));
        else if (cp < 0x800)
        {
            // Example: U+00E9 gives 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
        else if (cp < 0x10000)
        {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
        else
        {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}
}
