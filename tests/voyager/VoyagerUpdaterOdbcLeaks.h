// For a test program outside voyager_tests that talks to the test databases:
// the leak checker passes over what the ODBC driver manager and drivers keep
// until the process ends, and the drivers stay loaded so that their frames can
// be named.  Include it in exactly one source file of the program.
#pragma once

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <string>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libodbc.so\nleak:libodbcinst.so\nleak:libsqlite3odbc\nleak:psqlodbc\nleak:libsqlite3.so\n"
           "leak:libpq.so\nleak:libltdl.so\n";
}

namespace quillmark::testing_support {

// Loads the drivers for the rest of the process.  A GoogleTest program does it
// before its tests; another program calls it itself.
inline void KeepOdbcDriversLoaded() {
    for (const char* name : {"libsqlite3odbc.so", "psqlodbca.so"}) {
        for (const char* dir : {"/usr/lib/x86_64-linux-gnu/odbc/", "/usr/lib/aarch64-linux-gnu/odbc/",
                                "/usr/lib/odbc/", "/usr/lib64/"}) {
            const std::string path = std::string(dir) + name;
            if (::dlopen(path.c_str(), RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL) != nullptr) break;
        }
    }
}

class KeepOdbcDriversLoadedEnvironment : public ::testing::Environment {
public:
    void SetUp() override { KeepOdbcDriversLoaded(); }
};

inline const auto* const kKeepOdbcDriversLoadedEnvironment = ::testing::AddGlobalTestEnvironment(new KeepOdbcDriversLoadedEnvironment);

}  // namespace quillmark::testing_support
