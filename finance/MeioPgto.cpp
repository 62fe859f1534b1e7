/*
 * Sets up the general register list for the MEIOPGTO table. The constructor fills in the settings
 * the base class works from, such as selects, columns, use checks and report, and the overrides
 * supply the detail dialog and the last word before a deletion.
 */
#include "finance/MeioPgto.h"

#include "core/DTMQUIROVAL.h"
#include "db/Query.h"
#include "finance/CamposFinanceiros.h"
#include "finance/TelaPgto.h"

#include <QApplication>

TFrm_MeioPgto* Frm_MeioPgto = nullptr;

namespace {

const QString kAjudaMeioPgto = QStringLiteral(
    "Esta tela é para o cadastro dos meios de pagamento que sua empresa usa.\r"
    "Ao cadastrar um meio de pagamento, este será usado numa venda e no cadastro de contas a receber. No contas a "
    "receber temos que informar um plano de contas ao titulo recebido.\r\r"
    "A forma de pagamento poderá ser associada a um plano de contas, desta forma quando você incluir uma venda, ao "
    "informar o meio de pagamento\r"
    "este já joga para o contas a receber o plano de contas associado. Assim por exemplo, se você cadastrar CHV - "
    "Cheque á vista e  colocar o plano de contas \r"
    "01.01.02 que é o cheque a vista do plano de contas, este será enviado para o contas a receber quando gravar a "
    "venda.\r\r"
    "Você também pode ao incluir uma venda, fazer com que o programa sempre traga a mesma forma de pagamento. Para "
    "isso, clique em sistemas no menu principal e entre na tela de parametros\r"
    "e clique na palheta iniciar variáveis. Ali você pode escolher um meio de pagamento que já esteja aqui cadastrado. "
    "E a partir desse momento sempre que incluir uma venda a forma de pagamento será essa.");

} // namespace

// The base class is bound to a query of the data module, which is dereferenced here, so DmQuiroval
// must exist before this window is created.
TFrm_MeioPgto::TFrm_MeioPgto(QWidget* parent) : TListaCadastro(*DmQuiroval->Qr_MeioPg, parent)
{
    setObjectName(QStringLiteral("Frm_MeioPgto"));
    Tabela = QStringLiteral("MeioPgto");
    SqlLista = QStringLiteral("Select * from MEIOPGTO");
    // The text ends in "order by " and is incomplete until a column name is appended.
    SqlOrdenada = QStringLiteral("Select * from MEIOPGTO order by ");
    TituloBarra = QStringLiteral("Meios de pagamento ");
    Colunas = {{QStringLiteral("CDMPG"), QStringLiteral("Código")},
               {QStringLiteral("DESCRMEIO"), QStringLiteral("Descrição")},
               {QStringLiteral("FINMEIO"), QStringLiteral("Receber / Caixa")},
               {QStringLiteral("TEF"), QStringLiteral("TEF")},
               {QStringLiteral("PDV"), QStringLiteral("PAF-ECF")},
               {QStringLiteral("TROCO"), QStringLiteral("Troco")},
               {QStringLiteral("TAXA"), QStringLiteral("Taxa")},
               {QStringLiteral("CDPLAN"), QStringLiteral("Plano de contas"), 0,
                [](const QVariant& v) { return PlanoComPontos(v.toString()); }},
               {QStringLiteral("CARTAODC"), QStringLiteral("Cartão <Débito / Crédito / Outros>")}};
    // Both names repeat captions from Colunas, so a caption changed there has to be changed here
    // too.
    LimitePesquisa = {{QStringLiteral("Código"), 3}, {QStringLiteral("Descrição"), 20}};
    CampoChave = QStringLiteral("CDMPG");
    CampoDescricao = QStringLiteral("DESCRMEIO");
    CaptionInclusao = QStringLiteral("Inclusão na tabela de meios de pagamento");
    CaptionAlteracao = QStringLiteral("Alteração na tabela de meios de pagamento");
    // An entry holds a table, the condition that finds the payment means in it and the message
    // that refuses the deletion. Another table that stores CDMPG needs its own entry, or its rows
    // would not be checked.
    VerificacoesUso = {
        {QStringLiteral("CONTASARECEBER"), QStringLiteral("CDMPG = :CDMPG"),
         QStringLiteral("Existem contas a receber com este meio de pagamento. A exclusão não será realizada.")},
        {QStringLiteral("CONTASAPAGAR"), QStringLiteral("CDMPG = :CDMPG"),
         QStringLiteral("Existem contas a pagar com este meio de pagamento. A exclusão não será realizada.")},
        {QStringLiteral("CLIENTES"), QStringLiteral("CDMPG = :CDMPG"),
         QStringLiteral("Existem clientes com este meio de pagamento. A exclusão não será realizada.")},
        {QStringLiteral("PARCCOMPRAS"), QStringLiteral("CDMPG = :CDMPG"),
         QStringLiteral("Existem compras com este meio de pagamento. A exclusão não será realizada.")},
    };
    TituloRelatorio = QStringLiteral("Relatório de meios de pagamento");
    ColunasRelatorio = {{QStringLiteral("CDMPG"), QStringLiteral("Código"), 100},
                        {QStringLiteral("DESCRMEIO"), QStringLiteral("Descrição"), 400}};
    TextoAjuda = kAjudaMeioPgto;
    // This affects the display only: a rate of 2.5 appears with two decimals while the stored
    // value stays as it is.
    Qr_Lista->setDisplayFormat(QStringLiteral("TAXA"), QStringLiteral(",0.00"));
}

// The global is cleared only when it points to this window, so destroying an older window does not
// lose a newer one.
TFrm_MeioPgto::~TFrm_MeioPgto()
{
    if (Frm_MeioPgto == this)
        Frm_MeioPgto = nullptr;
}

TDetalheCadastro* TFrm_MeioPgto::CriaDetalhe()
{
    return Frm_DetalhesMeio = new TFrm_DetalhesMeio;
}

// The cast holds as long as CriaDetalhe creates this same dialog type; change both together.
void TFrm_MeioPgto::PreencheDetalhe(TDetalheCadastro& detalhe)
{
    static_cast<TFrm_DetalhesMeio&>(detalhe).Preenche(*Qr_Lista);
}

// The base class may refuse first, and then there is no beep: the sound accompanies only a
// deletion that may go on.
bool TFrm_MeioPgto::PodeExcluir()
{
    if (!TListaCadastro::PodeExcluir())
        return false;
    QApplication::beep();
    return true;
}
