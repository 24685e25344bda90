/*
 * Implements a UTF-8 file that opens itself on first use: write and readLine call open with the
 * mode they need, and the first open fixes that mode for the object's life, so a later call asking
 * for the other mode fails. Writing truncates and starts with a byte-order mark; reading skips a
 * leading mark when one is there. writeNew bypasses the stream and hands the whole contents to
 * Platform::createFileWhole. An open failure sets failed, after which every call fails without
 * retrying.
 */
#include "Zolkit/helper/UTF8File.h"

#include <cerrno>
#include <vector>

#include "Zolkit/helper/DebugLog.h"
#include "Zolkit/helper/Platform.h"
#include "Zolkit/helper/Utf8Conversion.h"

// Every message of a file goes through here, so that a quiet one stays quiet.
#define UTF8FILE_LOG(expr)                                                      \
    do {                                                                        \
        if (!quiet)                                                             \
            ZLOG(expr);                                                         \
    } while (0)

UTF8File::UTF8File(const FilePath& path) : filePath(path) {}

UTF8File::~UTF8File()
{
    if (stream.is_open())
        stream.close();
}

void UTF8File::setFilePath(const FilePath& path)
{
    // Only warns: the new path is used by the next open, but the mode and any stream already open
    // are not reset.
    if (!filePath.isEmpty())
        UTF8FILE_LOG(L"UTF8File::setFilePath(): filePath is not empty. Are you sure you haven't already started writing to a file?");
    filePath = path;
}

// Climbs from the parent toward the root, collecting each missing folder, and then creates them
// outermost first, because a folder can only be made inside one that exists. Example: for
// ~/.config/app/x.txt with ~/.config missing, missing holds [~/.config/app, ~/.config] and they
// are created in reverse order.
void UTF8File::checkParentDir()
{
    FilePath parent = filePath.getParent();
    // Nothing to do for a bare file name (empty parent), at the root (parent equals itself), or
    // when the folder exists.
    if (parent.isEmpty() || parent.getPath() == filePath.getPath() || parent.exists())
        return;
    UTF8FILE_LOG(L"UTF8File: !filePath.getParent().exists()");
    // Create every missing ancestor, outermost first (~/.config may be missing too).
    std::vector<FilePath> missing;
    for (FilePath p = parent; !p.isEmpty() && !p.exists(); )
    {
        missing.push_back(p);
        FilePath up = p.getParent();
        // getParent of the root gives the root back, so this ends the climb.
        if (up.getPath() == p.getPath())
            break;
        p = up;
    }
    bool created = true;
    // A createDirectory that fails because another process made the folder meanwhile still counts
    // as success through the exists-and-is-directory check.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        if (!it->createDirectory() && !(it->exists() && it->isDirectory()))
            created = false;
    if (created)
        UTF8FILE_LOG(L"UTF8File: Created parent dir: " << parent.getPath());
    else
        UTF8FILE_LOG(L"UTF8File: checkParentDir() could not create parent dir: " << parent.getPath());
}

bool UTF8File::hasPath()
{
    if (!filePath.isEmpty())
        return true;
    failed = true;
    UTF8FILE_LOG(L"UTF8File: initStream(), filePath is empty");
    return false;
}

bool UTF8File::open(Mode wanted)
{
    // A failed file stays failed: no open is ever retried.
    if (failed)
        return false;
    // Already open: succeeds only for the same mode, so a file that was read cannot then be
    // written, or the reverse; WrittenWhole from writeNew matches neither.
    if (mode != Mode::Closed)
        return mode == wanted;
    if (!hasPath())
        return false;
    // A FIFO, a device or a folder in the file's place would block the open
    // or never end: it counts as a file that cannot be opened, and nothing is
    // read from it or written through it.
    if (filePath.exists() && !filePath.isRegularFile())
    {
        // error stays 0 here, because no system call failed.
        failed = true;
        mode = wanted;
        UTF8FILE_LOG(L"UTF8File: Could not open file: " << filePath.getPath() << L" (not a regular file)");
        return false;
    }
    // Also runs for reading; it makes folders but not the file, so a missing file still fails the
    // open below.
    checkParentDir();
    // Cleared so that a failure which sets no errno is recorded as 0 rather than as a stale value.
    errno = 0;
    if (wanted == Mode::Reading)
    {
        stream.open(filePath.getUtf8Path(), std::ios::in | std::ios::binary);
        if (stream)
        {
            char bom[3] = {0, 0, 0};
            // Only EF BB BF, the UTF-8 byte-order mark, is skipped; any other start is rewound to
            // 0 so the first line is read whole.
            stream.read(bom, 3);
            bool hasBom = stream && static_cast<unsigned char>(bom[0]) == 0xEF &&
                          static_cast<unsigned char>(bom[1]) == 0xBB &&
                          static_cast<unsigned char>(bom[2]) == 0xBF;
            if (!hasBom)
            {
                // Files shorter than three bytes fail here, as a short read.
                if (stream)
                    stream.seekg(0);
            }
        }
    }
    else
    {
        // trunc replaces an old file, and the mark goes in before any text.
        stream.open(filePath.getUtf8Path(), std::ios::out | std::ios::trunc | std::ios::binary);
        if (stream)
            stream.write("\xEF\xBB\xBF", 3);
    }
    mode = wanted;
    if (!stream)
    {
        error = errno;
        failed = true;
        UTF8FILE_LOG(L"UTF8File: Could not open file: " << filePath.getPath());
        return false;
    }
    return true;
}

bool UTF8File::write(const std::wstring& text, bool flush)
{
    if (!open(Mode::Writing))
        return false;
    // The first write opens the file, truncating it and writing the mark; later writes continue
    // the same stream. Without flush the bytes may wait in the stream's buffer.
    std::string bytes = Utf8Conversion::toUtf8(text);
    errno = 0;
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (flush)
        stream.flush();
    // A failed write sets error but not failed, so later writes are still attempted.
    if (!stream)
    {
        error = errno;
        return false;
    }
    return true;
}

UTF8File::NewFile UTF8File::writeNew(const std::wstring& text)
{
    // Works only on a fresh object. mode becomes WrittenWhole before anything else, so the object
    // is used up even when the path is empty or creation fails.
    if (failed || mode != Mode::Closed)
        return NewFile::Failed;
    mode = Mode::WrittenWhole;
    if (!hasPath())
        return NewFile::Failed;
    checkParentDir();
    // Mark and text go in one buffer so the file appears whole. EEXIST is not treated as a
    // failure: failed stays false and error stays 0.
    const int result = Platform::createFileWhole(filePath.getUtf8Path(), "\xEF\xBB\xBF" + Utf8Conversion::toUtf8(text));
    if (result == 0)
        return NewFile::Written;
    if (result == EEXIST)
        return NewFile::AlreadyThere;
    error = result;
    failed = true;
    UTF8FILE_LOG(L"UTF8File: Could not open file: " << filePath.getPath());
    return NewFile::Failed;
}

bool UTF8File::readLine(std::wstring& line)
{
    // Reset first, so a failed open gives an empty, unusable line and returns true, which ends a
    // reading loop.
    line.clear();
    lastUsable = false;
    if (!open(Mode::Reading))
        return true;
    // getline stops at a line feed (dropped) or after lineBufferSize - 1 = 16383 bytes, then
    // writes a NUL. Example: a 20000-byte line yields its first 16383 bytes with overLong and
    // atEnd both true, so reading stops there.
    std::vector<char> buffer(lineBufferSize, 0);
    stream.getline(buffer.data(), static_cast<std::streamsize>(lineBufferSize));
    std::string bytes(buffer.data()); // the text up to the first NUL
    bool overLong = stream.fail() && !stream.eof();
    // Any failure counts as the end, because a failed stream reads nothing more.
    bool atEnd = stream.eof() || stream.fail();
    if (!bytes.empty() && bytes.back() == '\r')
        bytes.pop_back(); // files edited on Windows end lines with CR LF
    charToWstring(bytes, line);
    // A line followed by a line feed is usable even when empty; at the end only a non-empty last
    // line without a line feed is usable, so the empty rest after a final line feed is dropped.
    if (!atEnd)
        lastUsable = true;
    else
        lastUsable = !overLong && !bytes.empty();
    return atEnd;
}

void UTF8File::readSpaceSeparatedLines(
    const std::function<void(const std::wstring& first, const std::wstring& rest)>& take)
{
    std::wstring line;
    for (;;)
    {
        // Usability is checked before the end, so a last line without a line feed, which comes
        // with atEnd true, is still passed on. Example: "volume 0.8 db" gives "volume" and "0.8
        // db"; "mute" gives "mute" twice.
        bool atEnd = readLine(line);
        if (lastLineUsable())
        {
            size_t space = line.find(L' ');
            if (space == std::wstring::npos)
                take(line, line);
            else
                take(line.substr(0, space), line.substr(space + 1));
        }
        if (atEnd)
            break;
    }
}

void UTF8File::wstringToChar(const std::wstring& text, std::string& out, bool quiet)
{
    // Empty text leaves out unchanged rather than cleared.
    if (text.empty())
    {
        if (!quiet)
            ZLOG(L"UTF8File: wstringToChar(); string is empty");
        return;
    }
    out = Utf8Conversion::toUtf8(text);
}

void UTF8File::charToWstring(const std::string& utf8, std::wstring& out)
{
    out = Utf8Conversion::toWide(utf8);
}
