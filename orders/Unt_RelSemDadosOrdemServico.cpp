/*
 * Lays out the assembly sheet in the constructor and supplies its rows in AbreItens. The caller
 * opens the items first, then fills the header labels through the public pointers and previews
 * QuickRep1, whose detail band is bound to QrOrdemServico. The query stays open afterwards because
 * the preview reads it, so the object has to outlive the preview.
 */
#include "orders/Unt_RelSemDadosOrdemServico.h"

#include "core/DTMQUIROVAL.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"

#include <QStringList>

TFrm_RelSemDadosOrdemServico::TFrm_RelSemDadosOrdemServico(QObject* parent)
    : QObject(parent), QrOrdemServico(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval))
{
    setObjectName(QStringLiteral("Frm_RelSemDadosOrdemServico"));
    QuickRep1.documentTitle = QStringLiteral("MONTAGEM");
    QuickRep1.paper = report::Paper::Letter;
    QuickRep1.orientation = report::Orientation::Portrait;
    report::Band& cab = QuickRep1.columnHeader(130);
    cab.name = QStringLiteral("Cabecalho");
    cab.addLabel(QStringLiteral("MONTAGEM"), 0, 0).fullWidth().alignCenter().bold().fontSize(14);
    QrLblEmpresa = &cab.addLabel(QString(), 0, 20);
    QrLblEmpresa->fullWidth().alignCenter().bold();
    LblOrdem = &cab.addLabel(QString(), 0, 38);
    LblOrdem->bold();
    cab.addLabel(QStringLiteral("Página :"), 480, 38);
    cab.addSystemData(report::SysKind::PageNumber, 540, 38);
    cab.addLabel(QStringLiteral("Data"), 480, 54);
    cab.addSystemData(report::SysKind::Date, 520, 54);
    cab.addLabel(QStringLiteral("Hora"), 600, 54);
    cab.addSystemData(report::SysKind::Time, 640, 54);
    LblPedidos = &cab.addLabel(QString(), 0, 56);
    cab.addLabel(QStringLiteral("ATENÇÃO:"), 0, 74).bold();
    QRMemo1 = &cab.addMemo(QString(), 80, 74, 560, 30);
    cab.addHLine(0, 108);
    // The second number is the column's left position; it must agree with the matching field or
    // box in the detail band below. The accented titles are byte strings, hence fromUtf8.
    const std::pair<const char*, double> titulos[] = {{"Código", 0}, {"Descrição", 110}, {"Qtde Pedida", 450},
                                                      {"Qtde Realiz.", 540}, {"Dt Entrega", 640}};
    for (const auto& [titulo, x] : titulos)
        cab.addLabel(QString::fromUtf8(titulo), x, 112).bold();
    report::Band& linha = QuickRep1.detail(*QrOrdemServico, 20);
    linha.name = QStringLiteral("Detalhe");
    linha.addField(QStringLiteral("CDMRC"), 0, 2, 105);
    linha.addField(QStringLiteral("DESCRMERC"), 110, 2, 330);
    linha.addField(QStringLiteral("QUANTPREV"), 450, 2, 80).format(QStringLiteral(",0.00")).alignRight();
    // An empty frame under "Qtde Realiz.", with no field bound to it: the quantity is written by
    // hand.
    linha.addFrame(540, 0, 80, 18);
    linha.addField(QStringLiteral("DTENTREGA"), 640, 2, 90).format(QStringLiteral("dd/mm/yyyy"));
}

TFrm_RelSemDadosOrdemServico::~TFrm_RelSemDadosOrdemServico() = default;

bool TFrm_RelSemDadosOrdemServico::AbreItens(int ordem, const QStringList& grupos)
{
    QStringList marcadores;
    // One parameter per group, so the codes never enter the SQL text: two groups give "in (:G0,
    // :G1)", and the second loop binds G0 and G1 in the same order. An empty list would give "in
    // ()", which is not valid SQL, so callers check for that first.
    for (int i = 0; i < grupos.size(); ++i)
        marcadores << QStringLiteral(":G%1").arg(i);
    Query& q = *QrOrdemServico;
    q.close();
    q.setSql(QStringLiteral("select I.CDMRC, M.DESCRMERC, I.QUANTPREV, I.DTENTREGA from MERCORDEMSERVICO I join MERCAD M on "
                            "M.CDMRC = I.CDMRC where I.ORDEM = :ORDEM and M.CDGRUPO in (")
             + marcadores.join(QStringLiteral(", ")) + QStringLiteral(") order by I.CDMRC"));
    q.setParam(QStringLiteral("ORDEM"), ordem);
    for (int i = 0; i < grupos.size(); ++i)
        q.setParam(QStringLiteral("G%1").arg(i), grupos[i]);
    q.open();
    return !q.isEmpty();
}
