#pragma once
// A UTF-8 text file with a byte-order mark, either written from the start
// (replacing an old file) or read line by line; never both, never appended.

#include <fstream>
#include <functional>
#include <string>

#include "Zolkit/helper/FilePath.h"

class UTF8File
{
public:
    UTF8File() = default;
    explicit UTF8File(const FilePath& path);
    ~UTF8File();
    UTF8File(const UTF8File&) = delete;
    UTF8File& operator=(const UTF8File&) = delete;

    void setFilePath(const FilePath& path);
    const FilePath& getFilePath() const { return filePath; }
    bool hasFailed() const { return failed; }
    // The system's error number of the failed open or write; 0 when there is
    // none (or the path was empty or not a regular file).
    int getError() const { return error; }

    // A quiet file logs nothing: the debug log's own file, which must never
    // log through the log it is writing.
    void setQuiet(bool on) { quiet = on; }

    // False when nothing could be written (the file could not be opened, or
    // the write failed).
    bool write(const std::wstring& text, bool flush);

    // What writeNew did.
    enum class NewFile { Written, AlreadyThere, Failed };
    // Writes the byte-order mark and text as a new file in one piece, only
    // when no file of that name exists: another process starting at the same
    // moment either finds the name free or finds a whole file there, never a
    // mixture. For the first-run settings files. The file is used up after it.
    NewFile writeNew(const std::wstring& text);

    // Reads the next line (line end removed) into line. Returns true when
    // there are no more lines: at the end of the file, or when the read failed.
    bool readLine(std::wstring& line);

    // Whether the line that the last readLine delivered is a real line: a
    // complete one, or a final line without a line feed. False for the empty
    // rest after a final line feed, for the cut-off start of an over-long line
    // and after a failed open.
    bool lastLineUsable() const { return lastUsable; }

    // Reads every usable line as "first rest", split at its first space (a
    // line without a space gives itself as both), for the settings files.
    void readSpaceSeparatedLines(const std::function<void(const std::wstring& first, const std::wstring& rest)>& take);

    static void wstringToChar(const std::wstring& text, std::string& out, bool quiet);
    static void charToWstring(const std::string& utf8, std::wstring& out);

    static constexpr size_t lineBufferSize = 16384;
    // The longest line, in UTF-8 bytes without its line feed, that readLine
    // gives back whole.
    static constexpr size_t maxLineBytes = lineBufferSize - 1;

private:
    enum class Mode { Closed, Reading, Writing, WrittenWhole };
    bool open(Mode mode);
    // False (failed, and logged) when no path was set.
    bool hasPath();
    void checkParentDir();

    FilePath filePath;
    std::fstream stream;
    Mode mode = Mode::Closed;
    bool failed = false;
    bool lastUsable = false;
    bool quiet = false;
    int error = 0;
};
