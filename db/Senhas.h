#pragma once
// User passwords are kept as salted hashes (Argon2id, in the text form that holds its salt and
// parameters). A row of an older installation may still hold the password itself.
#include <QString>

namespace senhas {

QString gerarHash(const QString& senha);
// True when the typed password matches what the row keeps: its hash, or an old clear password.
bool confere(const QString& armazenada, const QString& digitada);
// True when the row keeps a hash (false: an old clear password that should be replaced).
bool ehHash(const QString& armazenada);

} // namespace senhas
