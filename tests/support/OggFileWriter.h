#pragma once
// Ogg Vorbis files made with libvorbisenc for the loader tests and the
// fuzzer: channel c holds a sine of (c + 1) times the base frequency.

#include <cstdint>
#include <string>
#include <vector>

namespace OggFileWriter
{
struct Spec
{
    int channels = 2;
    int rate = 44100;
    int frames = 44100;
    float frequency = 441.0f;
    float amplitude = 0.5f;
    float quality = 0.4f;
    // Bytes of a comment added to the comment header (0: none).
    int commentBytes = 0;
    // Audio pages are closed once they hold this many bytes: small pages
    // give a short file many places to seek to.
    int pageBytes = 512;
};

struct File
{
    std::string bytes;
    // The three header packets end here; the audio pages follow.
    size_t headerBytes = 0;
};

File encode(const Spec& spec);
// The sample the encoder was given.
float sample(const Spec& spec, int channel, int64_t frame);
// Writes the bytes to the path; false when it cannot.
bool write(const std::string& path, const std::string& bytes);

// Where each whole page of the bytes starts, in order, up to the first
// place that is not a page.
std::vector<size_t> pageStarts(const std::string& bytes);
// Recomputes the checksum of the page that starts there, so that changes to
// it reach the decoders instead of being dropped as a damaged page.
void reseal(std::string& bytes, size_t pageStart);
}
