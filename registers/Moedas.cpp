/*
 * Lists the daily dollar and euro rates, one row per quote, with the date serving as key and
 * description. The constructor configures the base list over Qr_Moedas, and each show refreshes a
 * total under the grid. For an alteration the base asks CriaDetalhe for the dialog and
 * PreencheDetalhe to copy the current row into it. The data module must exist before the list is
 * constructed.
 */
#include "registers/Moedas.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "db/Field.h"
#include "db/Query.h"
#include "registers/TelaMoedas.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

TFrm_Moedas* Frm_Moedas = nullptr;

TFrm_Moedas::TFrm_Moedas(QWidget* parent) : TListaCadastro(*DmQuiroval->Qr_Moedas, parent)
{
    setObjectName(QStringLiteral("Frm_Moedas"));
    Tabela = QStringLiteral("MOEDAS");
    SqlLista = QStringLiteral("Select * from Moedas ");
    SqlOrdenada = QStringLiteral("Select * from Moedas order by ");
    TituloBarra = QStringLiteral("Moedas ");
    Colunas = {{QStringLiteral("DATA"), QStringLiteral("Data")},
               {QStringLiteral("DOLAR"), QStringLiteral("Valor do dolar")},
               {QStringLiteral("EURO"), QStringLiteral("Valor do euro")}};
    CampoChave = QStringLiteral("DATA");
    CampoDescricao = QStringLiteral("DATA");
    CaptionInclusao = QStringLiteral("Inclusão de moedas (Dolar / Euro) ");
    CaptionAlteracao = QStringLiteral("Alteração de moedas de empresas");
    TituloRelatorio = QStringLiteral("Relatório de moedas (Dolar / Euro)");
    ColunasRelatorio = {{QStringLiteral("DATA"), QStringLiteral("Data"), 120},
                        {QStringLiteral("DOLAR"), QStringLiteral("Valor do dolar"), 150},
                        {QStringLiteral("EURO"), QStringLiteral("Valor do euro"), 150}};
    // Set on the query's fields, so it governs their display text. The dialog does not use it:
    // PreencheDetalhe formats the raw decimals with TextoTaxa.
    Qr_Lista->setDisplayFormat(QStringLiteral("DOLAR"), QStringLiteral(",0.000"));
    Qr_Lista->setDisplayFormat(QStringLiteral("EURO"), QStringLiteral(",0.000"));
    GridAltura = 500;

    // Owned by the window through Qt parenting, so the destructor need not delete it.
    lbl_totitens = new QLabel(this);
    lbl_totitens->setObjectName(QStringLiteral("lbl_totitens"));
    lbl_totitens->setGeometry(8, 564, 400, 20);
}

TFrm_Moedas::~TFrm_Moedas()
{
    // Leaves the global alone if it already points to another instance.
    if (Frm_Moedas == this)
        Frm_Moedas = nullptr;
}

TDetalheCadastro* TFrm_Moedas::CriaDetalhe()
{
    return Frm_DetalhesMoedas = new TFrm_DetalhesMoedas;
}

void TFrm_Moedas::showEvent(QShowEvent* event)
{
    // The base shows the list first; the count is then taken again on every show event. Without a
    // main form the label keeps its previous text.
    TListaCadastro::showEvent(event);
    protegido([&] {
        if (Frm_principal)
            lbl_totitens->setText(QStringLiteral("Total de cotações: %1").arg(Frm_principal->TotalRegistros(Tabela, QString())));
    });
}

void TFrm_Moedas::PreencheDetalhe(TDetalheCadastro& detalhe)
{
    // The base version is not called, so these three fields are all that gets filled. The cast
    // relies on CriaDetalhe above, and Qr_Lista must stand on the row being altered.
    auto& d = static_cast<TFrm_DetalhesMoedas&>(detalhe);
    d.Edt_Data->setDate(Qr_Lista->fieldByName(QStringLiteral("DATA")).asDate());
    d.Edt_Dolar->setText(TFrm_DetalhesMoedas::TextoTaxa(Qr_Lista->fieldByName(QStringLiteral("DOLAR")).asDecimal()));
    d.Edt_Euro->setText(TFrm_DetalhesMoedas::TextoTaxa(Qr_Lista->fieldByName(QStringLiteral("EURO")).asDecimal()));
}

QString TFrm_Moedas::PerguntaExclusao()
{
    // The quote's date as the grid shows it, not the stored form.
    return QStringLiteral("Deseja Excluir ") + Qr_Lista->fieldByName(QStringLiteral("DATA")).displayText() + QStringLiteral(" ?");
}
