// Helpers of the record XML tests: real records, temporary files, and the outside
// checkers (xmllint with the schema catalog, rapper, yaz-marcdump).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace quillmark::testing_support {

// The copies of the XML schemas and their catalog.
inline std::string SchemasFolder() { return QUILLMARK_SOURCE_DIR "/tests/data/schemas"; }

// The records of a real ISO 2709 file under tests/data/real; a missing file is a
// failure of the test that reads it.
inline std::vector<std::string> RealRecords(const std::string& name) {
    const std::string path = QUILLMARK_SOURCE_DIR "/tests/data/real/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in) ADD_FAILURE() << "the real records " << path << " are missing";
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> out;
    for (std::size_t at = 0; at < all.size();) {
        const std::size_t end = all.find('\x1D', at);
        if (end == std::string::npos) break;
        out.push_back(all.substr(at, end - at + 1));
        at = end + 1;
    }
    return out;
}

// Tests run as parallel processes sharing one temporary folder: each writes under
// its own process number.
inline std::string WriteTemp(const std::string& name, const std::string& content) {
    const std::string path = ::testing::TempDir() + "/" + std::to_string(::getpid()) + "-" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct CommandResult {
    int status = -1;
    std::string output;  // standard output and standard error together
};

inline CommandResult RunCommand(const std::string& command) {
    CommandResult r;
    if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
        r.status = pclose(p);
    }
    return r;
}

// Whether a program the test runs is installed; the failure names it otherwise.
inline ::testing::AssertionResult Installed(const std::string& name) {
    if (RunCommand("command -v " + name).status == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name << " is missing (scripts/install-deps installs it)";
}

// xmllint and the schema copies, or a failure that names what is missing.
inline ::testing::AssertionResult SchemaCheckReady() {
    if (!std::filesystem::exists(SchemasFolder() + "/catalog.xml"))
        return ::testing::AssertionFailure() << "the XML schemas are missing: no " << SchemasFolder() << "/catalog.xml";
    return Installed("xmllint");
}

// xmllint's verdict on a document against a schema of tests/data/schemas,
// read through the catalog and without the network; "" when it is valid.
inline std::string SchemaProblems(const std::string& document, const std::string& schema) {
    const std::string file = WriteTemp("document.xml", document);
    const std::string dir = SchemasFolder();
    const CommandResult r = RunCommand("XML_CATALOG_FILES=" + dir + "/catalog.xml xmllint --nonet --noout --schema " + dir +
                                "/" + schema + " " + file);
    return r.status == 0 ? std::string() : r.output;
}

}  // namespace quillmark::testing_support
