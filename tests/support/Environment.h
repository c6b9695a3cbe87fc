// setenv and unsetenv for tests on every platform. Windows' C runtime has _putenv_s in
// their place, where an empty value removes the variable: there a variable cannot be set
// to the empty string, which no test needs.
#pragma once

#include <cstdlib>

#ifdef _WIN32
inline int setenv(const char* name, const char* value, int overwrite) {
    if (overwrite == 0 && std::getenv(name) != nullptr) {
        return 0;
    }
    return _putenv_s(name, value) == 0 ? 0 : -1;
}

inline int unsetenv(const char* name) {
    return _putenv_s(name, "") == 0 ? 0 : -1;
}
#endif
