#pragma once
// The numbers of documents (CPF, CNPJ) and their masks: the check digits, the characters kept.
#include <QString>

// A CPF of 11 digits with both check digits right (modulus 11); a blank or any other non-digit
// among them is refused. One digit eleven times is refused, whatever its check digits.
bool ValidaCpf(const QString& cpf);
// A CNPJ of 14 characters: twelve digits or capital letters (lower case is taken as upper) and two
// check digits of modulus 11, each character worth its code less 48 ("0" 0, "A" 17, "Z" 42). One
// character fourteen times is refused, whatever its check digits.
bool ValidaCnpj(const QString& cnpj);
// The characters of a CNPJ text without its punctuation or blanks: its digits and letters in order,
// the letters in upper case. What every CNPJ column, file and lookup keeps.
QString CaracteresCnpj(const QString& texto);
// The masks of a CNPJ edit: letters or digits in the first twelve places (typed in lower case, shown
// and kept in upper case), digits in the two check places; the first with every place required,
// the second with none.
inline constexpr const char* kMascaraCnpj = ">NN.NNN.NNN/NNNN-99";
inline constexpr const char* kMascaraCnpjLivre = ">nn.nnn.nnn/nnnn-00";
// The check digit (modulus 11, weights 2 to 9 from the right, a remainder of 0 or 1 giving 0) of the
// first 43 places of an NF-e access key, each worth its code less 48 as in a CNPJ (the letters an
// alphanumeric CNPJ puts in places 7 to 20); -1 for a text that is not 43 such places.
int DigitoChaveNfe(const QString& chave43);
// What a note's header says its key must hold: the issuer's CNPJ (or a person's CPF, which the key
// holds after three zeros), the model, the series and the number. The same rule checks a supplier's
// note and a note the store issued itself.
struct NotaDaChaveNfe {
    QString cnpj;
    QString cpf;
    QString modelo;
    QString serie;
    QString numero;
    // The issuer as the messages name it, with its article: "o fornecedor", "a loja 001".
    QString emitente = QStringLiteral("o fornecedor");
};
// Why an access key (its digits and letters, without blanks or punctuation) cannot be the note's:
// not 44 places, a wrong check digit, or an issuer, model, series or number other than the header's,
// each told in Portuguese and naming both; empty when it is the note's.
QString RecusaChaveNfe(const QString& chave, const NotaDaChaveNfe& nota);
// The digits of a text, in order (a masked text without its punctuation).
QString SoDigitos(const QString& texto);
// The characters at the mask positions of kind "Cgc" (letters in upper case), "Cpf", "Cep" or "Plano".
QString TiraMascara(const QString& texto, const QString& tipo);
// For a field's exit: false (after "CPF inválido." or "CNPJ inválido.") when the number is wrong.
bool VerificaCpfCnpj(const QString& texto, const QString& tipo);
