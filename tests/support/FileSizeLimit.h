// A file system that fills, for one test: while a FileSizeLimit lives, no file
// of the process grows past the limit, and a write past it fails as on a full
// disk ("File too large", with SIGXFSZ ignored), at exactly that octet.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace quillmark::testing_support {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t octets) {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = before_;
        limit.rlim_cur = octets;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, previousSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    void (*previousSignal_)(int) = SIG_DFL;
};

}  // namespace quillmark::testing_support
