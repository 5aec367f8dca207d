#include "qt_arguments.h"

#include "window_system.h"

namespace {

const char kPlatformOption[] = "-platform";

}  // namespace

QtArguments::QtArguments(int argc, char** argv) : m_values(argv, argv + argc) {
    if (const char* platform = platform::preferredQtPlatform(); platform && !m_values.empty())
        // Qt reorders the pointers and never writes through them.
        m_values.insert(m_values.begin() + 1,
                        {const_cast<char*>(kPlatformOption), const_cast<char*>(platform)});
    m_count = static_cast<int>(m_values.size());
    // As in main's own, the values end with a null.
    m_values.push_back(nullptr);
}
