#pragma once
// Decodes an Ogg Vorbis file with stb_vorbis's push decoder, fed from the
// file in blocks. It keeps VorbisfileLoader's reading contract. A read that
// goes on from where the last one stopped just decodes on; any other
// position is found by estimate: the byte offset in proportion to the frame,
// less a margin that grows until the decoder lands before the frame. No
// frame count, or a margin that reaches the file's start, decodes from the
// beginning. Nothing registers it; it is there for a game that wants it.

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Zolkit/helper/FilePath.h"
#include "Zolkit/sound/SoundFileLoader.h"

struct stb_vorbis;

class StbVorbisLoader : public SoundFileLoader
{
public:
    explicit StbVorbisLoader(const FilePath& path);
    ~StbVorbisLoader() override;

    StbVorbisLoader(const StbVorbisLoader&) = delete;
    StbVorbisLoader& operator=(const StbVorbisLoader&) = delete;

    int readFrames(float* buffer, int64_t* position, int length, int firstFrame) override;
    int64_t getNumFrames() override;
    float getSampleRate() override;
    int getNumChannels() override;
    std::wstring getName() override;

    class Creator : public SoundFileLoader::Creator
    {
    public:
        std::shared_ptr<SoundFileLoader> create(const FilePath& path) override;
    };
    static Creator creator;

    // The logged text of an stb_vorbis error code; empty for codes it has none for.
    static std::wstring errorText(int code);

    // Bytes read from the file at a time (the buffer grows only for a packet
    // larger than this).
    static const int initialReadBufferSize = 16384;

private:
    enum class Decoded { Frame, End, Damaged };

    // A new push decoder on the file's headers; decoding then starts at frame 0.
    int openDecoder();
    void closeDecoder();
    // The next frame with samples into frameOutput.
    Decoded decodeFrame();
    // Moves the unused bytes to the front and reads on, growing the buffer
    // (and logging the decoder's error) when one piece fills it; false at the
    // end of the file.
    bool readMore(int error);
    void readBlockAt(int64_t offset);
    bool seekTo(int64_t frame);
    // Decodes forward from the decoder's position to the frame.
    bool skipTo(int64_t frame);
    void dropFrame();

    FilePath path;
    std::ifstream file;
    stb_vorbis* decoder = nullptr;
    int64_t fileSize = 0;
    int64_t numFrames = 0;
    float fileRate = 44100.0f;
    int numChannels = 2;
    bool opened = false;
    std::vector<unsigned char> readBuffer;
    int readBufferSize = initialReadBufferSize;

    // readBuffer holds bufferLength bytes from file offset bufferOffset, of
    // which the decoder has used bufferUsed.
    int64_t bufferOffset = 0;
    int bufferLength = 0;
    int bufferUsed = 0;
    // The decoded frame being copied out (owned by the decoder).
    float** frameOutput = nullptr;
    int frameSamples = 0;
    int frameUsed = 0;
    // File frame of the frame's first sample as the decoder knows it from
    // the pages; -1 when it does not (just after a jump).
    int64_t frameStart = -1;
    // File frame of the next sample to copy out; -1 when not known.
    int64_t decoderPosition = -1;
};
