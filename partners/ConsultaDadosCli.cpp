/*
 * Sets up the client history base window as a view of one client's DADOSCLI rows. Consulta()
 * supplies the pieces of the query, and the base constructor receives them together with
 * DmQuiroval's Qr_DadosCli and the client's code, so DmQuiroval must exist before a window is
 * built. The constructor body then appends the grid's titles.
 */
#include "partners/ConsultaDadosCli.h"

#include "core/DTMQUIROVAL.h"
#include "db/Query.h"

TFrm_ConsultaDadoscli* Frm_ConsultaDadoscli = nullptr;

// Static because its result is an argument of the base constructor, evaluated before this object
// is built. The :CdClie of the condition and the name in parametro must stay the same.
ConsultaHistorico TFrm_ConsultaDadoscli::Consulta()
{
    ConsultaHistorico c;
    c.campos = QStringLiteral("DADOSCLI.*");
    c.tabelas = QStringLiteral("DADOSCLI join CLIENTES on CLIENTES.CDCLIE = DADOSCLI.CDCLIE");
    c.condicao = QStringLiteral("where DADOSCLI.CDCLIE = :CdClie");
    c.ordem = QStringLiteral(" order by DADOSCLI.CDCLIE, DADOSCLI.CODIGO");
    c.parametro = QStringLiteral("CdClie");
    c.tabelaItem = QStringLiteral("DADOSCLI");
    return c;
}

TFrm_ConsultaDadoscli::TFrm_ConsultaDadoscli(const QVariant& cdclie, QWidget* parent)
    : THistoricoCliente(*DmQuiroval->Qr_DadosCli, Consulta(), cdclie, parent)
{
    setObjectName(QStringLiteral("Frm_ConsultaDadoscli"));
    TituloBarra = QStringLiteral("Dados do cliente ");
    static const char* const kTitulosDadosCli[][2] = {
        {"ATIVIDADE", "Atividade"},
        {"CODIGO", "CODIGO"},
        {"ISO", "ISO 9000 <Sim/Não/Implantação>"},
        {"CAMPO1", "Cromatografia <1- CCF / 2-CG / 3-HPLC>"},
        {"CAMPO2", "Espectrofotômetro <1-UV / 2 UV/VIS / 3 HACH>"},
        {"CAMPO3", "Karl Fisher <1-VOLUMÉTRICO / 2- COLOUMÉTRICO>"},
        {"CAMPO4", "Absorção atômica <1-SIM / 2-NÃO>"},
        {"CAMPO5", "Plasma <1-SIM / 2-NÃO>"},
        {"CAMPO6", "Vidraria certificada <1-SIM / 2-NÃO>"},
        {"CAMPO7", "Kits calorimétricos <1-SIM / 2-NÃO>"},
        {"CAMPO8", "Microbiologia <1-TUBOS / 2-PLACA / 3-MEMBRANA / 4-TERC.>"},
        {"CAMPO9", "Meios rápidos <1-SIM / 2-NÃO>"},
        {"CAMPO10", "Liquid handling <MICROPIPETA / 2-DISPENSER / 3-BURETA DIG."},
        {"CAMPO11", "Afluent / efluente <Eta> <1-DBO / 2-TITULAÇÃO / 3-TERCEIRIZADO>"},
        {"CAMPO12", "Filtração por membrana <1-SIM / 2-NÃO>"},
        {"CAMPO13", "Prod.P.A. c/certif. análise <1-SIM / 2-NÃO>"},
        {"CAMPO14", "De empresa certificada ISO 9000 <1-SIM / 2-NÃO>"},
        {"CAMPO15", "Necessita de análise de campo <1-SIM / 2-NÃO>"},
        {"OBS1", "Observação"},
        {"OBS2", "Observação"},
    };
    // The field names are plain ASCII, so Latin-1 will do, but the titles carry accents and need
    // UTF-8. ISO gets 79 as its third value, the other fields 0.
    for (const auto& t : kTitulosDadosCli)
        Colunas.append({QString::fromLatin1(t[0]), QString::fromUtf8(t[1]), QLatin1String(t[0]) == QLatin1String("ISO") ? 79 : 0});
}

TFrm_ConsultaDadoscli::~TFrm_ConsultaDadoscli()
{
    // Another window may have taken the global meanwhile; its pointer must survive the end of this
    // one.
    if (Frm_ConsultaDadoscli == this)
        Frm_ConsultaDadoscli = nullptr;
}

void TFrm_ConsultaDadoscli::showEvent(QShowEvent* event)
{
    THistoricoCliente::showEvent(event);
    // Nothing is included, altered, deleted or printed here.
    TFrameBase1->Tblistar->setEnabled(false);
}
