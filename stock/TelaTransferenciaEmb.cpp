/*
 * Records moves of one store's stock from one packaging to another, from the list of saved
 * transfers down to the single line. The list opens a document form modally, and that form opens
 * an item dialog, which checks each line and appends it through AdicionaLinha. Lines stay in the
 * in-memory Itens table until the document's save, where Linhas() turns them back into structures
 * for GravaTransferenciaEmb. The number saved then travels back through NumeroGravado, so the list
 * can reopen on the new document. The forms take their queries and transaction from DmQuiroval,
 * which must exist before the list is constructed.
 */
#include "stock/TelaTransferenciaEmb.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/Marca.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "core/MontaTela.h"
#include "registers/FuncBase.h"
#include "stock/Transferencias.h"

#include <QApplication>
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

// Each pointer is set by the code that opens the form, before the modal loop starts, and cleared
// by that form's destructor. The save depends on this order: Btn_SalvarClick hands
// Frm_ConsultaTransfEmb to ConcluiGravacao as the list to reopen.
TFrm_ConsultaTransfEmb* Frm_ConsultaTransfEmb = nullptr;
TFrm_CabTransferenciaEmb* Frm_CabTransferenciaEmb = nullptr;
TFrm_DetalhesMercTransfEmb* Frm_DetalhesMercTransfEmb = nullptr;

// ------------------------------------------------------------------ TFrm_CabTransferenciaEmb

TFrm_CabTransferenciaEmb::TFrm_CabTransferenciaEmb(QWidget* parent) : TDocumentoTransferencia(parent)
{
    setObjectName(QStringLiteral("Frm_CabTransferenciaEmb"));
    LblTitulo->setText(QStringLiteral("Transferência entre embalagens  "));
    LblInstrucao->hide();
    // No destination: the representative takes its row.
    QWidget* cadastro = PageControl1->widget(0);
    // The frame keeps no pointer to this label, so it is found as the one whose buddy is the
    // representative's box. Removing that buddy link would leave the label behind when the box
    // moves.
    for (QLabel* l : cadastro->findChildren<QLabel*>())
        if (l->buddy() == Edt_CdCom)
            l->move(l->x(), 50);
    // These three shift by the same 42 pixels instead of going to a fixed height, which keeps
    // their small vertical offsets from one another.
    for (QWidget* w : {static_cast<QWidget*>(Edt_CdCom), static_cast<QWidget*>(BtnComis), static_cast<QWidget*>(LblComis)})
        w->move(w->x(), w->y() - 42);

    // The order of the fields is a contract with Linhas(), which reads them by position: 0
    // product, 1 packaging, 2 lot, 4 quantity, 5 cost, 6 movement. Position 3, the description, is
    // for display and is not read back. A field inserted in the middle needs the indexes there
    // changed too; one added at the end does not.
    CriaItens({{"CDMRC", FieldType::String, 14},
               {"cor", FieldType::String, 10},
               {"Lote", FieldType::String, 15},
               {"DescrMerc", FieldType::String, 40},
               {"quantidade", FieldType::Float},
               {"custo", FieldType::Float},
               {"Movimento", FieldType::String, 2},
               {"Ndocum", FieldType::String, 10}},
              {"custo"});
    // The widths refer to positions in this column list, not in the field list above: 2 is the
    // description and 4 the quantity, although the quantity's title comes after the cost's. Lote
    // is not given a column here, yet it goes with the line to the save.
    MostraItens({{"CDMRC", "Código"},
                 {"cor", "Embalagem"},
                 {"DescrMerc", "Descrição"},
                 {"custo", "Cst. Unit."},
                 {"quantidade", "Qtde"},
                 {"Movimento", "Movimento"}},
                {{0, 69}, {2, 400}, {4, 59}});
}

TFrm_CabTransferenciaEmb::~TFrm_CabTransferenciaEmb()
{
    // The comparison keeps a form that is being destroyed from clearing the pointer when it
    // already refers to a newer one.
    if (Frm_CabTransferenciaEmb == this)
        Frm_CabTransferenciaEmb = nullptr;
}

// Called by the list after the caption is set and before the form is shown. Zero in Numero marks a
// document that has no number yet.
void TFrm_CabTransferenciaEmb::PreparaInclusao()
{
    Numero = 0;
    Edt_Data->setDate(QDate::currentDate());
    Edt_Nf->clear();
    Edt_Data->setFocus();
}

// Writes one line as a single append and post, so the grid receives it complete. The line has
// already been checked by the item dialog; nothing is validated or compared with the other lines
// here. The member codigo is the movement code, not the product's, and goes into Movimento.
void TFrm_CabTransferenciaEmb::AdicionaLinha(const LinhaTransfEmb& l, const QString& descricao)
{
    Itens->append();
    Itens->fieldByName(QStringLiteral("CDMRC")).setValue(l.produto);
    Itens->fieldByName(QStringLiteral("cor")).setValue(l.cor);
    Itens->fieldByName(QStringLiteral("Lote")).setValue(l.lote);
    Itens->fieldByName(QStringLiteral("DescrMerc")).setValue(descricao);
    Itens->fieldByName(QStringLiteral("quantidade")).setValue(l.quantidade);
    Itens->fieldByName(QStringLiteral("custo")).setValue(l.custo);
    Itens->fieldByName(QStringLiteral("Movimento")).setValue(l.codigo);
    Itens->post();
}

// Rebuilds the lines from the in-memory rows, in list order. It serves both the save and the item
// dialog's check for repeated lines, so a field left out here would be missing from both. An empty
// list gives an empty result.
QList<LinhaTransfEmb> TFrm_CabTransferenciaEmb::Linhas() const
{
    QList<LinhaTransfEmb> linhas;
    for (int i = 0; i < Itens->fetchedCount(); ++i) {
        LinhaTransfEmb l;
        l.produto = Itens->valueAt(i, 0).toString();
        l.cor = Itens->valueAt(i, 1).toString();
        l.lote = Itens->valueAt(i, 2).toString();
        l.quantidade = Itens->valueAt(i, 4).toDouble();
        l.custo = Itens->valueAt(i, 5).toDouble();
        l.codigo = Itens->valueAt(i, 6).toString();
        linhas << l;
    }
    return linhas;
}

void TFrm_CabTransferenciaEmb::Btn_SalvarClick()
{
    if (!ProntoParaGravar())
        return;
    // The header is copied from the form once the shared checks have passed. Store and user come
    // from the main window and are not typed in the document.
    CabecalhoTransfEmb c;
    c.data = Edt_Data->date();
    c.loja = LojaAtual();
    c.representante = Edt_CdCom->text().trimmed();
    c.obs = MemoObs->toPlainText();
    c.nf = NotaFiscal();
    c.usuario = UsuarioAtual();
    // The save is passed as a function so that ConcluiGravacao can run it between its own commit
    // and rollback; it must return the new document's number. Linhas() is evaluated when that
    // function runs, not when it is created.
    ConcluiGravacao([&] { return GravaTransferenciaEmb(DmQuiroval->IBTransactionQuiroval, c, Linhas()); },
                    Frm_ConsultaTransfEmb);
}

void TFrm_CabTransferenciaEmb::Btn_IncluirClick()
{
    // The dialog is a child of this form, so it could be destroyed along with it during the modal
    // loop. QPointer becomes null in that case, and the delete that follows then does nothing.
    QPointer<TFrm_DetalhesMercTransfEmb> dialogo = new TFrm_DetalhesMercTransfEmb(*this, this);
    Frm_DetalhesMercTransfEmb = dialogo;
    ui::modal(dialogo);
    delete dialogo.data();
}

void TFrm_CabTransferenciaEmb::Btn_ExcluirClick()
{
    QString produto;
    // Nothing is stored before the save: the line only leaves the list.
    if (PerguntaExclusaoItem(&produto))
        Itens->remove();
}

// The answer about the emptied document has no further effect here, because there is no stored
// document to delete. The qualified QDialog::reject skips the frame's own reject override, so the
// form closes directly once the exit is confirmed.
void TFrm_CabTransferenciaEmb::Btn_SairClick()
{
    bool vazio = false;
    if (!ConfirmaSaida(&vazio))
        return;
    QDialog::reject();
}

// ------------------------------------------------------------------ TFrm_DetalhesMercTransfEmb

TFrm_DetalhesMercTransfEmb::TFrm_DetalhesMercTransfEmb(TFrm_CabTransferenciaEmb& documento, QWidget* parent)
    : TItemTransferencia(documento, "Frm_DetalhesMercTransfEmb", 260, parent), documento_(documento)
{
    Edt_Qtde = CriaCaixa(this, QStringLiteral("Qtde"), "Edt_Qtde", 16, 58, 100, 0, false);
    Edt_Motivo = CriaCaixa(this, QStringLiteral("Cód.Movimentação"), "Edt_Motivo", 130, 58, 40, 2);
    btnBtnMovim = BotaoAoLado(this, "btnBtnMovim", Edt_Motivo);
    lblDsMotivo = RotuloAoLado(this, btnBtnMovim, 330);
    lblDsMotivo->setObjectName(QStringLiteral("lblDsMotivo"));
    Edt_Custo = CriaCaixa(this, QStringLiteral("Custo Unitário"), "Edt_Custo", 16, 104, 120, 0, false);
    Edt_Lote = CriaCaixa(this, QStringLiteral("Lote"), "Edt_Lote", 150, 104, 150, 15);
    Edt_Cor = CriaCaixa(this, QStringLiteral("Embalagem"), "Edt_Cor", 314, 104, 120, 10);
    // The packaging cannot be typed: BtnMercClick fills it from the row chosen in the product
    // lookup. Being disabled, the box takes no focus, which is why it is absent from the event
    // filter's list below.
    Edt_Cor->setEnabled(false);
    // Both boxes start at "0,00", the same text that Btn_SalvarClick treats as an empty quantity
    // and that it puts back after each line.
    for (QLineEdit* e : {Edt_Qtde, Edt_Custo}) {
        e->setText(QStringLiteral("0,00"));
        FiltroNumerico(e);
    }
    CriaBotoesItem(210);
    connect(btnBtnMovim, &QToolButton::clicked, this, [this] { btnBtnMovimClick(); });
    for (QLineEdit* e : {Edt_codigo, Edt_Qtde, Edt_Motivo, Edt_Custo, Edt_Lote})
        e->installEventFilter(this);
    Edt_codigo->setFocus();
}

TFrm_DetalhesMercTransfEmb::~TFrm_DetalhesMercTransfEmb()
{
    if (Frm_DetalhesMercTransfEmb == this)
        Frm_DetalhesMercTransfEmb = nullptr;
}

// Looks up products of the current store with active status, narrowed to the typed code when there
// is one. With an empty code the :CDMRC condition is left out, in step with BuscaProdutoDaLoja,
// which binds that parameter just when a code is given. The supplier comes through a LEFT JOIN so
// that products without one are still listed.
void TFrm_DetalhesMercTransfEmb::BtnMercClick()
{
    if (!DmQuiroval)
        return;
    const QString codigo = Edt_codigo->text().trimmed();
    const QString tabelas = QStringLiteral(
        "MERLOJ JOIN MERCAD ON MERCAD.CDMRC = MERLOJ.CDMRC LEFT JOIN FORNEC ON FORNEC.CDFRN = MERCAD.CDFRN");
    const QString condicao = QStringLiteral("WHERE MERCAD.STATUS = 'A' AND MERLOJ.LOJA = :LOJA")
                             + (codigo.isEmpty() ? QString() : QStringLiteral(" AND MERLOJ.CDMRC = :CDMRC"));
    BuscaTelaCampo busca;
    // The same table and condition texts build the full query and are also given separately to the
    // lookup, so a change to either reaches both. The alias MARCAMERCAD is the name the column
    // list below uses for the brand.
    busca.sql = QStringLiteral("SELECT MERLOJ.*, MERCAD.DESCRMERC, MERCAD.CDMRCFRN, MERCAD.MARCA AS MARCAMERCAD, "
                               "FORNEC.FANTASIAFORNEC FROM ")
                + tabelas + QLatin1Char(' ') + condicao;
    busca.tabela = tabelas;
    busca.condicao = condicao;
    busca.colunas = {{QStringLiteral("CDMRC"), QStringLiteral("Referência"), 60},
                     {QStringLiteral("COR"), QStringLiteral("Embalagem"), 80},
                     {QStringLiteral("descrMerc"), QStringLiteral("Descrição"), 460},
                     {QStringLiteral("CdMrcFrn"), QStringLiteral("Cód.Fornecedor"), 95},
                     {QStringLiteral("MarcaMercad"), QStringLiteral("Marca"), 130},
                     {QStringLiteral("PrBase"), QStringLiteral("Pr.Unit"), 80},
                     {QStringLiteral("SdatEst"), QStringLiteral("Estoque"), 60},
                     {QStringLiteral("Disponivel"), QStringLiteral("Disp"), 60},
                     {QStringLiteral("FantasiaFornec"), QStringLiteral("Fornecedor"), 100}};
    // Only the packaging of the row the lookup stands on is taken, however it closed.
    BuscaProdutoDaLoja(busca, codigo, [this](Query& produtos) {
        Edt_Cor->setText(produtos.fieldByName(QStringLiteral("COR")).asString());
    }, Edt_Qtde);
}

void TFrm_DetalhesMercTransfEmb::btnBtnMovimClick()
{
    if (!DmQuiroval)
        return;
    // The lookup is tied to the code box and the description label: chave names the field for the
    // first and descricao the field for the second.
    BuscaTelaCampo busca;
    busca.consulta = DmQuiroval->Qr_Movim;
    busca.sql = QStringLiteral("select * from MOVIM");
    busca.tabela = QStringLiteral("movim");
    busca.ordem = QStringLiteral(" order by cdmovim");
    busca.colunas = {{QStringLiteral("cdmovim"), QStringLiteral("Código")},
                     {QStringLiteral("descrMovim"), QStringLiteral("Descrição"), 780},
                     {QStringLiteral("E_S"), QStringLiteral("E/S")}};
    busca.chave = QStringLiteral("CDMOVIM");
    busca.descricao = QStringLiteral("DESCRMOVIM");
    busca.titulo = QStringLiteral("Movimentação");
    protegido([&] { AbreBusca(busca, Edt_Motivo, lblDsMotivo); });
}

bool TFrm_DetalhesMercTransfEmb::VerificaProduto()
{
    return ProdutoDaLoja();
}

// Runs after the user leaves the movement box. An empty code passes, so the user can move about
// freely; Btn_SalvarClick is what refuses it. A query that fails reads as no row, so after its
// error the not-found message appears as well, and the focus returns to the box.
bool TFrm_DetalhesMercTransfEmb::VerificaMovimento()
{
    const QString codigo = Edt_Motivo->text().trimmed();
    if (codigo.isEmpty())
        return true;
    QString descricao;
    const bool achou = LeCodigoTransferencia(QStringLiteral("select DESCRMOVIM from MOVIM where CDMOVIM = :CDMOVIM"),
                                             {{QStringLiteral("CDMOVIM"), codigo}}, &descricao);
    if (!achou) {
        AvisoUsuario(QStringLiteral("O código da movimentacão não foi encontrado."), QStringLiteral("OK"),
                     QStringLiteral("I"));
        Edt_Motivo->setFocus();
        return false;
    }
    lblDsMotivo->setText(descricao);
    return true;
}

// A cost left blank becomes "0,00", so it reads as zero at the save instead of as an unreadable
// number.
void TFrm_DetalhesMercTransfEmb::Edt_CustoExit()
{
    if (Edt_Custo->text().trimmed().isEmpty())
        Edt_Custo->setText(QStringLiteral("0,00"));
}

// Checks the line field by field and stops at the first refusal, with the focus on the box to mend
// and the typed values kept. Numbers are read in Brazilian form: "1.234,50" loses its point, the
// comma becomes the decimal mark, and the result is 1234.5. A zero cost is accepted.
void TFrm_DetalhesMercTransfEmb::Btn_SalvarClick()
{
    double custo = 0;
    if (!LeNumeroTransferencia(Edt_Custo, &custo))
        return;
    if (Edt_Motivo->text().trimmed().isEmpty()) {
        RecusaItem(QStringLiteral("O código de movimentação está vazio."), Edt_Motivo);
        return;
    }
    if (Edt_Lote->text().trimmed().isEmpty()) {
        RecusaItem(QStringLiteral("O lote está vazio."), Edt_Lote);
        return;
    }
    const QString codigo = Edt_codigo->text().trimmed();
    if (codigo.isEmpty()) {
        RecusaItem(QStringLiteral("O código do produto está vazio."), Edt_codigo);
        return;
    }
    const QString qtde = Edt_Qtde->text().trimmed();
    // This text comparison catches just the blank box and its initial value. Other spellings of
    // zero, such as "0" or "0,000", pass it, read as 0 and are refused by the numeric test further
    // down.
    if (qtde.isEmpty() || qtde == QLatin1String("0,00")) {
        RecusaItem(QStringLiteral("A quantidade está vazia."), Edt_Qtde);
        return;
    }
    double quantidade = 0;
    if (!LeNumeroTransferencia(Edt_Qtde, &quantidade))
        return;
    // A packaging moves a positive quantity; a negative one would turn the transfer round.
    if (quantidade <= 0) {
        RecusaItem(quantidade < 0 ? QStringLiteral("O campo \"Qtde\" não pode ser negativo.")
                                  : QStringLiteral("A quantidade está vazia."),
                   Edt_Qtde);
        return;
    }
    // A second line of the same product and packaging would be lost at the save.
    const QString repetida = LinhaTransfEmbRepetida(documento_.Linhas(), codigo, Edt_Cor->text());
    if (!repetida.isEmpty()) {
        QApplication::beep();
        RecusaItem(repetida, Edt_codigo);
        return;
    }
    LinhaTransfEmb l;
    l.produto = codigo;
    l.cor = Edt_Cor->text();
    l.lote = Edt_Lote->text().trimmed();
    l.codigo = Edt_Motivo->text().trimmed();
    l.quantidade = quantidade;
    l.custo = custo;
    documento_.AdicionaLinha(l, LblDescricao->text());
    // The dialog stays open for the next line, so every box is reset. Clearing the packaging
    // matters most: the user cannot edit it, and the next product would otherwise inherit it.
    Edt_Qtde->setText(QStringLiteral("0,00"));
    Edt_Custo->setText(QStringLiteral("0,00"));
    for (QLabel* r : {LblDescricao, lblDsMotivo})
        r->clear();
    for (QLineEdit* e : {Edt_Lote, Edt_Motivo, Edt_codigo, Edt_Cor})
        e->clear();
    Edt_codigo->setFocus();
}

bool TFrm_DetalhesMercTransfEmb::eventFilter(QObject* watched, QEvent* event)
{
    // The focus is still moving while this event is handled, so the checks, which may show a
    // message or set the focus themselves, are put off until the move has ended. Leaving the
    // quantity checks the product again, but an empty code skips that check.
    if (event->type() == QEvent::FocusOut && SaidaDoUsuario(event)) {
        if (watched == Edt_Motivo)
            DepoisDeSairTransferencia(this, [this] { VerificaMovimento(); });
        else if (watched == Edt_Custo)
            DepoisDeSairTransferencia(this, [this] { Edt_CustoExit(); });
        else if ((watched == Edt_codigo || watched == Edt_Qtde) && !Edt_codigo->text().trimmed().isEmpty())
            DepoisDeSairTransferencia(this, [this] { VerificaProduto(); });
    }
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        // Returning true swallows the key. Esc pressed in this box therefore does not close the
        // dialog, and Enter does not move on; the user leaves it by other means, such as Tab or
        // the mouse.
        if (watched == Edt_Motivo) {
            // The movement code's field takes none of the dialog's keys.
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Up || tecla == Qt::Key_PageDown
                || tecla == Qt::Key_Escape)
                return true;
        } else if (TeclaDoItem(tecla)) {
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------------ TFrm_ConsultaTransfEmb

TFrm_ConsultaTransfEmb::TFrm_ConsultaTransfEmb(QWidget* parent) : TListaTransferencia(*DmQuiroval->Qr_BolTrnEmb, false, parent)
{
    // The initializer above has already dereferenced DmQuiroval, so the caller must make sure it
    // exists. The false passed there hides the alter button: saved transfers of this kind can be
    // included, deleted and printed, but not altered.
    setObjectName(QStringLiteral("Frm_ConsultaTransfEmb"));
    Tabela = QStringLiteral("cabtransfemb");
    SqlLista = QStringLiteral("SELECT * FROM CABTRANSFEMB WHERE CDLOJA = :CDLOJA");
    // The ordered form deliberately ends after ORDER BY and is not valid SQL until a column name
    // is appended. The :CDLOJA name must stay the same here, in ParametrosLista and in
    // CondicaoDaPesquisa, or the store would be left unbound.
    SqlOrdenada = SqlLista + QStringLiteral(" ORDER BY ");
    ParametrosLista.insert(QStringLiteral("CDLOJA"), LojaDaTransferencia());
    TituloBarra = QStringLiteral("Transferências entre embalagens ");
    Colunas = {{QStringLiteral("NBOLETO"), QStringLiteral("Documento")},
               {QStringLiteral("DTVND"), QStringLiteral("Data")},
               {QStringLiteral("NF"), QStringLiteral("N.F.")},
               {QStringLiteral("USUARIOCAD"), QStringLiteral("Cadastrado por")},
               {QStringLiteral("DATACAD"), QStringLiteral("Data do cadastro")}};
    // The key field is what ReabreNoDocumento uses to place the list on a document.
    CampoChave = QStringLiteral("NBOLETO");
    TituloRelatorio = QStringLiteral("Relatório de transferência de produtos entre embalagens");
}

TFrm_ConsultaTransfEmb::~TFrm_ConsultaTransfEmb()
{
    if (Frm_ConsultaTransfEmb == this)
        Frm_ConsultaTransfEmb = nullptr;
}

QString TFrm_ConsultaTransfEmb::CondicaoDaPesquisa() const
{
    return QStringLiteral("where CDLOJA = :CDLOJA");
}

// Only Esc and Insert act here; other keys do nothing in this handler, so deletion has no shortcut
// in it.
void TFrm_ConsultaTransfEmb::Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers)
{
    switch (tecla) {
    case Qt::Key_Escape: TFrameBase1TbFecharClick(); break;
    case Qt::Key_Insert: TFrameBase1TbIncluirClick(); break;
    default: break;
    }
}

void TFrm_ConsultaTransfEmb::TFrameBase1TbIncluirClick()
{
    QPointer<TFrm_CabTransferenciaEmb> documento = new TFrm_CabTransferenciaEmb(this);
    Frm_CabTransferenciaEmb = documento;
    if (Frm_principal)
        Frm_principal->ModoEdicao = QStringLiteral("I");
    // The caption is more than a text: the document frame takes its mode from the first five
    // letters, here "Inclu". Rewording the start of it would change what Inclusao() answers.
    documento->setWindowTitle(QStringLiteral("Inclusão de Transferências de embalagens da empresa ")
                              + TextoLojaTransferencia());
    documento->PreparaInclusao();
    ui::modal(documento);
    // The number must be read before the form is deleted. It stays 0 when the user leaves without
    // saving, or when the form has already gone, and the list is reopened in either case.
    const int gravado = documento ? documento->NumeroGravado : 0;
    delete documento.data();
    ReabreNoDocumento(gravado);
}

// Failures are left to propagate as exceptions, since ExcluiDocumento in the list frame deals with
// them. The store goes along with the number to the reversal.
void TFrm_ConsultaTransfEmb::ExcluiDoBanco(int numero)
{
    ExcluiTransferenciaEmb(DmQuiroval->IBTransactionQuiroval, numero, LojaDaTransferencia());
}

// The layout is built once and reused for later prints, so values that change between documents
// are given as functions evaluated while printing. A value read directly here would keep showing
// the first document printed. The query is captured by reference because it belongs to the data
// module, not to this method.
void TFrm_ConsultaTransfEmb::MontaRelatorio()
{
    Query& itens = *DmQuiroval->Qr_BolTrnItensEmb;
    PreparaRelatorio(report::Orientation::Portrait);

    report::Band& cab = CabecalhoTransferencia(170, QStringLiteral("Página :"), 600);
    cab.addLabel(QStringLiteral("Documento :"), 0, 54);
    cab.addExpression(CampoDoDocumento("NBOLETO"), 160, 54);
    cab.addLabel(QStringLiteral("Data do documento :"), 0, 76);
    cab.addExpression([this] { return br::date(Qr_Lista->fieldByName(QStringLiteral("DTVND")).asDate()); }, 160, 76);
    cab.addLabel(QStringLiteral("Representante :"), 0, 98);
    cab.addExpression([this] { return nomeRepresentante_; }, 160, 98);
    cab.addLabel(QStringLiteral("N.F."), 480, 98);
    cab.addExpression(CampoDoDocumento("NF"), 540, 98);
    cab.addHLine(0, 122);
    // The column heads sit at 130 and their rule at 166, just inside the band's height of 170;
    // moving the rule lower means raising that height as well.
    TitulosTransferencia(cab,
                         {{"Código", 0}, {"Descrição", 110}, {"Mov.", 420}, {"Qtde", 470}, {"Cst.Unit", 550},
                          {"Cst.Total", 640}},
                         166);

    report::Band& linha = DetalheTransferencia(itens);
    linha.addField(QStringLiteral("CDMRC"), 0, 0, 106);
    linha.addField(QStringLiteral("DESCRMERC"), 110, 0, 300);
    linha.addField(QStringLiteral("CDMOVIM"), 420, 0, 40);
    linha.addExpression([&itens] { return br::number(itens.fieldByName(QStringLiteral("QUANTIDADE")).asFloat(), 2); },
                        530, 0).alignRight();
    linha.addField(QStringLiteral("CUSTO"), 620, 0).format(QStringLiteral(",0.00")).alignRight();
    // Computed per line from the quantity and the unit cost: 3 units at 2,50 print 7,50.
    linha.addExpression(TotalDaLinha(itens, "CUSTO"), 720, 0).alignRight();
    FichaTecnicaTransferencia(linha, itens, 110, 600);

    report::Band& sumario = SumarioTransferencia(itens, 640, 530);
    // TotalCusto grows as the item lines print, so it is complete only by the time this summary is
    // reached.
    sumario.addExpression([this] { return br::number(TotalCusto, 2); }, 720, 50).alignRight();
}

// Loads the items of the document the list stands on. The LEFT JOIN keeps a line whose product no
// longer exists in MERCAD, with an empty description. The layout reads these columns by name, so a
// renamed or dropped one would break the printed line.
void TFrm_ConsultaTransfEmb::AbreItensRelatorio()
{
    Query& itens = *DmQuiroval->Qr_BolTrnItensEmb;
    itens.close();
    itens.setSql(QStringLiteral(
        "SELECT CABTRANSFITENSEMB.*, MERCAD.DESCRMERC, MERCAD.OBS AS OBSMERC FROM CABTRANSFITENSEMB "
        "LEFT JOIN MERCAD ON MERCAD.CDMRC = CABTRANSFITENSEMB.CDMRC WHERE CABTRANSFITENSEMB.NBOLETO = :NBOLETO "
        "ORDER BY CABTRANSFITENSEMB.CDMRC, CABTRANSFITENSEMB.COR"));
    itens.setParam(QStringLiteral("NBOLETO"), Qr_Lista->fieldByName(QStringLiteral("NBOLETO")).asInt64());
    itens.open();
}

void AbreConsultaTransfEmb()
{
    // This test has to come before the construction, because the list's constructor dereferences
    // the data module at once.
    if (!DmQuiroval)
        return;
    QPointer<TFrm_ConsultaTransfEmb> lista = new TFrm_ConsultaTransfEmb;
    // The pointer is set before the modal loop, since a document saved during it reopens this list
    // through the global.
    Frm_ConsultaTransfEmb = lista;
    lista->setWindowTitle(QStringLiteral("Transferências de estoque entre embalagens da empresa:  ")
                          + TextoLojaTransferencia());
    lista->TFrameBase1->setCor(CorMarca);
    ui::modal(lista);
    delete lista.data();
}
