/*
 * Decodes Ogg Vorbis through the stb_vorbis push-data API, reading the file with an ifstream into
 * a buffer that grows when a packet does not fit. A separate pull-decoder opening is used only to
 * learn the length in frames. The current decoded packet (frameOutput, frameSamples, frameUsed)
 * and decoderPosition, the file frame the next unread sample belongs to, are shared by every
 * method. openDecoder must run before decodeFrame. readFrames compares the caller's position with
 * decoderPosition and, when they differ, seekTo jumps to an estimated byte offset or reopens from
 * the start, and skipTo then decodes forward to the exact frame.
 */
#include "Zolkit/sound/stb_vorbis/StbVorbisLoader.h"

#include <algorithm>
#include <climits>
#include <cstring>

// Debian ships stb_vorbis whole in this header and its compiled code in
// libstb: the declarations only.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "Zolkit/helper/DebugLog.h"

StbVorbisLoader::Creator StbVorbisLoader::creator;

namespace
{
// How far before the estimated byte offset a seek starts, and how much
// further back it tries each time it lands after the frame it wants.
const int64_t seekMargin = 1024;
const int64_t seekMarginStep = 512;
// How much the read buffer grows when one packet does not fit in it.
const int readBufferGrowth = 1024;
// The buffer never grows past the file, nor past what an int can count.
const int64_t largestReadBuffer = INT_MAX / 2;
}

std::shared_ptr<SoundFileLoader> StbVorbisLoader::Creator::create(const FilePath& path)
{
    return std::make_shared<StbVorbisLoader>(path);
}

// Every listed code, VORBIS__no_error included, gives non-empty text; any other value gives an
// empty string, which callers take as nothing to log.
std::wstring StbVorbisLoader::errorText(int code)
{
    switch (code)
    {
    case VORBIS__no_error: return L"StbVorbisLoader: no error";
    case VORBIS_need_more_data: return L"StbVorbisLoader: Need more data (not a real error).";
    case VORBIS_invalid_api_mixing: return L"StbVorbisLoader: Invalid API mixing (can't mix modes).";
    case VORBIS_outofmem: return L"StbVorbisLoader: Out of memory";
    case VORBIS_feature_not_supported: return L"StbVorbisLoader: Feature not supported (uses floor 0).";
    case VORBIS_too_many_channels: return L"StbVorbisLoader: Too many channels (STB_VORBIS_MAX_CHANNELS).";
    case VORBIS_file_open_failure: return L"StbVorbisLoader: File open failure (fopen() failed).";
    case VORBIS_seek_without_length:
        return L"StbVorbisLoader: Unknown length of file (can't seek in a file with unknown length).";
    case VORBIS_unexpected_eof: return L"StbVorbisLoader: Unexpected EOF (file is truncated?)";
    case VORBIS_seek_invalid: return L"StbVorbisLoader: Seek invalid (passed EOF).";
    case VORBIS_invalid_setup: return L"StbVorbisLoader: Decoding error (invalid setup).";
    case VORBIS_invalid_stream: return L"StbVorbisLoader: Decoding error (invalid stream).";
    case VORBIS_missing_capture_pattern: return L"StbVorbisLoader: Decoding error (Missing capture pattern).";
    case VORBIS_invalid_stream_structure_version:
        return L"StbVorbisLoader: Decoding error (invalid stream structure version).";
    case VORBIS_continued_packet_flag_invalid:
        return L"StbVorbisLoader: Decoding error (continued packet flag invalid).";
    case VORBIS_incorrect_stream_serial_number:
        return L"StbVorbisLoader: Decoding error (incorrect stream serial number).";
    case VORBIS_invalid_first_page: return L"StbVorbisLoader: Decoding error (invalid first page).";
    case VORBIS_bad_packet_type: return L"StbVorbisLoader: Decoding error (bad packet type).";
    case VORBIS_cant_find_last_page: return L"StbVorbisLoader: Decoding error (can't find last page).";
    case VORBIS_seek_failed: return L"StbVorbisLoader: Decoding error (seek failed).";
    default: return std::wstring();
    }
}

StbVorbisLoader::StbVorbisLoader(const FilePath& p) : path(p)
{
    if (!path.exists())
    {
        ZLOG(L"StbVorbisLoader: There was no file at: " << path.getPath());
        return;
    }
    fileSize = path.getFileSize();

    // The length comes from the last page, which the pull decoder finds.
    int error = VORBIS__no_error;
    // When the probe fails, numFrames keeps its default, and seekTo and readFrames treat a length
    // of 0 as unknown.
    if (stb_vorbis* probe = stb_vorbis_open_filename(path.getUtf8Path().c_str(), &error, nullptr))
    {
        numFrames = stb_vorbis_stream_length_in_samples(probe);
        stb_vorbis_close(probe);
    }

    // If this open fails, openDecoder returns VORBIS_file_open_failure and no decoder is made.
    file.open(path.getUtf8Path(), std::ios::in | std::ios::binary);
    error = openDecoder();
    const std::wstring text = errorText(error);
    if (!text.empty())
        ZLOG(text);
    if (!decoder)
    {
        if (!text.empty())
            ZLOG(text);
        return;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(decoder);
    // With no channels, opened stays false and readFrames returns 0; the decoder stays open until
    // the destructor closes it.
    if (info.channels < 1)
        return;
    fileRate = static_cast<float>(info.sample_rate);
    numChannels = info.channels;
    opened = true;
}

StbVorbisLoader::~StbVorbisLoader()
{
    // Only the push decoder needs freeing by hand; the ifstream and the buffer release themselves.
    closeDecoder();
}

void StbVorbisLoader::closeDecoder()
{
    if (decoder)
        stb_vorbis_close(decoder);
    decoder = nullptr;
    dropFrame();
    // -1 never equals a caller's position, so the next readFrames seeks afresh.
    decoderPosition = -1;
}

void StbVorbisLoader::dropFrame()
{
    // frameOutput points at sample arrays that belong to the decoder, so it is cleared whenever
    // the decoder moves on or is closed.
    frameOutput = nullptr;
    frameSamples = 0;
    frameUsed = 0;
}

void StbVorbisLoader::readBlockAt(int64_t offset)
{
    // Resized first because readMore or openDecoder may have raised readBufferSize since the last
    // block.
    readBuffer.resize(static_cast<size_t>(readBufferSize));
    // A short read near the end sets eof and fail, and seekg would not move while those flags are
    // set.
    file.clear();
    file.seekg(offset);
    file.read(reinterpret_cast<char*>(readBuffer.data()), readBufferSize);
    bufferOffset = offset;
    // Near the end of the file fewer bytes than readBufferSize arrive, and bufferLength holds the
    // real count.
    bufferLength = static_cast<int>(std::max<std::streamsize>(file.gcount(), 0));
    bufferUsed = 0;
}

int StbVorbisLoader::openDecoder()
{
    closeDecoder();
    if (!file.is_open())
        return VORBIS_file_open_failure;
    // The three headers must arrive in one block: a large comment (a picture,
    // say) needs more than the first block holds.
    for (;;)
    {
        readBlockAt(0);
        int used = 0;
        int error = VORBIS__no_error;
        decoder = stb_vorbis_open_pushdata(readBuffer.data(), bufferLength, &used, &error, nullptr);
        if (decoder)
        {
            // The header bytes are consumed, so packet decoding starts after them, at frame 0.
            bufferUsed = used;
            decoderPosition = 0;
            return VORBIS__no_error;
        }
        if (error != VORBIS_need_more_data)
            return error;
        const int64_t limit = std::min(fileSize, largestReadBuffer);
        // A short block means the whole file is already in the buffer. Otherwise the size doubles
        // up to the limit: with 4096 bytes and headers needing 10000, the tries are 4096, 8192 and
        // then 16384.
        if (bufferLength < readBufferSize || readBufferSize >= limit)
            return VORBIS_unexpected_eof; // the whole file was not enough
        readBufferSize = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(readBufferSize) * 2, limit));
    }
}

bool StbVorbisLoader::readMore(int error)
{
    if (bufferUsed > 0)
    {
        // Moves the unconsumed tail to the front; bufferOffset + bufferLength stays the file
        // offset of the next byte to read. With 4096 bytes held and 3000 used, 1096 bytes move and
        // up to 3000 new ones follow.
        std::memmove(readBuffer.data(), readBuffer.data() + bufferUsed, static_cast<size_t>(bufferLength - bufferUsed));
        bufferOffset += bufferUsed;
        bufferLength -= bufferUsed;
        bufferUsed = 0;
    }
    if (bufferLength >= readBufferSize)
    {
        // One packet fills the whole buffer.
        const int64_t limit = std::min(fileSize, largestReadBuffer);
        if (readBufferSize >= limit)
            return false;
        // Nothing was consumed from a full buffer, so it grows by readBufferGrowth, 4096 to 5120
        // say, and only the new 1024 bytes are read.
        readBufferSize = static_cast<int>(std::min<int64_t>(readBufferSize + readBufferGrowth, limit));
        readBuffer.resize(static_cast<size_t>(readBufferSize));
        const std::wstring text = errorText(error);
        if (!text.empty())
            ZLOG(text);
    }
    file.clear();
    file.seekg(bufferOffset + bufferLength);
    file.read(reinterpret_cast<char*>(readBuffer.data()) + bufferLength, readBufferSize - bufferLength);
    const std::streamsize got = file.gcount();
    // With no byte read, the caller gets false, and decodeFrame reports the end of the stream.
    if (got <= 0)
        return false; // the end of the file
    bufferLength += static_cast<int>(got);
    return true;
}

StbVorbisLoader::Decoded StbVorbisLoader::decodeFrame()
{
    dropFrame();
    frameStart = -1;
    for (;;)
    {
        int channels = 0;
        float** output = nullptr;
        int samples = 0;
        stb_vorbis_get_error(decoder); // clears an error the decoder has already recovered from
        const int before = stb_vorbis_get_sample_offset(decoder);
        const int used = stb_vorbis_decode_frame_pushdata(decoder, readBuffer.data() + bufferUsed,
                                                          bufferLength - bufferUsed, &channels, &output, &samples);
        bufferUsed += std::max(used, 0);
        if (samples > 0 && output)
        {
            frameOutput = output;
            frameSamples = samples;
            // frameStart is the offset the decoder reported before this packet, -1 when it does
            // not know it, and seekTo needs it to anchor the count.
            frameStart = before;
            return Decoded::Frame;
        }
        if (used > 0)
            continue; // headers, a resynchronisation or a frame without output
        // Nothing used: the packet (or the page being searched for) is not
        // all in the buffer, or the stream is broken.
        const int error = stb_vorbis_get_error(decoder);
        if (error != VORBIS__no_error && error != VORBIS_need_more_data)
            return Decoded::Damaged;
        if (!readMore(error))
            return Decoded::End;
    }
}

// Decodes forward until decoderPosition equals frame, and fails when frame is already behind. At
// 1000 with 200 samples left in the packet, frame 1100 only moves frameUsed on by 100; frame 1300
// uses up the 200, decodes the next packet and moves 100 into it.
bool StbVorbisLoader::skipTo(int64_t frame)
{
    for (;;)
    {
        const int left = frameSamples - frameUsed;
        if (frame < decoderPosition)
            return false;
        if (frame < decoderPosition + left)
        {
            frameUsed += static_cast<int>(frame - decoderPosition);
            decoderPosition = frame;
            return true;
        }
        decoderPosition += left;
        frameUsed = frameSamples;
        // Straight after openDecoder no packet is held, so frame 0 needs no decoding.
        if (frame == decoderPosition && frameSamples == 0)
            return true; // at a frame boundary, nothing decoded yet
        if (decodeFrame() != Decoded::Frame)
            return false;
    }
}

// Guesses a byte offset in proportion to frame/numFrames. For 1,000,000 frames in 2,000,000 bytes,
// frame 250,000 gives 500,000 - 1024 = 498,976. Each landing after the target, or with no anchor
// found, backs off a further 512 bytes until the offset reaches 0 and the decoder reopens from the
// start.
bool StbVorbisLoader::seekTo(int64_t frame)
{
    if (frame > 0 && numFrames > 0)
    {
        for (int64_t margin = seekMargin;; margin += seekMarginStep)
        {
            const int64_t offset =
                static_cast<int64_t>(static_cast<double>(frame) / static_cast<double>(numFrames) *
                                     static_cast<double>(fileSize)) -
                margin;
            if (offset <= 0)
                break; // decode from the start
            readBlockAt(offset);
            // The decoder's stream state is reset after the jump in the file, so it searches for
            // the next page from the new block.
            stb_vorbis_flush_pushdata(decoder);
            dropFrame();
            decoderPosition = -1;
            // The first frame whose place the decoder knows (from a page's
            // granule position) anchors the count.
            while (decodeFrame() == Decoded::Frame)
            {
                if (frameStart >= 0)
                {
                    decoderPosition = frameStart;
                    break;
                }
            }
            // The anchored packet is wholly unused (frameUsed is 0), so skipTo counts from its
            // first sample.
            if (decoderPosition >= 0 && decoderPosition <= frame)
                return skipTo(frame);
        }
    }
    // Frame 0, an unknown length or a back-off that reached the start of the file all decode from
    // the beginning.
    if (openDecoder() != VORBIS__no_error)
        return false;
    return skipTo(frame);
}

int StbVorbisLoader::readFrames(float* buffer, int64_t* position, int length, int firstFrame)
{
    if (!opened || !buffer || !position || length < 0 || firstFrame < 0)
        return 0;
    // Frames are laid out numChannels samples apart; only the first two channels are written.
    const int frames = length / numChannels;
    if (firstFrame >= frames)
        return 0;
    // A position equal to numFrames is allowed; its first decode ends the file and resets
    // *position.
    if (*position < 0 || (numFrames > 0 && *position > numFrames))
    {
        *position = 0;
        return 0;
    }
    if (!decoder || *position != decoderPosition)
    {
        // When the seek fails, *position goes back to 0 so that the next read starts from the
        // beginning.
        if (!decoder || !seekTo(*position))
        {
            decoderPosition = -1;
            *position = 0;
            return 0;
        }
    }

    const size_t stride = static_cast<size_t>(numChannels);
    int n = firstFrame;
    while (n < frames)
    {
        if (frameUsed >= frameSamples)
        {
            const Decoded result = decodeFrame();
            if (result == Decoded::End)
            {
                *position = 0; // the next read starts again
                break;
            }
            if (result == Decoded::Damaged)
            {
                // *position keeps pointing just after the last frame delivered.
                decoderPosition = -1; // the next read finds its place afresh
                break;
            }
            // A new packet is ready and frameUsed is 0, so the copy below takes from it.
            continue;
        }
        const int count = std::min(frameSamples - frameUsed, frames - n);
        for (int i = 0; i < count; ++i)
        {
            float* out = buffer + static_cast<size_t>(n + i) * stride;
            out[0] = frameOutput[0][frameUsed + i];
            if (numChannels >= 2)
                out[1] = frameOutput[1][frameUsed + i];
        }
        n += count;
        frameUsed += count;
        *position += count;
        decoderPosition += count;
    }
    return n - firstFrame;
}

int64_t StbVorbisLoader::getNumFrames() { return numFrames; }

float StbVorbisLoader::getSampleRate() { return fileRate; }

int StbVorbisLoader::getNumChannels() { return numChannels; }

std::wstring StbVorbisLoader::getName() { return path.getNameWithoutExtension(); }
