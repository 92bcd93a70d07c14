// AES-256-GCM protection of stored secrets under a per-user key.
#include "voyager/SecretProtector.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/Error.h"
#include "platform/Paths.h"
#include "platform/SettingsFolder.h"

namespace quillmark {
namespace {

// Encrypts a secret into printable text and back, with a key kept in a file. ProtectSecret lays
// out nonce, cipher text and tag in one buffer, encodes it in base64 and puts the marker in front;
// UnprotectSecret takes these steps in reverse. Both get the key through LoadKey, but only
// protecting may create it. A failed step throws on the protecting side, while the reading side
// answers with nothing.
constexpr std::size_t kKeySize = 32, kNonceSize = 12, kTagSize = 16;
// Authenticated along with each secret but not stored with it; changing this text would make
// existing values fail to open.
constexpr std::string_view kAssociatedData = "Quillmark stored secret";

using Key = std::array<unsigned char, kKeySize>;

[[noreturn]] void Fail(const std::string& what) {
    throw Error(static_cast<int>(ErrorCode::InvalidProcedureCall), "SecretProtector", what);
}

std::string KeyPath() { return JoinPath(SystemSettingsFolder(), kSecretKeyFile); }

bool ReadKey(const std::string& path, Key& key) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    ssize_t n = ::read(fd, key.data(), key.size());
    ::close(fd);
    // A file of fewer than 32 bytes counts as no key.
    return n == static_cast<ssize_t>(key.size());
}

// The user's key; made (readable by the user alone) when create is set and there is none.
bool LoadKey(Key& key, bool create) {
    const std::string path = KeyPath();
    if (ReadKey(path, key)) {
        ::chmod(path.c_str(), 0600);
        return true;
    }
    // A newly made key could not open a value protected earlier, so the reading side stops here.
    if (!create) return false;
    std::error_code ec;
    std::filesystem::create_directories(SystemSettingsFolder(), ec);
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) Fail("No random key could be made");
    // O_EXCL makes the open fail when the file exists, so a key that earlier values depend on is
    // not overwritten, and of two processes starting together only one installs its key.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        // Made by someone else in the meantime: use theirs.
        if (ReadKey(path, key)) return true;
        Fail("The key file " + path + " cannot be written");
    }
    bool ok = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
    ok = ::close(fd) == 0 && ok;
    // A partly written file is removed, since ReadKey would refuse it and its presence would block
    // the next O_EXCL open.
    if (!ok) {
        ::unlink(path.c_str());
        Fail("The key file " + path + " cannot be written");
    }
    return true;
}

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

std::string Base64Encode(const std::vector<unsigned char>& data) {
    // The extra byte takes the terminating NUL that EVP_EncodeBlock writes but does not count: 28
    // bytes need 40 characters, so 41 are reserved and 40 kept.
    std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(), static_cast<int>(data.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::optional<std::vector<unsigned char>> Base64Decode(std::string_view text) {
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    std::vector<unsigned char> out(3 * text.size() / 4 + 1);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts the padding as zero bytes: 40 characters ending in "==" report 30
    // bytes, of which 28 are data.
    std::size_t padding = 0;
    if (text.back() == '=') ++padding;
    if (text.size() > 1 && text[text.size() - 2] == '=') ++padding;
    out.resize(static_cast<std::size_t>(n) - padding);
    return out;
}

}  // namespace

bool IsProtectedSecret(std::string_view value) { return value.substr(0, kProtectedSecretMarker.size()) == kProtectedSecretMarker; }

std::string ProtectSecret(std::string_view secret) {
    Key key{};
    LoadKey(key, true);
    std::vector<unsigned char> out(kNonceSize + secret.size() + kTagSize);
    // Drawn anew for each call, because GCM must not repeat a nonce under one key.
    if (RAND_bytes(out.data(), static_cast<int>(kNonceSize)) != 1) Fail("No random nonce could be made");
    CipherContext ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    // The order matters: the associated data goes in with a null output before the text, and the
    // tag can be fetched only after the final step. GCM keeps the length, so a 10-byte secret
    // fills 12 + 10 + 16 = 38 bytes.
    bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), out.data()) == 1 &&
              EVP_EncryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(kAssociatedData.data()),
                                static_cast<int>(kAssociatedData.size())) == 1 &&
              EVP_EncryptUpdate(ctx.get(), out.data() + kNonceSize, &len,
                                reinterpret_cast<const unsigned char*>(secret.data()), static_cast<int>(secret.size())) == 1 &&
              EVP_EncryptFinal_ex(ctx.get(), out.data() + kNonceSize + len, &len) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize),
                                  out.data() + kNonceSize + secret.size()) == 1;
    key.fill(0);
    if (!ok) Fail("The secret could not be protected");
    return std::string(kProtectedSecretMarker) + Base64Encode(out);
}

std::optional<std::string> UnprotectSecret(std::string_view value) {
    if (!IsProtectedSecret(value)) return std::nullopt;
    auto data = Base64Decode(value.substr(kProtectedSecretMarker.size()));
    // Exactly 28 bytes is accepted and stands for an empty secret.
    if (!data || data->size() < kNonceSize + kTagSize) return std::nullopt;
    Key key{};
    if (!LoadKey(key, false)) return std::nullopt;
    const std::size_t n = data->size() - kNonceSize - kTagSize;
    std::string plain(n, '\0');
    CipherContext ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    // The tag must be set before the final step, which checks it. Until that succeeds the bytes in
    // plain are unverified, so a failure returns nothing of them.
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), data->data()) == 1 &&
              EVP_DecryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(kAssociatedData.data()),
                                static_cast<int>(kAssociatedData.size())) == 1 &&
              EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &len,
                                data->data() + kNonceSize, static_cast<int>(n)) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize),
                                  data->data() + kNonceSize + n) == 1 &&
              EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + len, &len) == 1;
    key.fill(0);
    if (!ok) return std::nullopt;
    return plain;
}

}  // namespace quillmark
