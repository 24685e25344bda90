#include "Zolkit/helper/DebugLog.h"

#include <ctime>

DebugLog& DebugLog::instance()
{
    static DebugLog log;
    return log;
}

DebugLog::DebugLog()
{
    long long seconds = static_cast<long long>(std::time(nullptr));
    file.setFilePath(FilePath::getHomeFolder().getChild(
        L"TobranDebugFile-" + std::to_wstring(seconds) + L".txt"));
}

void DebugLog::flush()
{
    std::wstring text = stream.str();
    stream.str(std::wstring());
    stream.clear();
    if (listener)
        listener(text);
    if (enabled && !file.hasFailed())
        file.write(text, true);
}

void DebugLog::log(const std::wstring& text, const char* sourceFile, int line)
{
    stream << text << L"\n\t\t\t\t\t\t\t\t\t\t(" << sourceFile << L"  line:" << line << L")\n\n";
    flush();
}
