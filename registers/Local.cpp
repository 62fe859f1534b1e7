/*
 * Lists the rows of LOJA of one kind, companies or consignees, chosen from the main window's menu
 * context when the list is built. Including and altering go through the opener CriaDetalhesLoja,
 * and the buttons stay disabled while it is unset. Deletion has its own flow: check, ask the user,
 * lock the row, check again, delete the parameters and the store, then commit and reopen the list.
 * Grid keys lead to the same handlers as the buttons, and closing the window clears the main
 * window's auxiliary queries.
 */
#include "registers/Local.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableView>

#include <algorithm>

TFrm_Local* Frm_Local = nullptr;
CriaFormLoja CriaDetalhesLoja;

namespace {

const QString kTextoAjuda = QStringLiteral(
    "Esta tela é para o cadastro de suas filiais ou lojas. Assim que cadastrar uma loja, o programa lhe perguntará se "
    "deseja inserir os produtos que estão cadastrados aqui no programa.\rSe aceitar, a loja terá os produtos com estoque "
    "próprio, e poderá vender e comprar e terá todo o movimento financeiro. ");
// PodeExcluir compares the refusal with this very text to decide on the beep, so RecusaExclusao
// must return it unchanged.
const QString kLojaComProdutos = QStringLiteral("Existem produtos cadastrados nesta empresa. A exclusão não será realizada.");

} // namespace

bool TFrm_Local::Consignados()
{
    // Without a main window the answer is companies. It is read anew at each call, whereas the
    // list keeps the kind it had when built.
    return Frm_principal && Frm_principal->ContextoMenu == QLatin1String("Consignados");
}

QString TFrm_Local::CondicaoDoTipo() const
{
    // Shared by the opening list, the sorted list and the column search, so all three stay within
    // one kind. Whoever runs a text holding it must also supply TLOJA.
    return QStringLiteral("where tloja=:TLOJA");
}

TFrm_Local::TFrm_Local(QWidget* parent) : TListaCadastro(*DmQuiroval->Qr_Local, parent)
{
    setObjectName(QStringLiteral("Frm_Local"));
    const bool consignados = Consignados();
    Tabela = QStringLiteral("loja");
    // Gives the TLOJA that CondicaoDoTipo leaves open: for consignees the list becomes the rows
    // with tloja 'C', ordered by code.
    ParametrosLista = {{QStringLiteral("TLOJA"), consignados ? QStringLiteral("C") : QStringLiteral("P")}};
    SqlLista = QStringLiteral("Select * From loja ") + CondicaoDoTipo() + QStringLiteral(" order by cdloja");
    // Ends in "order by " with its blank, ready for a column name such as FANTASIA.
    SqlOrdenada = QStringLiteral("Select * From loja ") + CondicaoDoTipo() + QStringLiteral(" order by ");
    TituloBarra = consignados ? QStringLiteral("Consignados ") : QStringLiteral("Empresas      ");
    Colunas = {{QStringLiteral("CDLOJA"), QStringLiteral("Código")},
               {QStringLiteral("RAZAO"), QStringLiteral("Razão Social")},
               {QStringLiteral("FANTASIA"), QStringLiteral("Nome Fantasia")},
               {QStringLiteral("CGC"), QStringLiteral("CNPJ")},
               {QStringLiteral("PROXNFE"), QStringLiteral("Última NF-e emitida")},
               {QStringLiteral("PERCENTUAL"), QStringLiteral("Percentual NF-e 2.0")},
               {QStringLiteral("ARQUIVO"), QStringLiteral("Arquivo para inventário")}};
    Qr_Lista->setDisplayFormat(QStringLiteral("PERCENTUAL"), QStringLiteral(",0.00"));
    CampoChave = QStringLiteral("CDLOJA");
    CampoDescricao = QStringLiteral("FANTASIA");
    // The products of the store are asked first (RecusaExclusao), with a beep of their own (PodeExcluir).
    VerificacoesUso = {
        {QStringLiteral("ContasAReceber"), QStringLiteral("CdLoja=:CdLoja"),
         QStringLiteral("Existem contas a receber com esta empresa. A exclusão não será realizada.")},
        {QStringLiteral("ContasAPagar"), QStringLiteral("CdLoja=:CdLoja"),
         QStringLiteral("Existem contas a pagar com esta empresa. A exclusão não será realizada.")},
    };
    TituloRelatorio = consignados ? QStringLiteral("Relatório de Consignados") : QStringLiteral("Relatório de empresas");
    ColunasRelatorio = {{QStringLiteral("CDLOJA"), QStringLiteral("Código"), 70},
                        {QStringLiteral("FANTASIA"), QStringLiteral("Nome Fantasia"), 300},
                        {QStringLiteral("TELEFONE"), QStringLiteral("Telefone"), 130},
                        {QStringLiteral("CONTATO"), QStringLiteral("Contato"), 220}};

    // Include, alter and delete are this list's own (overrides): the store form comes from its unit,
    // and the deletion takes the store's parameters with it.
}

TFrm_Local::~TFrm_Local()
{
    // Another list may have taken the global meanwhile; only the form it points to may clear it.
    if (Frm_Local == this)
        Frm_Local = nullptr;
}

void TFrm_Local::showEvent(QShowEvent* event)
{
    TListaCadastro::showEvent(event);
    // Tested on showing rather than in the constructor, so an opener set after the list was built
    // still counts. It follows the base call so that this state of the buttons is the one that
    // remains.
    const bool temForm = static_cast<bool>(CriaDetalhesLoja);
    TFrameBase1->TbIncluir->setEnabled(temForm);
    TFrameBase1->Image2->setEnabled(temForm);
    TFrameBase1->TbAlterar->setEnabled(temForm);
}

void TFrm_Local::TFrameBase1TbIncluirClick()
{
    // The Insert key reaches this handler without the button, so disabling the button is not
    // enough; calling an empty std::function would throw.
    if (!CriaDetalhesLoja)
        return;
    const QString caption = Consignados() ? QStringLiteral("Inclusão de consignado") : QStringLiteral("Inclusão de empresa");
    if (QDialog* form = CriaDetalhesLoja(true, caption))
        ui::modal(form);
}

void TFrm_Local::TFrameBase1TbAlterarClick()
{
    // The caption needs the code of the current row, so an empty list stops here too.
    if (ListaVazia() || !CriaDetalhesLoja)
        return;
    const QString caption = (Consignados() ? QStringLiteral("Alteração do consignado : ")
                                           : QStringLiteral("Alteração da empresa : "))
                            + Qr_Lista->fieldByName(QStringLiteral("CDLOJA")).asString();
    if (QDialog* form = CriaDetalhesLoja(false, caption))
        ui::modal(form);
}

// The early check, made before the user is asked, so that nobody confirms a deletion that would be
// refused. An empty refusal means the row may go. It may throw on a database error, which the
// caller catches.
bool TFrm_Local::PodeExcluir()
{
    const QString recusa = RecusaExclusao(Qr_Lista->transaction());
    if (recusa.isEmpty())
        return true;
    // The products of the store are told with a beep of their own.
    if (recusa == kLojaComProdutos)
        QApplication::beep();
    AvisoUsuario(recusa, QStringLiteral("OK"), QStringLiteral("I"));
    return false;
}

// Returns the reason not to delete, or an empty text. Products come first, then the checks of the
// base class, so a store with both products and open accounts gets the products message. The
// deletion calls it twice, before the question and under the lock.
QString TFrm_Local::RecusaExclusao(Transaction& transacao)
{
    Query q(transacao.database(), transacao);
    // One row is enough to know that products exist; the selected 1 is never read, only whether a
    // row came.
    q.setSql(QStringLiteral("select first 1 1 from MERLOJ where LOJA = :LOJA"));
    q.setParam(QStringLiteral("LOJA"), ChaveAtual().value(0));
    q.open();
    const bool comProdutos = !q.eof();
    q.close();
    return comProdutos ? kLojaComProdutos : TListaCadastro::RecusaExclusao(transacao);
}

// Neither statement is committed here: the caller commits both or cancels both. The key comes from
// the list's current row, so the list must not be reopened or moved before this has run.
void TFrm_Local::ExcluiRegistro(Transaction& transacao)
{
    // The store's parameter row goes with it, in the same commit.
    for (const char* sql : {"delete from PARAMETROS where  CDLOJA = :OLD_CDLOJA", "delete from LOJA where  CDLOJA = :OLD_CDLOJA"}) {
        Query q(transacao.database(), transacao);
        q.setSql(QString::fromLatin1(sql));
        q.setParam(QStringLiteral("OLD_CDLOJA"), ChaveAtual().value(0));
        q.execSql();
    }
}

// Nothing is locked while the question is on screen, so the first check can go stale; that is why
// the steps after the answer repeat it. A "no" leaves without touching the data.
void TFrm_Local::TFrameBase1TbExcluirClick()
{
    if (ListaVazia())
        return;
    try {
        if (!PodeExcluir())
            return;
    }
    catch (const std::exception& e) {
        TrataErro(e);
        return;
    }
    if (!AvisoUsuario(QStringLiteral("Deseja excluir ") + DescricaoAtual().trimmed() + QStringLiteral(" ?"),
                      QStringLiteral("SN"), QStringLiteral("P")))
        return;
    Transaction& t = Qr_Lista->transaction();
    // Refusals are thrown instead of returned, so a row already gone, a new use of the store and a
    // database error all end in the one catch, which cancels, tells the user and reopens the list.
    try {
        // Read again after the answer, under the store's lock, as the common deletion does.
        if (!TravaLinhaExcluida(t))
            throw ErroDeEntrada(RegistroLido::MensagemExcluido());
        const QString recusa = RecusaExclusao(t);
        if (!recusa.isEmpty())
            throw ErroDeEntrada(recusa);
        ExcluiRegistro(t);
    }
    catch (const std::exception& e) {
        if (Frm_principal)
            Frm_principal->CancelaEVoltaBanco();
        TrataErro(e);
        ReabreLista();
        return;
    }
    // commitRetaining returns nothing, so the comma expression supplies true after it. With a main
    // window, its GravaBanco commits and its result is kept.
    const bool gravou = Frm_principal ? Frm_principal->GravaBanco() : (t.commitRetaining(), true);
    ReabreLista();
    // The store box is refilled only after a successful write, since only then has the set of
    // stores changed.
    if (gravou && Frm_principal)
        Frm_principal->CarregaComboEmpresa();
}

// Insert and Delete run the button handlers and so keep their guards. Keys not named here keep the
// base behaviour.
void TFrm_Local::Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores)
{
    switch (tecla) {
    case Qt::Key_F2:
        if (Frm_principal)
            Frm_principal->AjudaGenericaConsulta(windowTitle(), kTextoAjuda);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter: AlteraLinhaRelida(); break;
    case Qt::Key_Insert: TFrameBase1TbIncluirClick(); break;
    case Qt::Key_Delete: TFrameBase1TbExcluirClick(); break;
    default: TListaCadastro::Dbg_GridKeyDown(tecla, modificadores); break;
    }
}

// Takes these keys before the grid sees them. Returning true ends the event, so neither the grid
// nor the base filter acts on the same key press a second time.
bool TFrm_Local::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Dbg_Grid && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        switch (k->key()) {
        case Qt::Key_F2:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Insert:
        case Qt::Key_Delete:
            Dbg_GridKeyDown(k->key(), k->modifiers());
            return true;
        default: break;
        }
    }
    return TListaCadastro::eventFilter(watched, event);
}

void TFrm_Local::MontaRelatorio()
{
    // Must run first: it builds the detail fields that the loop below searches.
    TListaCadastro::MontaRelatorio();
    // The phone prints through its mask.
    report::Band& linha = QuickRep1.detail();
    for (const auto& item : linha.items()) {
        auto* campo = dynamic_cast<report::DataField*>(item.get());
        if (campo && campo->fieldName == QLatin1String("TELEFONE")) {
            // The plain field is hidden rather than removed, and the expression takes over its
            // position and width. The expression reads the list's current row whenever it is
            // evaluated, so this form must live as long as the report uses it.
            campo->visible = false;
            linha.addExpression([this] { return TelefoneComMascara(Qr_Lista->fieldByName(QStringLiteral("TELEFONE")).asString()); },
                                campo->left, campo->top, campo->width);
            // Leaving at once matters beyond speed: the band has just received a new item, and
            // going on could walk a list changed under the loop.
            break;
        }
    }
}

void TFrm_Local::FechaAuxiliares()
{
    if (!Frm_principal)
        return;
    // An error is shown but not passed on, so a failure here cannot keep the window from closing.
    try {
        Frm_principal->FechaTabelasAuxiliares();
    }
    catch (const std::exception& e) {
        TrataErro(e);
    }
}

void TFrm_Local::closeEvent(QCloseEvent* event)
{
    // QDialog::closeEvent rejects a visible dialog, which leads to done, so one closing can run
    // FechaAuxiliares twice; what it does must bear repetition.
    FechaAuxiliares();
    QDialog::closeEvent(event);
}

// accept and reject both end here, so leaving the dialog by either one clears the queries too.
void TFrm_Local::done(int resultado)
{
    FechaAuxiliares();
    QDialog::done(resultado);
}
