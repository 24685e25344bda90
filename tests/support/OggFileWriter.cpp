/*
 * Encodes a synthetic sine signal to Ogg Vorbis in memory and provides page-level tools for making
 * altered files. encode puts the three header packets on pages of their own and records where they
 * end. It then feeds the audio in chunks of 1024 frames, closes each page once it reaches
 * pageBytes, and flushes the last partial page. pageStarts walks the page headers from the start
 * of the bytes. reseal recomputes one page's checksum after its bytes have been edited.
 */
#include "support/OggFileWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <vorbis/vorbisenc.h>

namespace OggFileWriter
{
namespace
{
void appendPage(std::string& out, const ogg_page& page)
{
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}
}

float sample(const Spec& spec, int channel, int64_t frame)
{
    // Channel c runs at (c + 1) times the base frequency. At 441 Hz and 44100 frames per second,
    // channel 0 repeats every 100 frames and channel 1 every 50.
    const double phase = 2.0 * 3.14159265358979323846 * spec.frequency * (channel + 1) * static_cast<double>(frame) / spec.rate;
    return static_cast<float>(spec.amplitude * std::sin(phase));
}

File encode(const Spec& spec)
{
    File file;
    vorbis_info info;
    vorbis_info_init(&info);
    // A channel, rate and quality mix that the encoder rejects returns an empty File with
    // headerBytes 0.
    if (vorbis_encode_init_vbr(&info, spec.channels, spec.rate, spec.quality) != 0)
    {
        vorbis_info_clear(&info);
        return file;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    if (spec.commentBytes > 0)
    {
        // The comment is commentBytes 'x' characters, so its length alone sets the size of the
        // comment header.
        std::string value(static_cast<size_t>(spec.commentBytes), 'x');
        vorbis_comment_add_tag(&comment, "DESCRIPTION", value.c_str());
    }
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x4b656c76);

    ogg_packet identification, commentPacket, setup;
    vorbis_analysis_headerout(&dsp, &comment, &identification, &commentPacket, &setup);
    ogg_stream_packetin(&stream, &identification);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &setup);
    ogg_page page;
    // Flushing forces the header packets onto pages before any audio is added, so headerBytes
    // falls on a page boundary.
    while (ogg_stream_flush(&stream, &page) != 0)
        appendPage(file.bytes, page);
    file.headerBytes = file.bytes.size();

    const int chunk = 1024;
    int64_t written = 0;
    bool ended = false;
    while (!ended)
    {
        // The last chunk is shorter: 44100 frames give 43 full chunks of 1024 and one chunk of 68.
        const int n = static_cast<int>(std::min<int64_t>(chunk, spec.frames - written));
        if (n > 0)
        {
            float** buffers = vorbis_analysis_buffer(&dsp, n);
            for (int c = 0; c < spec.channels; ++c)
                for (int i = 0; i < n; ++i)
                    buffers[c][i] = sample(spec, c, written + i);
            vorbis_analysis_wrote(&dsp, n);
            written += n;
        }
        else
        {
            vorbis_analysis_wrote(&dsp, 0); // the end of the stream
            ended = true;
        }
        // Every block that is ready is analysed and its packets are fed to the stream. A page is
        // taken out as soon as it reaches pageBytes.
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1)
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout_fill(&stream, &page, spec.pageBytes) != 0)
                    appendPage(file.bytes, page);
            }
        }
    }
    // This final flush writes the tail packets that did not fill a whole page.
    while (ogg_stream_flush(&stream, &page) != 0)
        appendPage(file.bytes, page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return file;
}

namespace
{
// Header and body lengths of the page at start; false when no whole page starts there.
bool pageAt(const std::string& bytes, size_t start, size_t& headerLength, size_t& bodyLength)
{
    // A page header is 27 fixed bytes followed by a segment table. Byte 26 holds the number of
    // table entries, and each entry is one body length from 0 to 255.
    if (start + 27 > bytes.size() || std::memcmp(bytes.data() + start, "OggS", 4) != 0)
        return false;
    // Example: three segments of 255, 255 and 10 give a 30-byte header and a 520-byte body.
    const size_t segments = static_cast<unsigned char>(bytes[start + 26]);
    headerLength = 27 + segments;
    if (start + headerLength > bytes.size())
        return false;
    bodyLength = 0;
    for (size_t i = 0; i < segments; ++i)
        bodyLength += static_cast<unsigned char>(bytes[start + 27 + i]);
    // A page whose body runs past the end of the bytes is not a whole page.
    return start + headerLength + bodyLength <= bytes.size();
}
}

std::vector<size_t> pageStarts(const std::string& bytes)
{
    std::vector<size_t> starts;
    size_t header = 0, body = 0;
    // Stops at the first position that is not a whole page, so trailing junk or a cut-off final
    // page ends the list.
    for (size_t at = 0; pageAt(bytes, at, header, body); at += header + body)
        starts.push_back(at);
    return starts;
}

void reseal(std::string& bytes, size_t pageStart)
{
    size_t header = 0, body = 0;
    if (!pageAt(bytes, pageStart, header, body))
        return;
    ogg_page page;
    // ogg_page only points into bytes, so the checksum is written straight into the header held in
    // the string.
    page.header = reinterpret_cast<unsigned char*>(&bytes[pageStart]);
    page.header_len = static_cast<long>(header);
    page.body = reinterpret_cast<unsigned char*>(&bytes[pageStart + header]);
    page.body_len = static_cast<long>(body);
    ogg_page_checksum_set(&page);
}

bool write(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose runs even after a short write, and the function returns true only if both the write
    // and the close succeed.
    return std::fclose(f) == 0 && ok;
}
}
