#pragma once
// The session of the workstation as the rules see it: the store the clerk works in, the logged-in
// user, the store's quantity format and the commit point of the main transaction. The main window
// is its source while it lives (it installs readers of its own store box, user and format, and its
// GravaBanco and CancelaEVoltaBanco); a tool or test without it sets fixed values. The rules read
// it here, so that they need no window.
#include <QString>

#include <functional>

struct FonteSessao {
    std::function<QString()> codigoEmpresa;
    std::function<QString()> usuario;
    std::function<QString()> formatoDecimais;
    // The commit point: false when the commit failed (told and undone there).
    std::function<bool()> gravaBanco;
    std::function<void()> cancelaEVoltaBanco;
};

namespace sessao {

// The source of the session; an empty source leaves every value empty and no commit point.
void Define(FonteSessao fonte);
// Fixed values, without a commit point (the callers commit their own transaction).
void Define(const QString& codigoEmpresa, const QString& usuario, const QString& formatoDecimais = QString());
void Limpa();

QString CodigoEmpresa();
QString UsuarioAtual();
// The store's quantity format ("", "0", "0.00"/",0.00", "0.000"/",0.000", "0.0000"/",0.0000").
QString FormatoDecimais();
// A quantity in the session's format: the general form for no format or "0"; else eight
// significant digits, then the format's decimals with thousands separators; empty for a format
// that is none of these.
QString AplicaDecimal(double valor);
QString AplicaDecimal(double valor, const QString& formato);
// The percentage by which `valor` differs from `referencia` (100 when the reference is 0).
double PercentualDiferenca(double referencia, double valor);

// True when the session has a commit point.
bool TemPontoDeGravacao();
// The commit point; false when it failed. Without a commit point: true, nothing done.
bool GravaBanco();
void CancelaEVoltaBanco();

} // namespace sessao
