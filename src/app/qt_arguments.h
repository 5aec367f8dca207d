#pragma once

#include <vector>

// The command line the application is made with: the program's own, led by the Qt platform the
// system prefers (platform::preferredQtPlatform) as a "-platform" argument, which a "-platform"
// of the person's own, coming later, overrides. Lives as long as the application, which keeps
// and rearranges it.
class QtArguments {
public:
    QtArguments(int argc, char** argv);

    int& count() { return m_count; }
    char** values() { return m_values.data(); }

private:
    std::vector<char*> m_values;
    int m_count = 0;
};
