/*
 * Turns the shared consignment-return window into its several-note kind. The base constructor
 * builds the window with the flag set to true, and this code adds the two lookups and overrides
 * the item dialog and print hooks. The lookups fill boxes and labels that belong to the base. For
 * an alteration, the item dialog starts from the current row of the in-memory list plus a balance
 * read from the database.
 */
#include "consign/Unt_CabDevConsignacao1.h"

#include "consign/DevolucaoConsignacao.h"
#include "consign/Unt_ConsultaDevConsignacao1.h"
#include "consign/Unt_DetalhesMercdevConsig1.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/UnitTelaCampo.h"
#include "db/MemTable.h"
#include "db/Field.h"
#include "platform/Dialogs.h"
#include "registers/DetalhesFun.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

TFrm_CabDevConsignacao1* Frm_CabDevConsignacao1 = nullptr;

TFrm_CabDevConsignacao1::TFrm_CabDevConsignacao1(QWidget* parent) : TFrm_CabDevConsignacao(true, parent)
{
    connect(BtnLocal1, &QToolButton::clicked, this, [this] { protegido([&] { BtnLocal1Click(); }); });
    connect(BtnComis, &QToolButton::clicked, this, [this] { protegido([&] { BtnComisClick(); }); });
}

TFrm_CabDevConsignacao1::~TFrm_CabDevConsignacao1()
{
    // Clears the global only while it still names this window, so destroying an older instance
    // leaves a newer one's pointer alone.
    if (Frm_CabDevConsignacao1 == this)
        Frm_CabDevConsignacao1 = nullptr;
}

void TFrm_CabDevConsignacao1::BtnLocal1Click()
{
    // The condition is used twice, inside the opening select and as a field of its own, so keeping
    // it in one variable holds both to active stores.
    const QString condicao = QStringLiteral("where STATUS = 'A'");
    BuscaTelaCampo b{DmQuiroval->Qr_Local,
                     QStringLiteral("select * from LOJA ") + condicao,
                     QStringLiteral("LOJA"),
                     {},
                     condicao,
                     QStringLiteral(" order by CDLOJA"),
                     {{QStringLiteral("CDLOJA"), QStringLiteral("Código")},
                      {QStringLiteral("RAZAO"), QStringLiteral("Nome/Razão Social"), 420},
                      {QStringLiteral("FANTASIA"), QStringLiteral("Nome fantasia"), 420},
                      {QStringLiteral("CGC"), QStringLiteral("CNPJ")},
                      {QStringLiteral("CPF"), QStringLiteral("CPF")}},
                     QStringLiteral("CDLOJA"),
                     QStringLiteral("FANTASIA"),
                     QStringLiteral("Empresa"),
                     {},
                     false,
                     {},
                     QStringLiteral("Pesquisa em empresas")};
    AbreBusca(b, Edt_Loja, LblDsFantasia);
    Edt_Loja->setFocus();
}

void TFrm_CabDevConsignacao1::BtnComisClick()
{
    AbreBusca(BuscaRepresentantes(), Edt_CdCom, LblComis);
    Edt_CdCom->setFocus();
}

void TFrm_CabDevConsignacao1::AbreDialogoItem(bool inclusao)
{
    auto* d = Frm_DetalhesMercDevConsig1 = new TFrm_DetalhesMercDevConsig1;
    // An alteration reads the list's current row, so the list must already stand on the item to
    // change; an inclusion opens the dialog as constructed.
    if (!inclusao) {
        MemTable& t = *ClientDataSet;
        const QString produto = t.fieldByName(QStringLiteral("CdMrc")).asString().trimmed();
        const int consignacao = t.fieldByName(QStringLiteral("NDOCUM1")).asInteger();
        d->setWindowTitle(QStringLiteral("Alteração da produtos da devolução"));
        // Each row can come from a different consignment, so the balance is looked up by
        // consignment and product together. No result counts as 0 remaining.
        const double restante =
            RestanteItemConsignacao(DmQuiroval->DbQuiroval.defaultTransaction(), consignacao, produto).value_or(0);
        d->PreencheAlteracao1(produto, t.fieldByName(QStringLiteral("QTDE_DEVOL")).asFloat(), restante,
                              t.fieldByName(QStringLiteral("Lote")).asString(), t.fieldByName(QStringLiteral("ICMS")).value(),
                              t.fieldByName(QStringLiteral("CFOP")).asString().trimmed(),
                              t.fieldByName(QStringLiteral("Preco")).asFloat(), t.fieldByName(QStringLiteral("NF")).value(),
                              consignacao);
    }
    ui::modal(d);
}

void TFrm_CabDevConsignacao1::ImprimeDevolucao()
{
    // The print belongs to the list window; when none is open, the call does nothing.
    if (Frm_ConsultaDevConsignacao1)
        Frm_ConsultaDevConsignacao1->TFrameBase1TbListarClick();
}
