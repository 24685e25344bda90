#include "Zolkit/helper/DebugLog.h"

#include <ctime>
#include <iostream>

#include "Zolkit/helper/Platform.h"

DebugLog& DebugLog::instance()
{
    static DebugLog log;
    return log;
}

DebugLog::DebugLog()
{
    long long seconds = static_cast<long long>(std::time(nullptr));
    // Without a home folder there is nowhere to put the file (and not the
    // root folder): the path stays empty and the log cannot be written.
    FilePath home = FilePath::getHomeFolder();
    setFilePath(home.isEmpty() ? FilePath()
                               : home.getChild(L"TobranDebugFile-" + std::to_wstring(seconds) + L".txt"));
}

void DebugLog::setFilePath(const FilePath& path)
{
    file.reset(new UTF8File(path));
    file->setQuiet(true);
    gaveUp = false;
}

void DebugLog::flush()
{
    std::wstring text = stream.str();
    stream.str(std::wstring());
    stream.clear();
    if (listener)
        listener(text);
    // A message logged while the log writes (its file is quiet, so none
    // should be) is dropped rather than written through the write under way.
    if (!enabled || writing)
        return;
    if (file->hasFailed())
    {
        giveUp();
        return;
    }
    writing = true;
    const bool written = file->write(text, true);
    writing = false;
    if (!written)
        giveUp();
}

void DebugLog::giveUp()
{
    enabled = false;
    if (gaveUp)
        return; // said once for this file; "--debug" switches the log on twice
    gaveUp = true;
    std::string reason;
    if (file->getFilePath().isEmpty())
        reason = "there is no home folder";
    else if (file->getError() != 0)
        reason = Platform::errorText(file->getError());
    else if (file->getFilePath().exists() && !file->getFilePath().isRegularFile())
        reason = "not a regular file";
    else
        reason = "it cannot be written";
    std::ostream& out = warnings ? *warnings : std::cerr;
    out << "DebugLog: Could not write the debug log " << file->getFilePath().getUtf8Path() << " (" << reason
        << "); debug logging is off." << std::endl;
}

void DebugLog::log(const std::wstring& text, const char* sourceFile, int line)
{
    stream << text << L"\n\t\t\t\t\t\t\t\t\t\t(" << sourceFile << L"  line:" << line << L")\n\n";
    flush();
}
