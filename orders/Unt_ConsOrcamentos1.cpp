/*
 * Shows the current store's quotes from the data module's shared quote query and passes the
 * current one to the 40-column header, the deletion or the print. The constructor builds the
 * list's text from a fixed field list and join, and the search overrides return those same pieces
 * so that both read alike. Including and altering share one path: open the header on a number,
 * then reopen the list and go back to the quote. The data module must exist before the window is
 * built.
 */
#include "orders/Unt_ConsOrcamentos1.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/Marca.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameBase.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "orders/ImpressaoOrcamento40.h"
#include "orders/Unt_CabOrcVendas1.h"
#include "orders/Unt_ConsOrcamentos.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QLabel>

TFrm_ConsOrcamentos1* Frm_ConsOrcamentos1 = nullptr;

namespace {

const char kCamposConsOrcamentos1[] = "CABORCVENDAS.*, COMIS.NOMECOMIS, LOJA.FANTASIA";
// The inner join to LOJA drops a quote whose store row is missing, while the left join to COMIS
// keeps a quote without a representative and leaves NOMECOMIS null.
const char kTabelasConsOrcamentos1[] =
    "CABORCVENDAS join LOJA on LOJA.CDLOJA = CABORCVENDAS.CDLOJA "
    "left join COMIS on COMIS.CDCOM = CABORCVENDAS.CDCOM";

QString TextoEmpresaConsOrcamentos1()
{
    return Frm_principal && Frm_principal->ComboEmpresa ? Frm_principal->ComboEmpresa->currentText() : QString();
}

QString LojaConsOrcamentos1()
{
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QStringLiteral("001");
}

} // namespace

TFrm_ConsOrcamentos1::TFrm_ConsOrcamentos1(QWidget* parent) : TListaCadastro(*DmQuiroval->Qr_CabOrcVendas, parent)
{
    setObjectName(QStringLiteral("Frm_ConsOrcamentos1"));
    Tabela = QLatin1String(kTabelasConsOrcamentos1);
    CampoChave = QStringLiteral("NORCAMENTO");
    TituloBarra = QStringLiteral("Orçamentos ");
    // "Total R$" is the query's total of the items, the discount taken per unit.
    Colunas = {{QStringLiteral("NORCAMENTO"), QStringLiteral("Orc. Número"), 80},
               {QStringLiteral("DTORCAMENTO"), QStringLiteral("Data"), 90},
               {QStringLiteral("Total"), QStringLiteral("Total R$"), 100},
               {QStringLiteral("NOMECOMIS"), QStringLiteral("Representante"), 300}};
    Qr_Lista->setDisplayFormat(QStringLiteral("Total"), QStringLiteral(",0.00"));
    // The text stops after "order by " so that a column can be added to it, as the next statement
    // does with the quote number. CondicaoDaPesquisa is virtual, but called from this constructor
    // it runs this class's version.
    SqlOrdenada = QStringLiteral("select ") + QLatin1String(kCamposConsOrcamentos1) + QStringLiteral(" from ") +
                  QLatin1String(kTabelasConsOrcamentos1) + QLatin1Char(' ') + CondicaoDaPesquisa() +
                  QStringLiteral(" order by ");
    SqlLista = SqlOrdenada + QStringLiteral("CABORCVENDAS.NORCAMENTO");
    // The name must match the :LOJA in CondicaoDaPesquisa. The store is read once, when the window
    // is built.
    ParametrosLista = {{QStringLiteral("LOJA"), LojaConsOrcamentos1()}};
}

TFrm_ConsOrcamentos1::~TFrm_ConsOrcamentos1()
{
    if (Frm_ConsOrcamentos1 == this)
        Frm_ConsOrcamentos1 = nullptr;
}

void TFrm_ConsOrcamentos1::done(int resultado)
{
    if (Frm_principal)
        Frm_principal->FechaTabelasAuxiliares();
    for (Query* q : {DmQuiroval->Qr_Func, DmQuiroval->Qr_Produtos})
        if (q)
            q->close();
    TListaCadastro::done(resultado);
}

QString TFrm_ConsOrcamentos1::CondicaoDaPesquisa() const
{
    return QStringLiteral("where CABORCVENDAS.CDLOJA = :LOJA");
}

QString TFrm_ConsOrcamentos1::CamposDaPesquisa() const
{
    return QLatin1String(kCamposConsOrcamentos1);
}

// Puts the table before the base's column name, since the query joins three tables: NOMECOMIS
// becomes COMIS.NOMECOMIS and DTORCAMENTO becomes CABORCVENDAS.DTORCAMENTO.
QString TFrm_ConsOrcamentos1::ColunaPesquisa(int coluna) const
{
    const QString campo = TListaCadastro::ColunaPesquisa(coluna);
    return campo == QLatin1String("NOMECOMIS") ? QStringLiteral("COMIS.NOMECOMIS") : QStringLiteral("CABORCVENDAS.") + campo;
}

// Total is stopped before the base sorts, because ColunaPesquisa would turn it into
// CABORCVENDAS.Total although it is worked out from the items.
void TFrm_ConsOrcamentos1::Dbg_GridTitleClick(int coluna)
{
    if (Colunas.value(coluna).campo == QLatin1String("Total")) {
        AvisoUsuario(QStringLiteral("Esta coluna não pode ser ordenada."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    TListaCadastro::Dbg_GridTitleClick(coluna);
}

// Without a current row the result is 0, which AbreCabecalho takes as a new quote, so the handlers
// test ListaVazia first.
int TFrm_ConsOrcamentos1::NumeroAtual() const
{
    if (!Qr_Lista->active() || Qr_Lista->isEmpty() || Qr_Lista->recNo() < 0)
        return 0;
    return Qr_Lista->fieldByName(QStringLiteral("NORCAMENTO")).asInteger();
}

void TFrm_ConsOrcamentos1::AbreCabecalho(int numero)
{
    auto* f = Frm_CabOrcVendas1 = new TFrm_CabOrcVendas1(this);
    PreparaOrcamento40(*f, numero, TextoEmpresaConsOrcamentos1());
    ui::modal(f);
    // The label must be read before the form is deleted. Text that is not a number gives 0, and
    // then the list stays where the reopening left it.
    const int voltar = f->LblOrcamento->text().trimmed().toInt();
    delete f;
    ReabreLista();
    if (voltar > 0)
        Qr_Lista->locate(QStringLiteral("NORCAMENTO"), voltar);
}

void TFrm_ConsOrcamentos1::TFrameBase1TbIncluirClick()
{
    if (Frm_principal)
        Frm_principal->ModoEdicao = QStringLiteral("I");
    AbreCabecalho(0);
}

void TFrm_ConsOrcamentos1::TFrameBase1TbAlterarClick()
{
    if (ListaVazia())
        return;
    AbreCabecalho(NumeroAtual());
}

void TFrm_ConsOrcamentos1::TFrameBase1TbExcluirClick()
{
    if (ListaVazia())
        return;
    if (ExcluiOrcamentoDaLista(NumeroAtual()))
        ReabreLista();
}

void TFrm_ConsOrcamentos1::TFrameBase1TbListarClick()
{
    if (ListaVazia())
        return;
    const int n = NumeroAtual();
    protegido([&] {
        ImprimeOrcamento40(DmQuiroval->IBTransactionQuiroval, n, LojaConsOrcamentos1(),
                           Frm_principal ? Frm_principal->NomeEmpresa : QString());
    });
    Qr_Lista->locate(QStringLiteral("NORCAMENTO"), n);
}

void AbreConsOrcamentos1()
{
    auto* lista = Frm_ConsOrcamentos1 = new TFrm_ConsOrcamentos1;
    lista->setWindowTitle(QStringLiteral("Orçamentos 40 colunas da empresa: ") + TextoEmpresaConsOrcamentos1());
    lista->TFrameBase1->setCor(CorMarca);
    ui::modal(lista);   // the list frees itself when it closes
}
