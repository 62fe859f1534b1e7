#include "reports/Unt_relNotasFiscais.h"

#include "core/FiltroRelatorio.h"
#include "db/Field.h"
#include "db/Query.h"
#include "reports/RegrasRelatoriosEstoque.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QStringList>
#include <QWidget>

TFrm_RelNotasFiscais* Frm_RelNotasFiscais = nullptr;

TFrm_RelNotasFiscais::TFrm_RelNotasFiscais(QWidget* parent) : TFiltroNotasFiscais(true, parent)
{
    setObjectName(QStringLiteral("Frm_RelNotasFiscais"));
    setWindowTitle(QStringLiteral("Relatório de notas fiscais"));
    auto* status = new QGroupBox(QStringLiteral("Escolher status de notas a serem impressas"), Panel1);
    status->setObjectName(QStringLiteral("GrpStatus"));
    status->setGeometry(8, 170, 400, 52);
    ChkEmitidas = new QCheckBox(QStringLiteral("Emitidas"), status);
    ChkEmitidas->setObjectName(QStringLiteral("ChkEmitidas"));
    ChkEmitidas->setGeometry(10, 22, 100, 20);
    ChkPendentes = new QCheckBox(QStringLiteral("Pendentes"), status);
    ChkPendentes->setObjectName(QStringLiteral("ChkPendentes"));
    ChkPendentes->setGeometry(140, 22, 100, 20);
    chkCanceladas = new QCheckBox(QStringLiteral("Canceladas"), status);
    chkCanceladas->setObjectName(QStringLiteral("chkCanceladas"));
    chkCanceladas->setGeometry(270, 22, 110, 20);
}

TFrm_RelNotasFiscais::~TFrm_RelNotasFiscais()
{
    if (Frm_RelNotasFiscais == this)
        Frm_RelNotasFiscais = nullptr;
}

QString TFrm_RelNotasFiscais::SelecaoNotas() const
{
    return QStringLiteral("select CABNOTAFISCAL.*, CLIENTES.FANTASIA from CABNOTAFISCAL"
                          " join CLIENTES on CLIENTES.CDCLIE = CABNOTAFISCAL.CDCLIE where 1 = 1");
}

void TFrm_RelNotasFiscais::CondicoesProprias(ConsultaRel& c) const
{
    // No box checked: every status.
    QStringList escolhidos;
    const std::pair<const QCheckBox*, const char*> caixas[] = {{ChkEmitidas, "E"}, {ChkPendentes, "P"}, {chkCanceladas, "C"}};
    for (const auto& [caixa, status] : caixas) {
        if (!caixa->isChecked())
            continue;
        const QString parametro = QStringLiteral("STATUS") + QLatin1String(status);
        escolhidos << QStringLiteral("CABNOTAFISCAL.STATUS = :") + parametro;
        c.parametros.insert(parametro, QString::fromLatin1(status));
    }
    if (!escolhidos.isEmpty())
        c.sql += QStringLiteral(" and (") + escolhidos.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

Decimal TFrm_RelNotasFiscais::ValorDaLinha()
{
    return ExatoRel(Qr_Relatorio->fieldByName(QStringLiteral("VALTOTNOTA")));
}
