/*
 * Holds one process-wide set of callbacks and asks them at each read, so a source that answers
 * from live controls is seen as it is now, not as it was at Define. Until a Define runs, and again
 * after Limpa, reads give empty strings and the commit point reports success with nothing done.
 * AplicaDecimal takes its format from the same source.
 */
#include "core/Sessao.h"

#include "db/BrLocale.h"

namespace {
FonteSessao g_fonteSessao;

QString LeDaSessao(const std::function<QString()>& leitor)
{
    return leitor ? leitor() : QString();
}
} // namespace

namespace sessao {

void Define(FonteSessao fonte)
{
    g_fonteSessao = std::move(fonte);
}

void Define(const QString& codigoEmpresa, const QString& usuario, const QString& formatoDecimais)
{
    FonteSessao f;
    f.codigoEmpresa = [codigoEmpresa] { return codigoEmpresa; };
    f.usuario = [usuario] { return usuario; };
    f.formatoDecimais = [formatoDecimais] { return formatoDecimais; };
    // The whole source is replaced, so the commit and undo callbacks of an earlier source go too.
    g_fonteSessao = std::move(f);
}

void Limpa()
{
    g_fonteSessao = FonteSessao();
}

QString CodigoEmpresa()
{
    return LeDaSessao(g_fonteSessao.codigoEmpresa);
}

QString UsuarioAtual()
{
    return LeDaSessao(g_fonteSessao.usuario);
}

QString FormatoDecimais()
{
    return LeDaSessao(g_fonteSessao.formatoDecimais);
}

QString AplicaDecimal(double valor)
{
    return AplicaDecimal(valor, FormatoDecimais());
}

QString AplicaDecimal(double valor, const QString& formato)
{
    if (formato.isEmpty() || formato == QLatin1String("0"))
        return br::general(valor);
    int casas = 0;
    if (formato == QLatin1String(",0.00") || formato == QLatin1String("0.00"))
        casas = 2;
    else if (formato == QLatin1String(",0.000") || formato == QLatin1String("0.000"))
        casas = 3;
    else if (formato == QLatin1String(",0.0000") || formato == QLatin1String("0.0000"))
        casas = 4;
    else
        return QString();
    // Eight significant digits, then the decimals with thousands separators.
    const double arredondado = QString::number(valor, 'g', 8).toDouble();
    // With three decimals, 123456.789 has first become 123456.79, so the last decimal shown is 0.
    return br::number(arredondado, casas, true);
}

double PercentualDiferenca(double referencia, double valor)
{
    // Tested before the zero reference, so 0 against 0 gives 0 and not 100; 80 against 100 gives
    // 25.
    if (referencia == valor)
        return 0;
    if (referencia == 0)
        return 100;
    return (valor - referencia) / referencia * 100;
}

bool TemPontoDeGravacao()
{
    return static_cast<bool>(g_fonteSessao.gravaBanco);
}

bool GravaBanco()
{
    return g_fonteSessao.gravaBanco ? g_fonteSessao.gravaBanco() : true;
}

void CancelaEVoltaBanco()
{
    if (g_fonteSessao.cancelaEVoltaBanco)
        g_fonteSessao.cancelaEVoltaBanco();
}

} // namespace sessao
