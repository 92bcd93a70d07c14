// Protection of a stored secret (the Voyager password in the reader's settings
// file) for the current user: an authenticated cipher (AES-256-GCM) under a
// random key of the user's own, kept in the settings folder readable by the
// user alone.  A protected value carries a marker, so that a plain value from an
// older file is told apart and can be protected when it is written back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillmark {

// The marker that begins every protected value.
inline constexpr std::string_view kProtectedSecretMarker = "QMPROTECTED1:";

// The file, in the settings folder, that holds the user's key.
inline constexpr std::string_view kSecretKeyFile = "quillmark-secret.key";

// True when value is in the protected form (begins with the marker).
bool IsProtectedSecret(std::string_view value);

// The protected form of secret: the marker and the nonce, the cipher text and the
// tag in base64.  Makes the key file when there is none.  Throws Error when no
// key can be made or the cipher fails.
std::string ProtectSecret(std::string_view secret);

// The secret in a protected value; nothing when the value is not protected, the
// key is missing, or the value was changed or made with another key.
std::optional<std::string> UnprotectSecret(std::string_view value);

}  // namespace quillmark
