// The set-up shared by the tests of the Voyager reader and its connection object
// on the test databases: a reader (or a connection object) given the data source,
// table-name prefix and login of each test database in turn, in a scratch
// settings folder, and the error number a call raises.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Error.h"
#include "support/ConfigDir.h"
#include "voyager/ReriRevazoDuvov7.h"
#include "voyager/TestDatabases.h"
#include "voyager/ZedeDivideDllClass6.h"

namespace quillmark::testing_support {

// The error number a call raises (0 when it raises nothing), its message kept.
template <typename F>
int ErrorNumberOf(F&& f, std::string* message = nullptr) {
    try {
        f();
    } catch (const Error& e) {
        if (message) *message = e.Message();
        return e.Number();
    }
    return 0;
}

// The test database's connection settings, given to a reader.
inline void UseTestDatabase(ReriRevazoDuvov7& r, const TestDatabase& db) {
    r.DSN(db.Dsn);
    r.TableNamePrefix(db.Prefix);
    r.uID("voyager");
    r.PWD("unused");
}

// The test database's connection settings, given to a connection object.
inline void UseTestDatabase(ZedeDivideDllClass6& z, const TestDatabase& db) {
    z.DSN(db.Dsn);
    z.uID("voyager");
    z.PWD("");
}

// A reader on each test database in turn (failed with the reason when its
// database is not there), in the scratch settings folder of Base.
template <typename Base = ConfigDirTest>
class ReaderOnEachDatabase : public ::testing::WithParamInterface<TestDatabase>, public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        std::string why = PrepareVoyagerDatabase(this->GetParam());
        if (!why.empty()) FAIL() << "the " << this->GetParam().Name << " test database is missing: " << why;
        r_ = std::make_unique<ReriRevazoDuvov7>();
        UseTestDatabase(*r_, this->GetParam());
    }
    std::unique_ptr<ReriRevazoDuvov7> r_;
};

}  // namespace quillmark::testing_support
