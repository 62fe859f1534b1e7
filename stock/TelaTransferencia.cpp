/*
 * Moves products from the current store to another through a list of transfers, a document form
 * and a dialog that adds items. New items gather in a memory table and reach the database when the
 * document is saved, while removing a stored item is committed at once. Three base classes carry
 * the common flow; the concrete windows supply queries, columns and report layout. The list opens
 * the document, the document opens the item dialog, and the saved number goes back so that the
 * list can stand on it and print it. Save and exit reach the list through its global pointer.
 */
#include "stock/TelaTransferencia.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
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
#include "products/AberturaProduto.h"
#include "core/MontaTela.h"
#include "registers/DetalhesFun.h"
#include "registers/FuncBase.h"
#include "stock/Transferencias.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

// The opener sets each of these pointers before showing the window. The window's destructor clears
// it only while it still points at that window, so destroying an older one cannot wipe the pointer
// of a newer one.
TFrm_ConsultaTransferencias* Frm_ConsultaTransferencias = nullptr;
TFrm_CabTransferencia* Frm_CabTransferencia = nullptr;
TFrm_DetalhesMercTransf* Frm_DetalhesMercTransf = nullptr;


// The store as the main window's combo shows it, for captions and the report; empty without a main
// window. Queries take the code from LojaDaTransferencia instead.
QString TextoLojaTransferencia()
{
    return Frm_principal && Frm_principal->ComboEmpresa ? Frm_principal->ComboEmpresa->currentText() : QString();
}

QString LojaDaTransferencia()
{
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
}

void AvisoSimplesTransferencia(const QString& texto)
{
    ui::message(QString(), texto, ui::Icon::Information, ui::Button::Ok, ui::Button::Ok);
}

// Runs `acao` after the focus has moved, as leaving a field does; never while the form closes.
void DepoisDeSairTransferencia(QWidget* form, std::function<void()> acao)
{
    // The call is queued so that Qt finishes moving the focus first; a setFocus made inside the
    // FocusOut event would compete with that move. With the form as context Qt drops the call if
    // the form is destroyed, and the visibility test covers one that was closed but still exists.
    QPointer<QWidget> guarda(form);
    QMetaObject::invokeMethod(
        form, [guarda, acao = std::move(acao)] { if (guarda && guarda->isVisible()) acao(); }, Qt::QueuedConnection);
}

// A number of an item field as Brazil writes it ("1.234,5"; "1.5" is not read as 15); a text that
// does not read goes to the error handler.
bool LeNumeroTransferencia(const QLineEdit* edit, double* valor)
{
    const QString texto = edit->text().trimmed();
    const std::optional<double> v = br::leNumero(texto);
    // An empty field is refused whatever the parser makes of it, so a blank does not pass as zero.
    // The caller's variable is written on success alone.
    if (!v || texto.isEmpty()) {
        TrataErro(br::mensagemNumeroInvalido(edit->text()));
        return false;
    }
    *valor = *v;
    return true;
}

// Runs a query for one value and tells whether it found a row, copying the first column of the
// first row into valor. The flag starts false outside protegido, so a query that cannot be opened
// also answers false and leaves valor as it was.
bool LeCodigoTransferencia(const QString& sql, const QVariantMap& parametros, QString* valor)
{
    bool achou = false;
    protegido([&] {
        Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
        q.setSql(sql);
        for (auto p = parametros.cbegin(); p != parametros.cend(); ++p)
            q.setParam(p.key(), p.value());
        q.open();
        achou = !q.eof();
        if (achou)
            *valor = q.field(0).asString();
    });
    return achou;
}


// ------------------------------------------------------------------ TDocumentoTransferencia

TDocumentoTransferencia::TDocumentoTransferencia(QWidget* parent) : QDialog(parent)
{
    new TGuardaJanela(this);
    resize(800, 620);
    LblTitulo = new QLabel(this);
    LblTitulo->setObjectName(QStringLiteral("LblTitulo"));
    LblTitulo->setGeometry(8, 4, 784, 28);
    QFont ft = LblTitulo->font();
    ft.setPointSize(14);
    ft.setBold(true);
    LblTitulo->setFont(ft);
    LblInstrucao = new QLabel(this);
    LblInstrucao->setObjectName(QStringLiteral("LblInstrucao"));
    LblInstrucao->setGeometry(8, 32, 784, 18);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(4, 52, 792, 496);
    auto* cadastro = new QWidget;
    PageControl1->addTab(cadastro, QStringLiteral("Cadastro"));
    auto* observacoes = new QWidget;
    PageControl1->addTab(observacoes, QStringLiteral("Observações"));

    auto* rotuloDoc = new QLabel(QStringLiteral("Documento:"), cadastro);
    rotuloDoc->setGeometry(8, 8, 80, 18);
    LblDocumento = new QLabel(cadastro);
    LblDocumento->setObjectName(QStringLiteral("LblDocumento"));
    LblDocumento->setGeometry(8, 26, 100, 22);
    auto* rotuloData = new QLabel(QStringLiteral("Data"), cadastro);
    rotuloData->setGeometry(120, 8, 110, 18);
    Edt_Data = new QDateEdit(QDate::currentDate(), cadastro);
    Edt_Data->setObjectName(QStringLiteral("Edt_Data"));
    Edt_Data->setCalendarPopup(true);
    Edt_Data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Edt_Data->setGeometry(120, 26, 110, 22);

    Edt_CdCom = CriaCaixa(cadastro, QStringLiteral("Representante:"), "Edt_CdCom", 8, 92, 50, 3);
    BtnComis = BotaoAoLado(cadastro, "BtnComis", Edt_CdCom, QStringLiteral("Pesquisa Comissionados"));
    LblComis = RotuloAoLado(cadastro, BtnComis, 400);
    LblComis->setObjectName(QStringLiteral("LblComis"));
    connect(BtnComis, &QToolButton::clicked, this, [this] { BtnComisClick(); });
    // A hidden field that carries the NF of a stored document: PreparaAlteracao loads it and
    // NotaFiscal hands it back on saving, so altering a document does not lose the number.
    Edt_Nf = new QLineEdit(cadastro);
    Edt_Nf->setObjectName(QStringLiteral("Edt_Nf"));
    Edt_Nf->hide();

    // The table is created without fields. The derived constructor has to call CriaItens and then
    // MostraItens before rows can be added and shown.
    Itens = new MemTable(this);
    Dbg_Grid = new QTableView(cadastro);
    Dbg_Grid->setObjectName(QStringLiteral("Dbg_Grid"));
    Dbg_Grid->setGeometry(8, 140, 772, 320);
    Dbg_Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Dbg_Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Dbg_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Dbg_Grid->setAlternatingRowColors(true);
    ModeloItens = new DataSetModel(Itens, this);

    MemoObs = new QPlainTextEdit(observacoes);
    MemoObs->setObjectName(QStringLiteral("MemoObs"));
    MemoObs->setGeometry(8, 8, 772, 450);

    FrameBotoes = new TFrameBotoesDeBaixo(this);
    FrameBotoes->setGeometry(7, 552, 785, 64);
    FrameBotoes->Btn_Alterar->hide();
    const std::pair<TBotaoPainel*, const char*> botoes[] = {
        {FrameBotoes->Btn_Salvar, "Salvar a transferência de produtos entre empresas."},
        {FrameBotoes->Btn_Incluir, "Incluir um registro na transferência de produtos entre empresas."},
        {FrameBotoes->Btn_Excluir, "Excluir um registro da transferência de produtos entre empresas."},
        {FrameBotoes->Btn_Sair, "Sair da transferência de produtos entre empresas."}};
    for (const auto& [botao, dica] : botoes)
        botao->setToolTip(QString::fromUtf8(dica));
    FrameBotoes->Btn_Salvar->setText(QStringLiteral("      Salvar"));
    FrameBotoes->Btn_Incluir->setText(QStringLiteral("      Incluir produtos"));
    FrameBotoes->Btn_Excluir->setText(QStringLiteral("      Excluir produtos"));
    FrameBotoes->Btn_Sair->setText(QStringLiteral("      Sair"));
    connect(FrameBotoes->Btn_Salvar, &TBotaoPainel::clicked, this, [this] { Btn_SalvarClick(); });
    connect(FrameBotoes->Btn_Incluir, &TBotaoPainel::clicked, this, [this] { Btn_IncluirClick(); });
    connect(FrameBotoes->Btn_Excluir, &TBotaoPainel::clicked, this, [this] { Btn_ExcluirClick(); });
    connect(FrameBotoes->Btn_Sair, &TBotaoPainel::clicked, this, [this] { Btn_SairClick(); });

    // Keys pressed in these fields and the leaving of them pass through eventFilter. A derived
    // form installs the filter on the fields it adds, as TFrm_CabTransferencia does with Edt_Loja.
    for (QWidget* w : {static_cast<QWidget*>(Edt_Data), static_cast<QWidget*>(Edt_CdCom), static_cast<QWidget*>(Dbg_Grid)})
        w->installEventFilter(this);
}

TDocumentoTransferencia::~TDocumentoTransferencia()
{
    // Runs inside protegido because an exception that leaves a destructor ends the program.
    if (Frm_principal)
        protegido([] { Frm_principal->FechaTabelasAuxiliares(); });
}

// The mode is read from the caption: "Inclusão de Transferências..." starts with "Inclu" and
// "Alteração de Transferência..." with "Alter", which Alteracao tests. AbreDocumento must set the
// caption before the mode is asked for, and rewording its first word would break both tests.
bool TDocumentoTransferencia::Inclusao() const
{
    return windowTitle().left(5) == QLatin1String("Inclu");
}

bool TDocumentoTransferencia::Alteracao() const
{
    return windowTitle().left(5) == QLatin1String("Alter");
}

QString TDocumentoTransferencia::LojaAtual()
{
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
}

QString TDocumentoTransferencia::UsuarioAtual()
{
    return Frm_principal ? Frm_principal->UsuarioAtual() : QString();
}

void TDocumentoTransferencia::BtnComisClick()
{
    if (!DmQuiroval)
        return;
    BuscaTelaCampo busca = BuscaRepresentantes();
    busca.tituloPesquisa.clear();
    protegido([&] { AbreBusca(busca, Edt_CdCom, LblComis); });
}

// Turns the typed code into the representative's name, accepting active ones. An empty code is
// valid and clears the name. For a code that is not found the focus returns to the field, unless
// the field is disabled, as it is while a stored document is altered.
void TDocumentoTransferencia::Edt_CdComExit()
{
    const QString codigo = Edt_CdCom->text().trimmed();
    if (codigo.isEmpty()) {
        LblComis->clear();
        return;
    }
    QString nome;
    const bool achou = LeCodigoTransferencia(
        QStringLiteral("select NOMECOMIS from COMIS where CDCOM = :CDCOM and STATUS = 'A'"),
        {{QStringLiteral("CDCOM"), codigo}}, &nome);
    if (achou) {
        LblComis->setText(nome);
        return;
    }
    AvisoUsuario(QStringLiteral("O código do representante não foi encontrado ou então ele pode estar como inativo."),
                 QStringLiteral("OK"), QStringLiteral("I"));
    if (Edt_CdCom->isEnabled())
        Edt_CdCom->setFocus();
}

// The item dialog calls this as it closes, with the code its field still holds, so that the grid
// stands on that product if the document has it. An empty code or a table that is not open leaves
// the cursor alone.
void TDocumentoTransferencia::PosicionaItem(const QString& produto)
{
    if (!produto.isEmpty() && Itens->active())
        Itens->locate(QStringLiteral("CDMRC"), produto);
}

// Asks up to two questions. The result says whether to leave and depends on the first one alone.
// The second is asked for a document without items and fills vazioConfirmado, from which
// Btn_SairClick decides whether a stored document is deleted.
bool TDocumentoTransferencia::ConfirmaSaida(bool* vazioConfirmado)
{
    *vazioConfirmado = false;
    if (!AvisoUsuario(QStringLiteral("Deseja sair ?"), QStringLiteral("SN"), QStringLiteral("I")))
        return false;
    if (Itens->isEmpty())
        *vazioConfirmado = AvisoUsuario(
            QStringLiteral("Esta transferência não tem produtos. Caso saia agora ela será excluída. Confirma ?"),
            QStringLiteral("SN"), QStringLiteral("P"));
    return true;
}

// Asks about the product of the current grid row and returns its code through produto. The number
// shows for a stored document: with Numero 57 the text ends in "do documento 57 ?", while 0 leaves
// it out.
bool TDocumentoTransferencia::PerguntaExclusaoItem(QString* produto)
{
    if (Itens->isEmpty()) {
        AvisoUsuario(QStringLiteral("Arquivo Vazio."), QStringLiteral("OK"), QStringLiteral("I"));
        return false;
    }
    *produto = Itens->fieldByName(QStringLiteral("CDMRC")).asString();
    return AvisoUsuario(QStringLiteral("Deseja excluir o produto ") + *produto + QStringLiteral(" do documento ")
                            + (Numero > 0 ? QString::number(Numero) : QString()) + QStringLiteral(" ?"),
                        QStringLiteral("SN"), QStringLiteral("P"));
}

// Removes the current item after confirmation. A stored product is first reversed through estorna
// and committed, and only then does its row leave the memory table; if either step fails the row
// stays, so the grid does not hide an item the database still has. Leaving the form later without
// saving does not bring a reversed item back.
bool TDocumentoTransferencia::RetiraItem(const std::function<void(const QString&)>& estorna)
{
    QString produto;
    if (!PerguntaExclusaoItem(&produto))
        return false;
    if (ItemGravado(produto)) {
        // A stored item is taken back at once: its movements, balances and row.
        try {
            estorna(produto);
        } catch (const std::exception& e) {
            DesfazTransacao(DmQuiroval->IBTransactionQuiroval, e);
            return false;
        }
        if (!GravaTransacao(DmQuiroval->IBTransactionQuiroval))
            return false;
        // Once off this list the product counts as new, so the item dialog accepts it again in the
        // same session.
        Gravados.removeAll(produto);
    }
    if (Itens->locate(QStringLiteral("CDMRC"), produto))
        Itens->remove();
    return true;
}

// Defines the fields, creates the table and then formats the fields named in valores. The order of
// campos fixes the column numbers used with valueAt, so a field inserted in the middle would shift
// what the readers get.
void TDocumentoTransferencia::CriaItens(std::initializer_list<CampoItemTransferencia> campos,
                                        std::initializer_list<const char*> valores)
{
    for (const CampoItemTransferencia& c : campos)
        Itens->addFieldDef(QString::fromLatin1(c.nome), c.tipo, c.tamanho);
    Itens->createDataSet();
    for (const char* campo : valores)
        Itens->setDisplayFormat(QString::fromLatin1(campo), QStringLiteral(",0.00"));
}

// Pairs each field with its title, binds the grid and sets widths by the position shown. The
// widths come last because a table view ignores a width for a column its model does not have yet.
void TDocumentoTransferencia::MostraItens(std::initializer_list<std::pair<const char*, const char*>> colunas,
                                          std::initializer_list<std::pair<int, int>> larguras)
{
    QStringList campos, titulos;
    for (const auto& [campo, titulo] : colunas) {
        campos << QString::fromLatin1(campo);
        titulos << QString::fromUtf8(titulo);
    }
    ModeloItens->setColumns(campos, titulos);
    ModeloItens->bindView(Dbg_Grid);
    for (const auto& [coluna, largura] : larguras)
        Dbg_Grid->setColumnWidth(coluna, largura);
}

bool TDocumentoTransferencia::ProntoParaGravar()
{
    if (Itens->isEmpty()) {
        AvisoUsuario(QStringLiteral("Os produtos não foram incluidos."), QStringLiteral("OK"), QStringLiteral("I"));
        return false;
    }
    return TextosGravaveis(this);
}

// Repeats the destination checks at save time, because PageDown in that field saves while the
// focus is still there and its exit check has not run. Once the store is filled in and differs
// from the current one, ProntoParaGravar still demands at least one item.
bool TDocumentoTransferencia::DestinoProntoParaGravar(QLineEdit* destino)
{
    const QString codigo = destino->text().trimmed();
    if (codigo == LojaAtual()) {
        AvisoUsuario(QStringLiteral("A empresa de destino está igual á empresa de origem."), QStringLiteral("OK"),
                     QStringLiteral("I"));
        destino->setFocus();
        return false;
    }
    if (codigo.isEmpty()) {
        AvisoUsuario(QStringLiteral("Informe o empresa de destino."), QStringLiteral("OK"), QStringLiteral("I"));
        destino->setFocus();
        return false;
    }
    return ProntoParaGravar();
}

// A blank field gives an invalid variant rather than 0, so the save can tell a missing NF from a
// number.
QVariant TDocumentoTransferencia::NotaFiscal() const
{
    return Edt_Nf->text().trimmed().isEmpty() ? QVariant() : QVariant(Edt_Nf->text().trimmed().toInt());
}

// The common end of a save. grava writes within the transaction and returns the document's number.
// An exception rolls back and a failed commit returns, and in both cases the form stays open with
// its items, ready for another try. NumeroGravado is set after the commit, so AbreDocumento, which
// reads it once the form has closed, sees a positive number only for a document that was stored.
void TDocumentoTransferencia::ConcluiGravacao(const std::function<int()>& grava, TListaTransferencia* lista)
{
    int numero = 0;
    try {
        numero = grava();
    } catch (const std::exception& e) {
        DesfazTransacao(DmQuiroval->IBTransactionQuiroval, e);
        return;
    }
    if (!GravaTransacao(DmQuiroval->IBTransactionQuiroval))
        return;
    NumeroGravado = numero;
    // The list is this form's parent; the guard only keeps a closed one out of the print.
    QPointer<TListaTransferencia> guarda(lista);
    // The list must stand on the saved document before the print question, because the listing
    // prints whatever document its current row holds.
    if (guarda)
        guarda->ReabreNoDocumento(numero);
    if (AvisoUsuario(QStringLiteral("Deseja imprimir a transferência agora ?"), QStringLiteral("SN"), QStringLiteral("P"))
        && guarda)
        guarda->TFrameBase1TbListarClick();
    accept();
}

// QDialog brings Escape and the window's close button here, so both pass through the exit
// questions. Btn_SairClick has to finish with QDialog::reject by its full name; the plain virtual
// call would come back here without end.
void TDocumentoTransferencia::reject()
{
    Btn_SairClick();
}

// Does two jobs for the watched fields: leaving one queues its check, and key presses become
// commands. Insert, Delete and PageDown are swallowed wherever they are pressed, so Delete in a
// text field asks to remove an item instead of erasing a character. Enter and Up walk through the
// fields.
bool TDocumentoTransferencia::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && SaidaDoUsuario(event)) {
        if (watched == Edt_CdCom)
            DepoisDeSairTransferencia(this, [this] { Edt_CdComExit(); });
        else
            CampoDeixado(watched);
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int tecla = static_cast<QKeyEvent*>(event)->key();
    // The grid is left its own Enter, Up and Escape: Up has to move between rows, and an Escape it
    // does not use goes on to the dialog, which answers through reject.
    const bool grade = watched == Dbg_Grid;
    switch (tecla) {
    case Qt::Key_Insert: Btn_IncluirClick(); return true;
    case Qt::Key_Delete: Btn_ExcluirClick(); return true;
    case Qt::Key_PageDown: Btn_SalvarClick(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (grade)
            break;
        focusNextChild();
        return true;
    case Qt::Key_Up:
        if (grade)
            break;
        focusPreviousChild();
        return true;
    case Qt::Key_Escape:
        if (grade)
            break;
        Btn_SairClick();
        return true;
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------------ TListaTransferencia

TListaTransferencia::TListaTransferencia(Query& lista, bool alteravel, QWidget* parent) : TListaCadastro(lista, parent)
{
    Dbg_Grid->setToolTip(QStringLiteral("Tecle na coluna desejada e será aberta a tela de pesquisa."));
    if (!alteravel)
        TFrameBase1->TbAlterar->hide();
    const std::pair<TBotaoPainel*, const char*> dicas[] = {
        {TFrameBase1->TbIncluir, "Incluir um registro na transferência de produtos entre empresas."},
        {TFrameBase1->TbAlterar, "Alterar um registro na transferência de produtos entre empresas."},
        {TFrameBase1->TbExcluir, "Excluir um registro da transferência de produtos entre empresas."},
        {TFrameBase1->Tblistar,
         "Visualizar os registros da transferência de produtos entre empresas na ordem em que o usuário solicitar."},
        {TFrameBase1->TbFechar, "Sair da transferência de produtos entre empresas."}};
    for (const auto& [botao, dica] : dicas)
        if (alteravel || botao != TFrameBase1->TbAlterar)
            botao->setToolTip(QString::fromUtf8(dica));
}

TListaTransferencia::~TListaTransferencia() = default;

QString TListaTransferencia::PerguntaExclusao()
{
    return QStringLiteral("Deseja excluir a transferência do documento ") + Qr_Lista->fieldByName(CampoChave).asString()
           + QStringLiteral(" ?");
}

// Reloads the list and, given a positive number, puts the cursor on that document. Callers pass 0
// when there is no row to return to, as after a deletion.
void TListaTransferencia::ReabreNoDocumento(int numero)
{
    protegido([&] {
        ReabreLista();
        if (numero > 0)
            Qr_Lista->locate(CampoChave, numero);
    });
}

// Deletes the document of the current row through the derived class's ExcluiDoBanco. It asks
// nothing, since its callers have already confirmed. After a failure the transaction is cancelled
// before the message appears, so it does not stay open while the user reads, and the list is
// reloaded whether the deletion worked or not.
bool TListaTransferencia::ExcluiDocumento()
{
    const int numero = static_cast<int>(Qr_Lista->fieldByName(CampoChave).asInt64());
    try {
        ExcluiDoBanco(numero);
    } catch (const std::exception& e) {
        if (Frm_principal)
            Frm_principal->CancelaEVoltaBanco();
        TrataErro(e);
        ReabreNoDocumento(0);
        return false;
    }
    const bool gravou = Frm_principal ? Frm_principal->GravaBanco() : true;
    ReabreNoDocumento(0);
    return gravou;
}

void TListaTransferencia::TFrameBase1TbExcluirClick()
{
    if (ListaVazia())
        return;
    if (!AvisoUsuario(PerguntaExclusao(), QStringLiteral("SN"), QStringLiteral("P")))
        return;
    ExcluiDocumento();
}

void TListaTransferencia::ZeraTotais()
{
    TotalQuantidade = TotalCusto = 0;
}

// Prints the document of the list's current row. The items and the representative's name are read
// first; lidos stays false if a read fails, and the method then ends without a preview.
void TListaTransferencia::TFrameBase1TbListarClick()
{
    if (ListaVazia())
        return;
    ZeraTotais();
    bool lidos = false;
    protegido([&] {
        AbreItensRelatorio();
        Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
        q.setSql(QStringLiteral("select NOMECOMIS from COMIS where CDCOM = :CDCOM"));
        q.setParam(QStringLiteral("CDCOM"), Qr_Lista->fieldByName(QStringLiteral("CDCOM")).asString());
        q.open();
        nomeRepresentante_ = q.eof() ? QString() : q.field(0).asString();
        lidos = true;
    });
    if (!lidos)
        return;
    FichaTecnica = AvisoUsuario(QStringLiteral("Imprimir ficha técnica ?"), QStringLiteral("SN"), QStringLiteral("P"));
    // The bands are laid out once per window and reused for later prints. Anything that differs
    // between documents must therefore come from an expression or a beforePrint handler, which
    // reads the data while printing.
    if (!relatorioPronto_) {
        MontaRelatorio();
        relatorioPronto_ = true;
    }
    protegido([&] { QuickRep1.preview(this); });
}

void TListaTransferencia::PreparaRelatorio(report::Orientation orientacao)
{
    QuickRep1.documentTitle = TituloRelatorio;
    QuickRep1.paper = report::Paper::Letter;
    QuickRep1.orientation = orientacao;
    // Each run of the report starts from zero. The detail band adds to the totals as it prints, so
    // a second run would otherwise continue from the sums of the first.
    QuickRep1.beforePrint = [this](report::Report&, bool&) { ZeraTotais(); };
}

// Returns a reader for a field of the list's current row, evaluated when the report prints. It
// keeps the bare pointer, so nome has to be a literal or other text that outlives the report.
std::function<QString()> TListaTransferencia::CampoDoDocumento(const char* nome)
{
    return [this, nome] { return Qr_Lista->fieldByName(QString::fromLatin1(nome)).asString(); };
}

// Builds the upper part of the page header, down to the rule at 48, and returns the band for the
// derived report to continue. altura must leave room for that: MontaRelatorio passes 176 for
// column titles at 130 and a rule at 170.
report::Band& TListaTransferencia::CabecalhoTransferencia(double altura, const QString& rotuloPagina, double xPagina)
{
    report::Band& cab = QuickRep1.pageHeader(altura);
    cab.name = QStringLiteral("QRBand1");
    cab.font = QFont(QStringLiteral("Arial"), 12);
    cab.addLabel(QStringLiteral("Data :"), 0, 4);
    cab.addSystemData(report::SysKind::Date, 60, 4);
    cab.addLabel(QStringLiteral("Hora :"), 0, 24);
    cab.addSystemData(report::SysKind::Time, 60, 24);
    QrLblEmpresa = &cab.addLabel(QString(), 0, 4);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(14);
    // A point under the company's name: the longest title, between packagings, clears the time beside it.
    cab.addLabel(TituloRelatorio, 0, 24).fullWidth().alignCenter().bold().fontSize(13);
    cab.addLabel(rotuloPagina, xPagina, 4);
    cab.addSystemData(report::SysKind::PageNumber, xPagina + 70, 4);
    cab.addHLine(0, 48);
    // The label was created empty and gets the company's name here, as the band prints, because
    // the band itself is built just once.
    cab.beforePrint = [this](report::Band&, bool&) {
        QrLblEmpresa->setText(Frm_principal ? Frm_principal->NomeEmpresa : QString());
    };
    return cab;
}

// The titles sit at a fixed height of 130, so the fields the caller adds must end above it. In
// MontaRelatorio the last ones are at 98, with a rule at 122.
void TListaTransferencia::TitulosTransferencia(report::Band& cab,
                                               std::initializer_list<std::pair<const char*, double>> titulos,
                                               double yLinha)
{
    for (const auto& [titulo, x] : titulos)
        cab.addLabel(QString::fromUtf8(titulo), x, 130).bold().fontSize(14);
    cab.addHLine(0, yLinha);
}

// Each item adds itself to the totals just before its line prints, so the summary after the last
// item finds them complete.
report::Band& TListaTransferencia::DetalheTransferencia(Query& itens)
{
    report::Band& linha = QuickRep1.detail(itens, 16);
    linha.name = QStringLiteral("Detalhe");
    linha.font = QFont(QStringLiteral("Arial"), 8);
    linha.beforePrint = [this, &itens](report::Band&, bool&) { SomaLinha(itens); };
    return linha;
}

// Adds one item to the running totals: 3 units at a cost of 2,50 raise TotalQuantidade by 3 and
// TotalCusto by 7,50.
void TListaTransferencia::SomaLinha(Query& itens)
{
    const double q = itens.fieldByName(QStringLiteral("QUANTIDADE")).asFloat();
    TotalQuantidade += q;
    TotalCusto += q * itens.fieldByName(QStringLiteral("CUSTO")).asFloat();
}

// Hangs a second band under each item for the product's notes. The band is created whatever the
// user answered, because the layout is made once and the question is asked at each print. Its
// beforePrint decides row by row: the user must have asked for the notes and OBSMERC must hold
// more than blanks.
void TListaTransferencia::FichaTecnicaTransferencia(report::Band& linha, Query& itens, double x, double largura)
{
    report::Band& ficha = linha.child(16);
    ficha.name = QStringLiteral("FichaTecnica");
    ficha.font = QFont(QStringLiteral("Arial"), 8);
    ficha.addExpression([&itens] { return itens.fieldByName(QStringLiteral("OBSMERC")).asString(); }, x, 0, largura)
        .wrap();
    ficha.beforePrint = [this, &itens](report::Band&, bool& imprime) {
        imprime = FichaTecnica && !itens.fieldByName(QStringLiteral("OBSMERC")).asString().trimmed().isEmpty();
    };
}

// Adds the document's notes, the number of items and the total quantity, and returns the band so
// that the caller can add its own totals. xQuantidade lets the quantity line up with the caller's
// column.
report::Band& TListaTransferencia::SumarioTransferencia(Query& itens, double larguraObs, double xQuantidade)
{
    report::Band& sumario = QuickRep1.summary(80);
    sumario.name = QStringLiteral("Sumario");
    sumario.font = QFont(QStringLiteral("Arial"), 8);
    sumario.addHLine(0, 2);
    sumario.addLabel(QStringLiteral("Obs:"), 0, 8);
    sumario.addExpression(CampoDoDocumento("OBS"), 60, 8, larguraObs).wrap();
    sumario.addHLine(0, 40);
    sumario.addLabel(QStringLiteral("Quantidade de Registros :"), 0, 50).bold();
    sumario.addExpression([&itens] { return QString::number(itens.recordCount()); }, 200, 50);
    sumario.addExpression([this] {
        return Frm_principal ? Frm_principal->AplicaDecimal(TotalQuantidade) : br::number(TotalQuantidade, 2);
    }, xQuantidade, 50).alignRight();
    return sumario;
}

// Returns an expression that multiplies QUANTIDADE by the given field of the row being printed: 4
// units at 1,25 print as 5,00. It holds a reference and a bare pointer, so itens must outlive the
// report and campo should be a literal.
std::function<QString()> TListaTransferencia::TotalDaLinha(Query& itens, const char* campo)
{
    return [&itens, campo] {
        return br::number(itens.fieldByName(QStringLiteral("QUANTIDADE")).asFloat()
                              * itens.fieldByName(QString::fromLatin1(campo)).asFloat(), 2);
    };
}

// ------------------------------------------------------------------ TItemTransferencia

TItemTransferencia::TItemTransferencia(TDocumentoTransferencia& documento, const char* nome, int altura,
                                       QWidget* parent)
    : QDialog(parent), documentoItem_(documento)
{
    setObjectName(QString::fromLatin1(nome));
    setWindowTitle(QStringLiteral("Inclusão de produtos da transferência"));
    new TGuardaJanela(this);
    resize(560, altura);
    Edt_codigo = CriaCaixa(this, QStringLiteral("Produto"), "Edt_codigo", 16, 12, 130, kDigitosCodigoProduto);
    BtnMerc = BotaoAoLado(this, "BtnMerc", Edt_codigo);
    LblDescricao = RotuloAoLado(this, BtnMerc, 360);
    LblDescricao->setObjectName(QStringLiteral("LblDescricao"));
}

TItemTransferencia::~TItemTransferencia() = default;

// Meant to be called after the derived constructor has created its fields: Qt's default tab order
// follows creation, so Enter then reaches the buttons last. It also connects BtnMerc, which does
// nothing until this has run.
void TItemTransferencia::CriaBotoesItem(int y)
{
    Btn_Salvar = new QPushButton(QStringLiteral("Salva&r"), this);
    Btn_Salvar->setObjectName(QStringLiteral("Btn_Salvar"));
    Btn_Salvar->setToolTip(QStringLiteral("Salvar o lançamento."));
    Btn_Salvar->setGeometry(16, y, 110, 32);
    // A button in a QDialog is otherwise a candidate for being pressed by Enter, which here moves
    // to the next field.
    Btn_Salvar->setAutoDefault(false);
    Btn_Sair = new QPushButton(QStringLiteral("&Sair"), this);
    Btn_Sair->setObjectName(QStringLiteral("Btn_Sair"));
    Btn_Sair->setToolTip(QStringLiteral("Sair do lançamento."));
    Btn_Sair->setGeometry(430, y, 110, 32);
    Btn_Sair->setAutoDefault(false);
    connect(Btn_Salvar, &QPushButton::clicked, this, [this] { Btn_SalvarClick(); });
    connect(Btn_Sair, &QPushButton::clicked, this, [this] { Btn_SairClick(); });
    connect(BtnMerc, &QToolButton::clicked, this, [this] { BtnMercClick(); });
}

void TItemTransferencia::Btn_SairClick()
{
    reject();
}

// Returns true for a key it has handled, and the calling event filter then stops the key before
// the field or the dialog sees it.
bool TItemTransferencia::TeclaDoItem(int tecla)
{
    switch (tecla) {
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return true;
    case Qt::Key_Up: focusPreviousChild(); return true;
    case Qt::Key_PageDown: Btn_SalvarClick(); return true;
    case Qt::Key_Escape: Btn_SairClick(); return true;
    default: return false;
    }
}

// Checks that the typed product has an active row in the current store and shows its description.
// An empty code passes, so the user can leave the field. One product can have several rows, one
// per variant; the first is enough, because the description comes from MERCAD and is the same for
// all of them.
bool TItemTransferencia::ProdutoDaLoja()
{
    const QString codigo = Edt_codigo->text().trimmed();
    if (codigo.isEmpty())
        return true;
    QString descricao;
    const bool achou = LeCodigoTransferencia(
        QStringLiteral("select first 1 MERCAD.DESCRMERC from MERLOJ join MERCAD on MERCAD.CDMRC = MERLOJ.CDMRC "
                       "where MERLOJ.CDMRC = :CDMRC and MERLOJ.LOJA = :LOJA and MERLOJ.STATUS = 'A'"),
        {{QStringLiteral("CDMRC"), codigo}, {QStringLiteral("LOJA"), LojaDaTransferencia()}}, &descricao);
    if (!achou) {
        QApplication::beep();
        AvisoSimplesTransferencia(QStringLiteral("O produto não foi cadastrado."));
        Edt_codigo->setFocus();
        return false;
    }
    LblDescricao->setText(descricao);
    return true;
}

// Runs the product lookup on the shared query Qr_MerlojAtivas, replacing the text it had.
// busca.sql must contain :LOJA, and :CDMRC as well when a codigo is passed. Both are set before
// AbreBusca, which works on this query. escolhido is called only if the query ends open with a
// row, while the focus goes to qtde in any case.
void TItemTransferencia::BuscaProdutoDaLoja(BuscaTelaCampo& busca, const QString& codigo,
                                            const std::function<void(Query&)>& escolhido, QWidget* qtde)
{
    Query* produtos = DmQuiroval->Qr_MerlojAtivas;
    busca.consulta = produtos;
    busca.chave = QStringLiteral("CDMRC");
    busca.descricao = QStringLiteral("DESCRMERC");
    busca.titulo = QStringLiteral("Pesquisa em Produtos");
    protegido([&] {
        produtos->close();
        produtos->setSql(busca.sql);
        produtos->setParam(QStringLiteral("LOJA"), LojaDaTransferencia());
        if (!codigo.isEmpty())
            produtos->setParam(QStringLiteral("CDMRC"), codigo);
        AbreBusca(busca, Edt_codigo, LblDescricao);
        if (produtos->active() && !produtos->isEmpty())
            escolhido(*produtos);
    });
    qtde->setFocus();
}

void TItemTransferencia::RecusaItem(const QString& texto, QWidget* foco)
{
    AvisoUsuario(texto, QStringLiteral("OK"), QStringLiteral("I"));
    foco->setFocus();
}

// accept and reject both end in done, so this one place moves the document's grid to the product
// still typed, however the dialog was left. After an item was added the code field is empty and
// the grid stays where it is.
void TItemTransferencia::done(int resultado)
{
    documentoItem_.PosicionaItem(Edt_codigo->text().trimmed());
    QDialog::done(resultado);
}

// ------------------------------------------------------------------ TFrm_CabTransferencia

TFrm_CabTransferencia::TFrm_CabTransferencia(QWidget* parent) : TDocumentoTransferencia(parent)
{
    setObjectName(QStringLiteral("Frm_CabTransferencia"));
    LblTitulo->setText(QStringLiteral("Transferência  de produtos "));
    LblInstrucao->setText(
        QStringLiteral("Para transferir, informe a empresa de destino e depois clique no botão incluir produto."));
    QWidget* cadastro = PageControl1->widget(0);
    Edt_Loja = CriaCaixa(cadastro, QStringLiteral("Empresa de destino"), "Edt_Loja", 8, 50, 50, 3);
    BtnLocal = BotaoAoLado(cadastro, "BtnLocal", Edt_Loja);
    LblDsFantasia = RotuloAoLado(cadastro, BtnLocal, 400);
    LblDsFantasia->setObjectName(QStringLiteral("LblDsFantasia"));
    connect(BtnLocal, &QToolButton::clicked, this, [this] { BtnLocalClick(); });
    Edt_Loja->installEventFilter(this);
    // Edt_Loja is created after the fields of the base class, so without these calls Enter and Tab
    // would reach it last, although it sits between the date and the representative.
    setTabOrder(Edt_Data, Edt_Loja);
    setTabOrder(Edt_Loja, Edt_CdCom);
    setTabOrder(Edt_CdCom, Dbg_Grid);

    // The positions matter: TemItem and Btn_SalvarClick read this table by number, with 0 for the
    // product, 1 for Lote, 3 for the quantity, 4 for the cost and 5 for the sale price. A new
    // field belongs at the end.
    CriaItens({{"CDMRC", FieldType::String, 14},
               {"Lote", FieldType::String, 15},
               {"DescrMerc", FieldType::String, 40},
               {"Quantidade", FieldType::Float},
               {"Custo", FieldType::Float},
               {"PRVENDA", FieldType::Float},
               {"Ndocum", FieldType::String, 10}},
              {"Custo", "PRVENDA"});
    MostraItens({{"CDMRC", "Código"},
                 {"Lote", "Lote"},
                 {"DescrMerc", "Descrição"},
                 {"Quantidade", "Qtde"},
                 {"Custo", "Custo Unitário"},
                 {"PRVENDA", "PRVENDA"}},
                {{0, 90}, {2, 360}, {3, 59}});
}

TFrm_CabTransferencia::~TFrm_CabTransferencia()
{
    if (Frm_CabTransferencia == this)
        Frm_CabTransferencia = nullptr;
}

// Numero 0 marks a document that is not stored yet. The save passes it on in the header, and the
// exit uses it to know that there is nothing to delete.
void TFrm_CabTransferencia::PreparaInclusao()
{
    Numero = 0;
    Edt_Data->setDate(QDate::currentDate());
    Edt_Loja->clear();
    LblDsFantasia->clear();
    Edt_Nf->clear();
    Edt_Data->setFocus();
}

// Loads a stored document, first the header and then the items. The left joins keep it readable
// when the representative, the store or a product has no row of its own any more. Each product
// loaded also enters Gravados, which separates the items that must be reversed in the database
// from those that exist only in the memory table.
void TFrm_CabTransferencia::PreparaAlteracao(int numero)
{
    Numero = numero;
    LblDocumento->setText(QString::number(numero));
    protegido([&] {
        Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
        q.setSql(QStringLiteral(
            "select B.DTDOCUM, B.NF, B.LOJADEST, B.CDCOM, B.OBS, C.NOMECOMIS, L.FANTASIA from BOLTRN B "
            "left join COMIS C on C.CDCOM = B.CDCOM left join LOJA L on L.CDLOJA = B.LOJADEST where B.NDOCUM = :NDOCUM"));
        q.setParam(QStringLiteral("NDOCUM"), numero);
        q.open();
        // This return leaves only the protected block; the header fields below are disabled all
        // the same.
        if (q.eof())
            return;
        Edt_Data->setDate(q.field(0).asDate());
        Edt_Nf->setText(q.field(1).asString());
        Edt_Loja->setText(q.field(2).asString());
        Edt_CdCom->setText(q.field(3).asString());
        MemoObs->setPlainText(q.field(4).asString());
        LblComis->setText(q.field(5).asString());
        LblDsFantasia->setText(q.field(6).asString());
        q.close();
        q.setSql(QStringLiteral(
            "select I.CDMRC, M.DESCRMERC, I.QUANTIDADE, I.CUSTO, I.PRVENDA from BOLTRN_ITENS I "
            "left join MERCAD M on M.CDMRC = I.CDMRC where I.NDOCUM = :NDOCUM order by I.CDMRC"));
        // The items query takes the document number as text, as AbreItensRelatorio also does,
        // while the header query above takes it as an integer.
        q.setParam(QStringLiteral("NDOCUM"), QString::number(numero));
        Gravados.clear();
        for (q.open(); !q.eof(); q.next()) {
            AdicionaItem(q.field(0).asString(), QString(), q.field(1).asString(), q.field(2).asFloat(),
                         q.field(3).asFloat(), q.field(4).asFloat());
            Gravados << q.field(0).asString();
        }
        Itens->first();
    });
    // The header of a stored document stays as it was saved; its items and its notes can still be
    // changed.
    for (QWidget* w : {static_cast<QWidget*>(Edt_Data), static_cast<QWidget*>(Edt_Loja), static_cast<QWidget*>(BtnLocal),
                       static_cast<QWidget*>(Edt_CdCom), static_cast<QWidget*>(BtnComis)})
        w->setEnabled(false);
}

// Appends a row without looking for duplicates, so a caller that takes typed input has to ask
// TemItem first. The packaging in cor is kept in the field named Lote.
void TFrm_CabTransferencia::AdicionaItem(const QString& produto, const QString& cor, const QString& descricao,
                                         double quantidade, double custo, double prVenda)
{
    Itens->append();
    Itens->fieldByName(QStringLiteral("CDMRC")).setValue(produto);
    Itens->fieldByName(QStringLiteral("Lote")).setValue(cor);
    Itens->fieldByName(QStringLiteral("DescrMerc")).setValue(descricao);
    Itens->fieldByName(QStringLiteral("Quantidade")).setValue(quantidade);
    Itens->fieldByName(QStringLiteral("Custo")).setValue(custo);
    Itens->fieldByName(QStringLiteral("PRVENDA")).setValue(prVenda);
    Itens->post();
}

// Reads the rows by number instead of using locate, so the grid's cursor does not move while the
// item dialog asks.
bool TFrm_CabTransferencia::TemItem(const QString& produto)
{
    for (int i = 0; i < Itens->fetchedCount(); ++i)
        if (Itens->valueAt(i, 0).toString() == produto)
            return true;
    return false;
}

// Offers the active stores other than the current one. The filter stands both in sql and in
// condicao, and a change has to be made in both. :CDLOJA is set on the query before AbreBusca
// opens the picker.
void TFrm_CabTransferencia::BtnLocalClick()
{
    if (!DmQuiroval)
        return;
    LblDsFantasia->clear();
    BuscaTelaCampo busca;
    busca.consulta = DmQuiroval->Qr_Local;
    // The store is a parameter; the kinds are fixed texts.
    busca.sql = QStringLiteral("select * from LOJA where STATUS = 'A' and CDLOJA <> :CDLOJA and TIPOLOJA in ('1', '2')");
    busca.tabela = QStringLiteral("Loja");
    busca.condicao = QStringLiteral("where STATUS = 'A' and CDLOJA <> :CDLOJA and TIPOLOJA in ('1', '2')");
    busca.colunas = {{QStringLiteral("cdLoja"), QStringLiteral("Código")},
                     {QStringLiteral("Fantasia"), QStringLiteral("Nome Fantasia"), 820}};
    busca.chave = QStringLiteral("cdLoja");
    busca.descricao = QStringLiteral("Fantasia");
    busca.titulo = QStringLiteral("Pesquisar por Loja");
    protegido([&] {
        DmQuiroval->Qr_Local->close();
        DmQuiroval->Qr_Local->setSql(busca.sql);
        DmQuiroval->Qr_Local->setParam(QStringLiteral("CDLOJA"), LojaAtual());
        AbreBusca(busca, Edt_Loja, LblDsFantasia);
    });
    Edt_Loja->setFocus();
}

// The base eventFilter calls this for watched fields other than Edt_CdCom. The date and the grid
// arrive here too and need no check.
void TFrm_CabTransferencia::CampoDeixado(QObject* campo)
{
    if (campo == Edt_Loja)
        DepoisDeSairTransferencia(this, [this] { Edt_LojaExit(); });
}

// An empty code passes so that the user can leave the field; Btn_IncluirClick and the save ask for
// it later. An unknown store or the current one warns and brings the focus back, and the name
// appears only for a code that passed both tests.
void TFrm_CabTransferencia::Edt_LojaExit()
{
    const QString codigo = Edt_Loja->text().trimmed();
    if (codigo.isEmpty())
        return;
    QString fantasia;
    // The kinds the picker offers: a point of sale or a stock.
    const bool achou = LeCodigoTransferencia(
        QStringLiteral("select FANTASIA from LOJA where CDLOJA = :CDLOJA and TIPOLOJA in ('1', '2')"),
        {{QStringLiteral("CDLOJA"), codigo}}, &fantasia);
    if (!achou) {
        QApplication::beep();
        AvisoSimplesTransferencia(QStringLiteral("A empresa não foi cadastrada."));
        Edt_Loja->setFocus();
        return;
    }
    if (codigo == LojaAtual()) {
        QApplication::beep();
        AvisoSimplesTransferencia(QStringLiteral("A empresa de destino não pode ser igual a de origem. "));
        Edt_Loja->setFocus();
        return;
    }
    LblDsFantasia->setText(fantasia);
}

// Copies the header and the items into plain structures, which ConcluiGravacao then has written
// and committed together. c.numero is 0 for a new document and the existing number for an altered
// one. The items are read by the column numbers CriaItens fixed; column 2, the description, is
// left out because it belongs to the product.
void TFrm_CabTransferencia::Btn_SalvarClick()
{
    // A save whatever it meets first: a lost connection on its first read is told as the save's.
    const GravacaoEmCurso emCurso;
    if (!DestinoProntoParaGravar(Edt_Loja))
        return;
    const QString loja = LojaAtual();
    const QString destino = Edt_Loja->text().trimmed();
    CabecalhoTransferencia c;
    c.numero = Numero;
    c.data = Edt_Data->date();
    c.origem = loja;
    c.destino = destino;
    c.representante = Edt_CdCom->text().trimmed();
    c.obs = MemoObs->toPlainText();
    c.nf = NotaFiscal();
    c.usuario = UsuarioAtual();
    QList<ItemTransferencia> itens;
    for (int i = 0; i < Itens->fetchedCount(); ++i) {
        ItemTransferencia item;
        item.produto = Itens->valueAt(i, 0).toString();
        item.cor = Itens->valueAt(i, 1).toString();
        item.quantidade = Itens->valueAt(i, 3).toDouble();
        item.custo = Itens->valueAt(i, 4).toDouble();
        item.prVenda = Itens->valueAt(i, 5).toDouble();
        itens << item;
    }
    ConcluiGravacao([&] { return GravaTransferencia(DmQuiroval->IBTransactionQuiroval, c, itens); },
                    Frm_ConsultaTransferencias);
}

// A destination is required before items can be added. The dialog puts them straight into this
// form's table through the reference it receives, so nothing has to be collected when it closes.
// With the QPointer, the delete does nothing if closing has already destroyed the dialog.
void TFrm_CabTransferencia::Btn_IncluirClick()
{
    if (Edt_Loja->text().trimmed().isEmpty()) {
        AvisoUsuario(QStringLiteral("Informe a empresa de destino."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Loja->setFocus();
        return;
    }
    QPointer<TFrm_DetalhesMercTransf> dialogo = new TFrm_DetalhesMercTransf(*this, this);
    Frm_DetalhesMercTransf = dialogo;
    ui::modal(dialogo);
    delete dialogo.data();
}

// Supplies the database half of RetiraItem. It runs for stored products only, and those exist only
// in a document that already has a number.
void TFrm_CabTransferencia::Btn_ExcluirClick()
{
    RetiraItem([this](const QString& produto) {
        ExcluiItemTransferencia(DmQuiroval->IBTransactionQuiroval, Numero, produto);
    });
}

// The locate in the condition is more than a test: ExcluiDocumento takes the number from the
// list's current row, so the cursor has to be on this document first. A new document has no row to
// delete and just closes.
void TFrm_CabTransferencia::Btn_SairClick()
{
    bool vazio = false;
    if (!ConfirmaSaida(&vazio))
        return;
    // An altered document the user emptied goes whole, as the list deletes it.
    if (vazio && Alteracao() && Numero > 0 && Frm_ConsultaTransferencias
        && Frm_ConsultaTransferencias->Qr_Lista->locate(QStringLiteral("NDOCUM"), Numero))
        Frm_ConsultaTransferencias->ExcluiTransferencia();
    QDialog::reject();
}

// ------------------------------------------------------------------ TFrm_DetalhesMercTransf

TFrm_DetalhesMercTransf::TFrm_DetalhesMercTransf(TFrm_CabTransferencia& documento, QWidget* parent)
    : TItemTransferencia(documento, "Frm_DetalhesMercTransf", 250, parent), documento_(documento)
{
    Edt_Qtde = CriaCaixa(this, QStringLiteral("Qtde"), "Edt_Qtde", 16, 60, 100, 0, false);
    Edt_Custo = CriaCaixa(this, QStringLiteral("Pr. Custo Unitário"), "Edt_Custo", 130, 60, 120, 0, false);
    Edt_PrVenda = CriaCaixa(this, QStringLiteral("Pr. Venda Unitário"), "Edt_PrVenda", 264, 60, 120, 0, false);
    for (QLineEdit* e : {Edt_Qtde, Edt_Custo, Edt_PrVenda}) {
        e->setText(QStringLiteral("0,00"));
        FiltroNumerico(e);
    }
    Edt_Cor = CriaCaixa(this, QStringLiteral("Embalagem"), "Edt_Cor", 398, 60, 120, 10);
    // The packaging comes from the product lookup. Without focus the field is skipped by Tab and
    // by Enter.
    Edt_Cor->setReadOnly(true);
    Edt_Cor->setFocusPolicy(Qt::NoFocus);
    CriaBotoesItem(200);
    for (QLineEdit* e : {Edt_codigo, Edt_Qtde, Edt_Custo, Edt_PrVenda})
        e->installEventFilter(this);
    Edt_codigo->setFocus();
}

TFrm_DetalhesMercTransf::~TFrm_DetalhesMercTransf()
{
    if (Frm_DetalhesMercTransf == this)
        Frm_DetalhesMercTransf = nullptr;
}

void TFrm_DetalhesMercTransf::BtnMercClick()
{
    if (!DmQuiroval)
        return;
    if (Frm_principal)
        Frm_principal->TipoProduto.clear();
    BuscaTelaCampo busca;
    // The left joins offer products without a supplier or a tax row as well. sql describes the
    // same rows as tabela and condicao together, so a change to a join or to the filter has to be
    // made in both places.
    busca.sql = QStringLiteral(
        "SELECT MERLOJ.*, MERCAD.DESCRMERC, FORNEC.FANTASIAFORNEC, MERCAD.CDMRCFRN, MERCAD.MARCA AS MARCAMERCAD, "
        "MERCAD.EXERCITO, MERCAD.CIVIL, MERCAD.FEDERAL, MERCAD.ATUALIZADO, MERCAD.DATAATUALIZADO "
        "FROM MERLOJ JOIN MERCAD ON MERCAD.CDMRC = MERLOJ.CDMRC LEFT JOIN FORNEC ON FORNEC.CDFRN = MERCAD.CDFRN "
        "LEFT JOIN IMPOSTOMERC ON IMPOSTOMERC.CDMRC = MERCAD.CDMRC WHERE MERLOJ.STATUS = 'A' AND MERLOJ.LOJA = :LOJA");
    busca.tabela = QStringLiteral(
        "MERLOJ JOIN MERCAD ON MERCAD.CDMRC = MERLOJ.CDMRC LEFT JOIN FORNEC ON FORNEC.CDFRN = MERCAD.CDFRN "
        "LEFT JOIN IMPOSTOMERC ON IMPOSTOMERC.CDMRC = MERCAD.CDMRC");
    busca.condicao = QStringLiteral("WHERE MERLOJ.STATUS = 'A' AND MERLOJ.LOJA = :LOJA");
    busca.colunas = {{QStringLiteral("CDMRC"), QStringLiteral("Ref"), 60},
                     {QStringLiteral("COR"), QStringLiteral("Embalagem"), 50},
                     {QStringLiteral("descrMerc"), QStringLiteral("Descrição"), 280},
                     {QStringLiteral("CdMrcFrn"), QStringLiteral("Cód.Fornecedor"), 95},
                     {QStringLiteral("MarcaMercad"), QStringLiteral("Marca"), 90},
                     {QStringLiteral("PrBase"), QStringLiteral("Pr.Unit"), 80},
                     {QStringLiteral("SdatEst"), QStringLiteral("Estoque"), 50},
                     {QStringLiteral("Disponivel"), QStringLiteral("Disp"), 50},
                     {QStringLiteral("FantasiaFornec"), QStringLiteral("Fornecedor"), 90},
                     {QStringLiteral("DtInc"), QStringLiteral("Data Ult.Alt.Custo"), 100},
                     {QStringLiteral("exercito"), QStringLiteral("Exercito"), 50},
                     {QStringLiteral("Civil"), QStringLiteral("Civil"), 40},
                     {QStringLiteral("Federal"), QStringLiteral("Federal"), 50},
                     {QStringLiteral("Atualizado"), QStringLiteral("Preços Atualizados"), 100},
                     {QStringLiteral("DataAtualizado"), QStringLiteral("Dt.Atualizacao"), 100}};
    busca.entradaInclusao = QStringLiteral("Produtos");
    // Whatever ended the lookup, the row it stands on proposes cost, packaging and the whole stock.
    BuscaProdutoDaLoja(busca, QString(), [this](Query& produtos) {
        // The sale price is not proposed: Edt_PrVenda keeps what it holds until the user types a
        // value.
        Edt_Custo->setText(FormataValor(produtos.fieldByName(QStringLiteral("PRUNIT")).asFloat()));
        Edt_Cor->setText(produtos.fieldByName(QStringLiteral("COR")).asString());
        Edt_Qtde->setText(br::number(produtos.fieldByName(QStringLiteral("SDATEST")).asFloat(), 2, false));
    }, Edt_Qtde);
}

// First asks whether the store has the product, then whether the document already holds it as a
// stored item. Products added since the form was opened are not caught here but by TemItem, when
// the item is saved.
bool TFrm_DetalhesMercTransf::VerificaProduto()
{
    if (!ProdutoDaLoja())
        return false;
    const QString codigo = Edt_codigo->text().trimmed();
    if (!codigo.isEmpty() && documento_.ItemGravado(codigo)) {
        QApplication::beep();
        AvisoUsuario(QStringLiteral("O produto já foi transferido."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_codigo->setFocus();
        return false;
    }
    return true;
}

// Checks in a fixed order and stops at the first refusal: the three numbers, a quantity of at
// least 1 (0,5 is refused), the stock, and a product already in the document. What passes goes
// into the document's memory table; the database is not written until the document itself is
// saved.
void TFrm_DetalhesMercTransf::Btn_SalvarClick()
{
    double quantidade = 0, custo = 0, prVenda = 0;
    if (!LeNumeroTransferencia(Edt_Qtde, &quantidade) || !LeNumeroTransferencia(Edt_Custo, &custo)
        || !LeNumeroTransferencia(Edt_PrVenda, &prVenda))
        return;
    if (quantidade < 1) {
        RecusaItem(QStringLiteral("Quantidade a ser transferida tem que ser maior que 0."), Edt_Qtde);
        return;
    }
    const QString codigo = Edt_codigo->text().trimmed();
    // Starts at zero so that doubt means refusal: with an empty code or a failed read it stays 0,
    // and a quantity that passed the minimum of 1 exceeds it. With 10 in stock, 10 is accepted and
    // 10,5 is not.
    double estoque = 0;
    if (!codigo.isEmpty())
        protegido([&] {
            estoque = EstoqueTransferivel(DmQuiroval->IBTransactionQuiroval, codigo, Edt_Cor->text(),
                                          LojaDaTransferencia());
        });
    if (quantidade > estoque) {
        RecusaItem(QStringLiteral("Quantidade a ser transferida maior do que a quantidade do estoque."), Edt_Qtde);
        return;
    }
    if (documento_.TemItem(codigo)) {
        RecusaItem(QStringLiteral("Produto já transferido."), Edt_codigo);
        return;
    }
    documento_.AdicionaItem(codigo, Edt_Cor->text(), LblDescricao->text(), quantidade, custo, prVenda);
    // The dialog stays open with its fields reset, so several products can be entered one after
    // another.
    for (QLineEdit* e : {Edt_Qtde, Edt_Custo, Edt_PrVenda})
        e->setText(QStringLiteral("0,00"));
    LblDescricao->clear();
    Edt_codigo->clear();
    Edt_codigo->setFocus();
}

// Leaving any of the four fields queues the product check, not just leaving the code, provided a
// code is typed. The keys TeclaDoItem handles stop here, or QDialog would also act on Enter and
// Escape.
bool TFrm_DetalhesMercTransf::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && SaidaDoUsuario(event) && !Edt_codigo->text().trimmed().isEmpty())
        DepoisDeSairTransferencia(this, [this] { VerificaProduto(); });
    if (event->type() == QEvent::KeyPress && TeclaDoItem(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------------ TFrm_ConsultaTransferencias

namespace {

// LOJA is joined twice because a transfer names two stores: L1 is the origin and L2 the
// destination. The list query and ColunaPesquisa rely on the alias L2 for the destination's name.
const char kTabelasTransferencias[] =
    "BOLTRN LEFT JOIN LOJA L1 ON L1.CDLOJA = BOLTRN.LOJAORIG LEFT JOIN LOJA L2 ON L2.CDLOJA = BOLTRN.LOJADEST";
const char kCondicaoTransferencias[] = "BOLTRN.LOJAORIG = :PARLOJORIGEM";

} // namespace

TFrm_ConsultaTransferencias::TFrm_ConsultaTransferencias(QWidget* parent)
    : TListaTransferencia(*DmQuiroval->Qr_BolTrn, true, parent)
{
    setObjectName(QStringLiteral("Frm_ConsultaTransferencias"));
    Tabela = QLatin1String(kTabelasTransferencias);
    // Left open after ORDER BY so that a sort column can be appended. The default list below
    // appends the document number, highest first.
    SqlOrdenada = QStringLiteral("SELECT BOLTRN.*, L2.FANTASIA FROM ") + QLatin1String(kTabelasTransferencias)
                  + QStringLiteral(" WHERE ") + QLatin1String(kCondicaoTransferencias) + QStringLiteral(" ORDER BY ");
    SqlLista = SqlOrdenada + QStringLiteral("BOLTRN.NDOCUM DESC");
    // The store is read once, when the window is created. The list shows the transfers that leave
    // this store, not those that arrive.
    ParametrosLista.insert(QStringLiteral("PARLOJORIGEM"), Frm_principal ? Frm_principal->CodigoEmpresa() : QString());
    TituloBarra = QStringLiteral("Transferências entre empresas ");
    Colunas = {{QStringLiteral("DTDOCUM"), QStringLiteral("Data")},
               {QStringLiteral("NDOCUM"), QStringLiteral("Documento")},
               {QStringLiteral("NF"), QStringLiteral("N.F.")},
               {QStringLiteral("LOJADEST"), QStringLiteral("Empresa de destino")},
               {QStringLiteral("FANTASIA"), QStringLiteral("Nome fantasia")},
               {QStringLiteral("USUARIOCAD"), QStringLiteral("Cadastrado por")},
               {QStringLiteral("DATACAD"), QStringLiteral("Data do cadastro")},
               {QStringLiteral("USUARIOALT"), QStringLiteral("Alterado por")},
               {QStringLiteral("DATAALT"), QStringLiteral("Data da alteração")}};
    CampoChave = QStringLiteral("NDOCUM");
    TituloRelatorio = QStringLiteral("Relatório de Transferência de Produtos Entre Locais");
}

TFrm_ConsultaTransferencias::~TFrm_ConsultaTransferencias()
{
    if (Frm_ConsultaTransferencias == this)
        Frm_ConsultaTransferencias = nullptr;
}

// Qualifies a grid column for the search. Column 4, FANTASIA, becomes L2.FANTASIA; the others
// belong to BOLTRN, so column 3 becomes BOLTRN.LOJADEST. A column taken from another table would
// need its own case here.
QString TFrm_ConsultaTransferencias::ColunaPesquisa(int coluna) const
{
    const QString campo = Colunas.value(coluna).campo;
    return campo == QLatin1String("FANTASIA") ? QStringLiteral("L2.FANTASIA") : QStringLiteral("BOLTRN.") + campo;
}

QString TFrm_ConsultaTransferencias::CondicaoDaPesquisa() const
{
    return QStringLiteral("where ") + QLatin1String(kCondicaoTransferencias);
}

// These fields serve more than the grid: CDCOM and OBS are not shown there, but the printing reads
// them from the list's current row, so a search result has to bring them too.
QString TFrm_ConsultaTransferencias::CamposDaPesquisa() const
{
    return QStringLiteral(
        "BOLTRN.DTDOCUM, BOLTRN.NDOCUM, BOLTRN.LOJAORIG, BOLTRN.LOJADEST, L2.FANTASIA, BOLTRN.USUARIOCAD, BOLTRN.CDCOM, "
        "BOLTRN.OBS, BOLTRN.DATACAD, BOLTRN.USUARIOALT, BOLTRN.DATAALT, BOLTRN.NF");
}

// Opens the form for a new transfer or for the current row, then returns the list to the right
// place. The caption comes before the Prepara call because the form takes its mode from it. From
// row 57, an abandoned alteration goes back to 57 and a saved one to the number the save returned.
// An abandoned inclusion has atual 0 and only reloads.
void TFrm_ConsultaTransferencias::AbreDocumento(bool inclusao)
{
    int atual = 0;
    if (!inclusao)
        atual = static_cast<int>(Qr_Lista->fieldByName(QStringLiteral("NDOCUM")).asInt64());
    QPointer<TFrm_CabTransferencia> documento = new TFrm_CabTransferencia(this);
    Frm_CabTransferencia = documento;
    if (Frm_principal)
        Frm_principal->ModoEdicao = inclusao ? QStringLiteral("I") : QStringLiteral("A");
    if (inclusao) {
        documento->setWindowTitle(QStringLiteral("Inclusão de Transferências de estoque da empresa ")
                                  + TextoLojaTransferencia());
        documento->PreparaInclusao();
    } else {
        documento->setWindowTitle(QStringLiteral("Alteração de Transferência da empresa ") + TextoLojaTransferencia());
        documento->PreparaAlteracao(atual);
    }
    ui::modal(documento);
    // Has to be read before the form is deleted. If closing has already destroyed the form, the
    // QPointer is null and the number counts as 0.
    const int gravado = documento ? documento->NumeroGravado : 0;
    delete documento.data();
    ReabreNoDocumento(gravado > 0 ? gravado : atual);
}

void TFrm_ConsultaTransferencias::TFrameBase1TbIncluirClick()
{
    AbreDocumento(true);
}

void TFrm_ConsultaTransferencias::TFrameBase1TbAlterarClick()
{
    if (ListaVazia())
        return;
    AbreDocumento(false);
}

// Gives the document form the list's own way of deleting, without a second question, since the
// form has already asked.
bool TFrm_ConsultaTransferencias::ExcluiTransferencia()
{
    return ExcluiDocumento();
}

// The leading :: is needed: inside the class the plain name finds the member ExcluiTransferencia,
// which leads back to this method. The commit is left to ExcluiDocumento.
void TFrm_ConsultaTransferencias::ExcluiDoBanco(int numero)
{
    ::ExcluiTransferencia(DmQuiroval->IBTransactionQuiroval, numero, LojaDaTransferencia());
}

// Extends the reset to the sale total, which the base class does not have. Without it TotalVenda
// would carry over from one print to the next.
void TFrm_ConsultaTransferencias::ZeraTotais()
{
    TListaTransferencia::ZeraTotais();
    TotalVenda = 0;
}

// Adds the item's sale value to the sums of the base class: 3 units at 4,00 raise TotalVenda by
// 12,00.
void TFrm_ConsultaTransferencias::SomaLinha(Query& itens)
{
    TListaTransferencia::SomaLinha(itens);
    TotalVenda += itens.fieldByName(QStringLiteral("QUANTIDADE")).asFloat()
                  * itens.fieldByName(QStringLiteral("PRVENDA")).asFloat();
}

// Runs on the first print only, after AbreItensRelatorio has opened the items query. The bands
// keep a reference to that query, which belongs to the data module and is refilled for later
// prints. Values of the document are therefore given as expressions and only fixed texts as
// labels.
void TFrm_ConsultaTransferencias::MontaRelatorio()
{
    Query& itens = *DmQuiroval->Qr_BolTrnItens;
    PreparaRelatorio(report::Orientation::Landscape);
    QuickRep1.previewMaximized = true;

    report::Band& cab = CabecalhoTransferencia(176, QStringLiteral("Página"), 880);
    cab.addLabel(QStringLiteral("Documento"), 0, 54);
    cab.addExpression(CampoDoDocumento("NDOCUM"), 140, 54);
    cab.addLabel(QStringLiteral("Local de Origem :"), 400, 54);
    cab.addExpression([] { return TextoLojaTransferencia(); }, 560, 54);
    cab.addLabel(QStringLiteral("Data Documento"), 0, 76);
    cab.addExpression([this] { return br::date(Qr_Lista->fieldByName(QStringLiteral("DTDOCUM")).asDate()); }, 140, 76);
    cab.addLabel(QStringLiteral("Local de Destino :"), 400, 76);
    cab.addExpression([this] {
        return Qr_Lista->fieldByName(QStringLiteral("LOJADEST")).asString() + QStringLiteral("   -  ")
               + Qr_Lista->fieldByName(QStringLiteral("FANTASIA")).asString();
    }, 560, 76);
    cab.addLabel(QStringLiteral("Representante"), 0, 98);
    cab.addExpression([this] { return nomeRepresentante_; }, 140, 98);
    cab.addLabel(QStringLiteral("N.F."), 400, 98);
    cab.addExpression(CampoDoDocumento("NF"), 560, 98);
    cab.addHLine(0, 122);
    TitulosTransferencia(cab,
                         {{"Código", 0}, {"Lote", 110}, {"Descrição", 200}, {"Qtde", 560}, {"Cst.Unit", 640},
                          {"Cst.Total", 730}, {"Vnd.Unit", 830}, {"Vnd.Total", 920}},
                         170);

    report::Band& linha = DetalheTransferencia(itens);
    linha.addField(QStringLiteral("CDMRC"), 0, 0, 106);
    linha.addField(QStringLiteral("COR"), 110, 0, 86);
    linha.addField(QStringLiteral("DESCRMERC"), 200, 0, 350);
    linha.addField(QStringLiteral("QUANTIDADE"), 620, 0).alignRight();
    linha.addField(QStringLiteral("CUSTO"), 710, 0).format(QStringLiteral(",0.00")).alignRight();
    linha.addExpression(TotalDaLinha(itens, "CUSTO"), 810, 0).alignRight();
    linha.addField(QStringLiteral("PRVENDA"), 900, 0).format(QStringLiteral(",0.00")).alignRight();
    linha.addExpression(TotalDaLinha(itens, "PRVENDA"), 990, 0).alignRight();
    FichaTecnicaTransferencia(linha, itens, 200, 700);

    // The totals take the positions of the columns they sum: 620 for the quantity, 810 for the
    // cost and 990 for the sale.
    report::Band& sumario = SumarioTransferencia(itens, 900, 620);
    sumario.addExpression([this] { return br::number(TotalCusto, 2); }, 810, 50).alignRight();
    sumario.addExpression([this] { return br::number(TotalVenda, 2); }, 990, 50).alignRight();
}

// Refills the shared items query for the document of the list's current row, and must run before
// the preview because the detail band walks through this query. MERCAD.OBS is renamed OBSMERC, the
// name the notes band reads.
void TFrm_ConsultaTransferencias::AbreItensRelatorio()
{
    const QString numero = Qr_Lista->fieldByName(QStringLiteral("NDOCUM")).asString();
    Query& itens = *DmQuiroval->Qr_BolTrnItens;
    itens.close();
    itens.setSql(QStringLiteral(
        "SELECT BOLTRN_ITENS.*, MERCAD.DESCRMERC, MERCAD.OBS AS OBSMERC FROM BOLTRN_ITENS "
        "LEFT JOIN MERCAD ON MERCAD.CDMRC = BOLTRN_ITENS.CDMRC WHERE BOLTRN_ITENS.NDOCUM = :NDOCUM "
        "ORDER BY BOLTRN_ITENS.CDMRC"));
    itens.setParam(QStringLiteral("NDOCUM"), numero);
    itens.open();
}

// The data module is tested first because the window's constructor dereferences it. The global
// pointer is set before the modal call, since the document form's save and exit use it to reach
// this list while it is showing.
void AbreConsultaTransferencias()
{
    if (!DmQuiroval)
        return;
    QPointer<TFrm_ConsultaTransferencias> lista = new TFrm_ConsultaTransferencias;
    Frm_ConsultaTransferencias = lista;
    lista->setWindowTitle(QStringLiteral("Transferências de estoque da empresa:  ") + TextoLojaTransferencia());
    lista->TFrameBase1->setCor(CorMarca);
    ui::modal(lista);
    delete lista.data();
}
