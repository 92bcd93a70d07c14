// The ODBC drivers and the driver manager keep allocations of their own until
// the process ends (settings caches, driver state): the leak checker is told to
// pass over memory they allocated, and the drivers are kept loaded so that their
// frames can be named.  Leaks of our own code are still reported.
#include <dlfcn.h>

#include <gtest/gtest.h>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libodbc.so\nleak:libodbcinst.so\nleak:libsqlite3odbc\nleak:psqlodbc\nleak:libsqlite3.so\n"
           "leak:libpq.so\nleak:libltdl.so\n";
}

namespace {

class KeepDriversLoaded : public ::testing::Environment {
public:
    void SetUp() override {
        for (const char* name : {"libsqlite3odbc.so", "psqlodbca.so"}) {
            for (const char* dir : {"/usr/lib/x86_64-linux-gnu/odbc/", "/usr/lib/aarch64-linux-gnu/odbc/",
                                    "/usr/lib/odbc/", "/usr/lib64/"}) {
                std::string path = std::string(dir) + name;
                if (::dlopen(path.c_str(), RTLD_NOW | RTLD_NODELETE | RTLD_GLOBAL) != nullptr) break;
            }
        }
    }
};

const auto* const kKeepDriversLoaded = ::testing::AddGlobalTestEnvironment(new KeepDriversLoaded);

}  // namespace
