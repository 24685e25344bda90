#pragma once
// The application's eight command-line options, declared in one place for
// the application and for whatever else parses the same command line.

class CmdLineCallback;
class CmdLineParams;

class ApplicationOptions
{
public:
    static void declare(CmdLineParams& params, CmdLineCallback* callback);
};
