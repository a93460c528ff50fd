#pragma once
// Per-user protection of a small secret (the remembered login password):
// AES-256-GCM with a random key of this user, kept in "protect.key" (mode
// 0600, made on first use, replaced when damaged) in the settings folder.
// The result is a self-describing blob:
//   version byte 1 | 12-byte nonce | 16-byte tag | ciphertext
// Unprotect fails cleanly (false, output untouched) for a blob that was
// changed, made with another key, or is not such a blob at all.
#include <QByteArray>
#include <QString>

bool ProtectData(const QByteArray& plain, QByteArray* blob);
bool UnprotectData(const QByteArray& blob, QByteArray* plain);

// The key file used (in SettingsFolder()).
QString DataProtectionKeyPath();
