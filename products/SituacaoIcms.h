#pragma once
// The ICMS situation codes of a product's register as a store declares them: the store's regime, the
// code its items are declared under, and the one rule of which record of the NF-e item's ICMS group a
// code takes, which the notes of every document and the sale's own figures (its substitution) follow.
#include <QString>

// The store's regime (LOJA.TP1), its NF-e CRT: "2" over the Simples sub-limit, "3" the normal regime,
// any other value the Simples Nacional.
enum class RegimeIcms { Simples = 1, SubLimite = 2, Normal = 3 };
RegimeIcms RegimeDoTp1(const QString& tp1);

// The code an item of the product is declared under in the store's regime: a Simples store its CSOSN
// (IMPOSTOMERC.ESPECIETRIB), the others their CST (IMPOSTOMERC.CST, or ESPECIETRIB where CST is empty).
// Trimmed.
QString CodigoIcmsDoProduto(RegimeIcms regime, const QString& especieTrib, const QString& cst);

// The code an item of the product is declared under on a note to a buyer, the one rule of the sale's
// window and of every writer of sales, documents and other movements. A store over the sub-limit or
// of the normal regime declares the product's CST (CodigoIcmsDoProduto). A Simples store declares the
// product's CSOSN, whoever buys: its code says whether the item is under substitution (201, 202, 203,
// 500), exempt or not taxed (103, 300, 400) or 900; the credit of 101 and 201 only where the buyer
// can take it, a contributor (`contribuinte`: the note's indIEDest "1") buying under a CFOP of resale
// or industrialisation (5102, 6102, 5119, 6119, 5922, 6922, with or without its "."); to any other
// buyer the same item goes without it, 101 as 102 and 201 as 202. A code of no record is given back
// as it is, for the caller to refuse.
QString SituacaoIcmsDoItem(RegimeIcms regime, const QString& especieTrib, const QString& cst, bool contribuinte,
                           const QString& cfop);

enum class RegistroIcms { Nenhum, N02, N03, N06, N08, N10, N10c, N10d, N10e, N10f, N10g, N10h };
// The record a code takes on a note of a store of `regime`, in every writer and every layout they
// write, all of which have each of these records. A Simples store declares its CSOSN: 101 N10c; 102,
// 103, 300, 400 N10d; 201 N10e (the substitution with the credit); 202, 203 N10f; 500 N10g; 900 N10h. A store over the sub-limit or of the
// normal regime declares its CST: 00 N02; 10 N03; 40, 41, 50 N06; 60 N08; 90 N10. Blanks around the code
// are ignored. A code of the other regime has none (a CRT 1 note cannot carry a CST group), nor has a
// CST whose base is reduced or grown by a margin (20, 30, 51, 70: the register keeps neither), nor any
// other code.
RegistroIcms RegistroIcmsDoCodigo(RegimeIcms regime, const QString& codigo);
// Whether the record retains the substitution on the item's own operation (CST 10, CSOSN 201 to 203):
// the note adds it to its total, and so do the sale's window and receivables.
bool RetemSubstituicao(RegistroIcms registro);
// Whether the record declares the item's own ICMS, its base at its rate (CST 00, 10, 90, CSOSN 900):
// the note's vBC and vICMS add these items only, and so do the sale window's ICMS base and value.
bool DeclaraIcmsProprio(RegistroIcms registro);
