#include "platform/DataProtection.h"

#include "platform/FileBytes.h"
#include "platform/SettingsFolder.h"

#include <QDir>
#include <QFile>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr unsigned char kBlobVersion = 1;
constexpr int kKeyBytes = 32;   // AES-256
constexpr int kNonceBytes = 12; // the GCM nonce size
constexpr int kTagBytes = 16;
// 1 + 12 + 16 = 29, so a 10-byte text gives a 39-byte blob and an empty text gives exactly 29.
constexpr int kHeaderBytes = 1 + kNonceBytes + kTagBytes;

// LoadKey may create a key for Missing and Damaged; Refused stops it.
enum class KeyState { Ok, Missing, Damaged, Refused };

// The key file must be this user's own regular file that nobody else may
// read or write. One of another size is damaged (it can open nothing) and may
// be replaced; a link, a file of another user or one open to others is never
// used or replaced.
KeyState ReadKey(const QByteArray& path, unsigned char* key)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno == ENOENT ? KeyState::Missing : KeyState::Refused;
    struct stat st {};
    KeyState state = KeyState::Refused;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0)
        state = st.st_size == kKeyBytes && ReadAllBytes(fd, key, kKeyBytes) ? KeyState::Ok : KeyState::Damaged;
    ::close(fd);
    return state;
}

// Makes a new key. It is written to a private temporary file first, so that
// nobody ever reads a half-written key. A missing key is linked into place,
// so that two instances starting at once agree on one key; a damaged one is
// replaced by rename.
bool CreateKey(const QString& folder, const QByteArray& path, bool replace)
{
    // A folder made here is the user's alone.
    const bool existed = QDir(folder).exists();
    if (!QDir().mkpath(folder))
        return false;
    if (!existed)
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    unsigned char key[kKeyBytes];
    if (RAND_bytes(key, kKeyBytes) != 1)
        return false;
    QByteArray temp = path + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, 0600) == 0 && WriteAllBytes(fd, key, kKeyBytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    OPENSSL_cleanse(key, sizeof key);
    if (ok && replace) {
        ok = ::rename(temp.constData(), path.constData()) == 0;
        if (ok)
            return true;
    } else if (ok && ::link(temp.constData(), path.constData()) != 0 && errno != EEXIST) {
        ok = false;
    }
    ::unlink(temp.constData());
    return ok;
}

bool LoadKey(unsigned char* key, bool create)
{
    const QByteArray path = QFile::encodeName(DataProtectionKeyPath());
    const KeyState state = ReadKey(path, key);
    if (state == KeyState::Ok)
        return true;
    if (!create || state == KeyState::Refused)
        return false;
    if (!CreateKey(SettingsFolder(), path, state == KeyState::Damaged))
        return false;
    // The key is read back from the file because, when another instance linked first (EEXIST), the
    // file holds that instance's key.
    return ReadKey(path, key) == KeyState::Ok;
}

struct CipherContext {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
};

} // namespace

QString DataProtectionKeyPath() { return SettingsFolder() + QStringLiteral("/protect.key"); }

bool ProtectData(const QByteArray& plain, QByteArray* blob)
{
    if (blob == nullptr)
        return false;
    unsigned char key[kKeyBytes];
    if (!LoadKey(key, true))
        return false;
    QByteArray out(kHeaderBytes + plain.size(), '\0');
    auto* bytes = reinterpret_cast<unsigned char*>(out.data());
    bytes[0] = kBlobVersion;
    unsigned char* nonce = bytes + 1;
    unsigned char* tag = nonce + kNonceBytes;
    unsigned char* cipher = tag + kTagBytes;
    CipherContext c;
    int len = 0;
    // The nonce must be new for each blob, since GCM breaks down when one repeats under the same
    // key. Its length is set after the cipher is chosen and before the nonce is given, hence the
    // two init calls.
    bool ok = c.ctx != nullptr && RAND_bytes(nonce, kNonceBytes) == 1
              && EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
              && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1
              && EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, key, nonce) == 1
              // The version byte is authenticated with the text.
              && EVP_EncryptUpdate(c.ctx, nullptr, &len, bytes, 1) == 1;
    if (ok && !plain.isEmpty())
        ok = EVP_EncryptUpdate(c.ctx, cipher, &len, reinterpret_cast<const unsigned char*>(plain.constData()),
                               static_cast<int>(plain.size())) == 1;
    // The tag exists only after the final step, which itself adds no bytes in GCM: the ciphertext
    // is as long as the text.
    ok = ok && EVP_EncryptFinal_ex(c.ctx, cipher + plain.size(), &len) == 1
         && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, kTagBytes, tag) == 1;
    OPENSSL_cleanse(key, sizeof key);
    if (!ok)
        return false;
    *blob = out;
    return true;
}

bool UnprotectData(const QByteArray& blob, QByteArray* plain)
{
    if (plain == nullptr || blob.size() < kHeaderBytes)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(blob.constData());
    if (bytes[0] != kBlobVersion)
        return false;
    unsigned char key[kKeyBytes];
    // No key is created here, as a new one could not open an existing blob.
    if (!LoadKey(key, false))
        return false;
    const unsigned char* nonce = bytes + 1;
    const unsigned char* tag = nonce + kNonceBytes;
    const unsigned char* cipher = tag + kTagBytes;
    const int cipherLen = static_cast<int>(blob.size() - kHeaderBytes);
    QByteArray out(cipherLen, '\0');
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    CipherContext c;
    int len = 0;
    unsigned char tagCopy[kTagBytes];
    std::memcpy(tagCopy, tag, kTagBytes);
    bool ok = c.ctx != nullptr && EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
              && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1
              && EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, key, nonce) == 1
              && EVP_DecryptUpdate(c.ctx, nullptr, &len, bytes, 1) == 1;
    if (ok && cipherLen > 0)
        ok = EVP_DecryptUpdate(c.ctx, outBytes, &len, cipher, cipherLen) == 1;
    // The final step compares the tag, so it must be set before; until then the decrypted bytes
    // are unverified, and on failure they are wiped.
    ok = ok && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, kTagBytes, tagCopy) == 1
         && EVP_DecryptFinal_ex(c.ctx, outBytes + cipherLen, &len) == 1;
    OPENSSL_cleanse(key, sizeof key);
    if (!ok) {
        OPENSSL_cleanse(out.data(), static_cast<std::size_t>(out.size()));
        return false;
    }
    *plain = out;
    return true;
}
