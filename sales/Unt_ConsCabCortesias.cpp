/*
 * Lists the selected store's other movements, with the items of the current row in a panel below,
 * and starts their inclusion, change, deletion, printing and NF-e. The list query is the hub: when
 * its current row moves or its data is reset, the item query is run again for that row's number.
 * Inclusion and change pass that same query to a modal editor, while deletion runs here in the
 * shared transaction and reopens the list after the commit. NF-e generation picks a writer by
 * model and hands it the current row, the issuing store and an emptied product table. The window
 * is created from a menu entry and deletes itself on closing.
 */
#include "sales/Unt_ConsCabCortesias.h"

#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/LinhasDoDocumento.h"
#include "core/MAIN.h"
#include "core/Marca.h"
#include "core/MenuPrincipal.h"
#include "core/MontaTela.h"
#include "core/TelaPar.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameBase.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "sales/EspelhoCortesia.h"
#include "sales/FICHACORTESIA.h"
#include "sales/GeracaoNfeVenda.h"
#include "sales/OutrasMovimentacoes.h"
#include "sales/Unt_CabCortesia.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

TFrm_ConsCabCortesias* Frm_ConsCabCortesias = nullptr;

namespace {

// CABVENDAS.* brings in the columns that the code below reads by name from the current row, such
// as NBOLETO, CDLOJA and CDLOJA3. The editor and the NF-e writers receive this same row, so
// narrowing the selection affects them too.
const QString kCamposConsCortesias = QStringLiteral(
    "CABVENDAS.*, MOVIM.DESCRMOVIM, MOVIM.E_S, CLIENTES.NOME, CLIENTES.FANTASIA, CLIENTES.CGC, CLIENTES.INSCEST, "
    "CLIENTES.BAIRES, CLIENTES.CIDRES, CLIENTES.ESTRES, CLIENTES.ENDRES, CLIENTES.CEPRES, CLIENTES.TELEF1, "
    "COMIS.NOMECOMIS, OPFISCAL.DESCROP");
// Only movements whose code is still in MOVIM are listed.
const QString kTabelaConsCortesias = QStringLiteral(
    "CABVENDAS join MOVIM on MOVIM.CDMOVIM = CABVENDAS.CDMOVIM "
    "left join CLIENTES on CLIENTES.CDCLIE = CABVENDAS.CDCLIE left join COMIS on COMIS.CDCOM = CABVENDAS.CDCOM "
    "left join OPFISCAL on OPFISCAL.CFOP = CABVENDAS.CFOP");
// Shared by the list and the search, so both stay within type 'C' and one store. Every statement
// built on it needs the LOJA parameter bound.
const QString kCondicaoConsCortesias = QStringLiteral("where CABVENDAS.TBOLETO = 'C' and CABVENDAS.CDLOJA = :LOJA");

// Gives an empty code when there is no main window, so callers need no null check of their own.
QString LojaConsCortesias()
{
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
}

QString CaixaEmpresaConsCortesias()
{
    return Frm_principal ? Frm_principal->ComboEmpresa->currentText() : QString();
}

} // namespace

// The base class takes the query by reference, so it has to exist before this object does. It is
// therefore created without a parent and adopted in the body, which ties its lifetime to the
// window.
TFrm_ConsCabCortesias::TFrm_ConsCabCortesias(QWidget* parent)
    : TListaCadastro(*new Query(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval), parent)
{
    setObjectName(QStringLiteral("Frm_ConsCabCortesias"));
    Qr_CabCortesia = Qr_Lista;
    Qr_CabCortesia->setParent(this);
    Qr_CabCortesia->setObjectName(QStringLiteral("Qr_CabCortesia"));
    Tabela = kTabelaConsCortesias;
    CampoChave = QStringLiteral("NBOLETO");
    CampoDescricao = QStringLiteral("NBOLETO");
    TituloBarra = QStringLiteral("Outras movimentações ");
    const QString select = QStringLiteral("select ") + kCamposConsCortesias + QStringLiteral(" from ") + kTabelaConsCortesias
                         + QLatin1Char(' ') + kCondicaoConsCortesias;
    SqlLista = select + QStringLiteral(" order by CABVENDAS.NBOLETO desc");
    // Left open after "order by" so that a sort expression can be appended, whereas SqlLista
    // carries its own order, highest number first.
    SqlOrdenada = select + QStringLiteral(" order by ");
    // The store is read once, here, and the search reuses this map through ParametrosDaPesquisa.
    ParametrosLista = {{QStringLiteral("LOJA"), LojaConsCortesias()}};
    auto col = [](const char* campo, const char* titulo) {
        return ColunaLista{QString::fromLatin1(campo), QString::fromUtf8(titulo)};
    };
    // ColunaPesquisa looks fields up by their position in this list. A column from a joined table
    // that is added here also needs its table prefix there.
    Colunas = {col("NBOLETO", "Documento nº"), col("DTVND", "Data da emissão"), col("DTSAIDA", "Data da saída"),
               col("HORASAIDA", "Hora da Saída"), col("E_S", "E_S"), col("NF", "N.F."), col("NFE", "Nf-e"),
               col("DESCRMOVIM", "Movimento"), col("SUBTOTAL", "Subtotal"), col("FRETE", "Frete"),
               col("OUTRASDESP", "IPI"), col("TOTBOLETO", "Total"), col("USUARIOCAD", "Cadastrado por"),
               col("DATACAD", "Em"), col("USUARIOALT", "Alterado por"), col("DATAALT", "Em"), col("FANTASIA", "Cliente"),
               col("DESCROP", "Operação Fiscal"), col("CFOP", "CFOP"), col("ICMS", "ICMS"),
               col("CLIFOR", "NF-E para o cliente ou Fornecedor"), col("CDLOJA3", "Nota fiscal gerada em ?")};
    FormataMoedaDaLinha(*Qr_CabCortesia, {"SUBTOTAL", "FRETE", "OUTRASDESP", "TOTBOLETO"});
    GridTop = 58;
    GridAltura = 300;

    LblStatus = new QLabel(this);
    LblStatus->setObjectName(QStringLiteral("LblStatus"));
    LblStatus->setGeometry(8, 362, 370, 20);
    LblStatus->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    LblStatus->hide();

    DBNavigator1 = CriaNavegador(this, "DBNavigator1", QRect(620, 360, 160, 24), [this] { return Qr_CabCortesia; });
    // The lambda is evaluated when the commands ask for the document, so it follows the current
    // row; the number is 0 when there is none.
    ComandosChave = InstalaComandosChaveNfe(*this, QPoint(382, 358), [this] {
        return DocumentoEmitido{NotaEmitida::OutraMovimentacao, LojaConsCortesias(), NumeroAtual()};
    });
    // A move of the navigator, past the end too, is followed by the item panel.
    for (QToolButton* b : DBNavigator1->findChildren<QToolButton*>())
        connect(b, &QToolButton::clicked, this, [this] { AtualizaItens(); });

    qry_Mercad = new Query(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval, this);
    qry_Mercad->setObjectName(QStringLiteral("qry_Mercad"));
    // The left join keeps an item visible when its product is no longer in MERCAD; its description
    // is then null. The filter repeats store, number and type 'C', the same key that identifies
    // the header in the list.
    qry_Mercad->setSql(QStringLiteral(
        "select MERCVENDAS.*, MERCAD.DESCRMERC from MERCVENDAS left join MERCAD on MERCAD.CDMRC = MERCVENDAS.CDMRC "
        "where MERCVENDAS.CDLOJA = :CDLOJA and MERCVENDAS.NBOLETO = :NBOLETO and MERCVENDAS.TBOLETO = 'C' "
        "order by MERCVENDAS.ITEM"));
    ColunaValorDaLinha(*qry_Mercad, "TOTAL", "PRUNIT", "DESCONTO", "QUANTIDADE");
    FormataMoedaDaLinha(*qry_Mercad, {"PRUNIT", "DESCONTO", "TOTAL"});
    dbg1 = new QTableView(this);
    dbg1->setObjectName(QStringLiteral("dbg1"));
    dbg1->setGeometry(1, 386, 912, 150);
    dbg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbg1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ModeloItens = new DataSetModel(qry_Mercad, this);
    ModeloItens->setColumns({QStringLiteral("NBOLETO"), QStringLiteral("CDMRC"), QStringLiteral("DESCRMERC"), QStringLiteral("COR"),
                             QStringLiteral("QUANTIDADE"), QStringLiteral("PRUNIT"), QStringLiteral("DESCONTO"),
                             QStringLiteral("TOTAL")},
                            {QStringLiteral("Documento nº"), QStringLiteral("Ref"), QStringLiteral("Descrição"),
                             QStringLiteral("Embalagem"), QStringLiteral("Qtde"), QStringLiteral("Pr. Venda R$"),
                             QStringLiteral("Desconto"), QStringLiteral("Total R$")});
    ModeloItens->bindView(dbg1);

    QryEmpresa = new Query(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval, this);
    QryEmpresa->setObjectName(QStringLiteral("QryEmpresa"));
    QryEmpresa->setSql(QStringLiteral(
        "select LOJA.ESTADO, LOJA.ENDERECO, LOJA.COMPLEMENTO, LOJA.NUMERO, LOJA.CEP, LOJA.CDLOJA, LOJA.TELEFONE, LOJA.FAX, "
        "BAIRRO.BAIRRO, CIDADE.CIDADE from LOJA left join BAIRRO on BAIRRO.CODBAI = LOJA.CODBAI "
        "left join CIDADE on CIDADE.CODCID = LOJA.CODCID where LOJA.CDLOJA = :cdloja"));
    CDSProd = new MemTable(this);
    CDSProd->setObjectName(QStringLiteral("CDSProd"));
    DefineCamposDaLinha(*CDSProd, {{"ID", FieldType::Integer}, {"NOME", FieldType::String, 100},
                                   {"qtd", FieldType::String, 50}, {"valor", FieldType::String, 100},
                                   {"ValorTotal", FieldType::String, 100}, {"UND", FieldType::String, 100},
                                   {"Linha ", FieldType::String, 1000}});
    CDSProd->addCalcField(QStringLiteral("CODIGO"), FieldType::String, 14);

    // The NF-e writers' buttons: each enabled once its writer is registered.
    struct Botao {
        QPushButton*& botao;
        const char* nome;
        const char* caption;
        ModeloNfeVenda modelo;
        bool visivel;
    };
    // Each entry holds a reference to the member pointer, so assigning b.botao in the loop below
    // sets Button1 to Button6 themselves.
    Botao botoes[] = {
        {Button5, "Button5", "Nf-e Simples Nacional Corvanti", ModeloNfeVenda::SimplesCorvanti, true},
        {Button4, "Button4", "Nf-e Simples Nacional Lumb.", ModeloNfeVenda::Simples400, true},
        {Button2, "Button2", "Nf-e Simples Nacional Pard.", ModeloNfeVenda::SimplesPardumix, true},
        {Button6, "Button6", "Nf-e Simples Nacional Fandr.", ModeloNfeVenda::SimplesFandrovia, true},
        {Button1, "Button1", "Nf-e nova 3.10", ModeloNfeVenda::Nova310, false},
        {Button3, "Button3", "Nf-e Simples Excesso subLimite (Lumbrano)", ModeloNfeVenda::SubLimite, false},
    };
    // Buttons are 224 wide and placed 228 apart, leaving a gap of 4: the four visible ones start
    // at 1, 229, 457 and 685, the last ending at 909 within the window's 922. Hidden buttons do
    // not advance x, so they take up no room in the row.
    int x = 1;
    for (Botao& b : botoes) {
        b.botao = new QPushButton(QString::fromUtf8(b.caption), this);
        b.botao->setObjectName(QLatin1String(b.nome));
        b.botao->setGeometry(x, 542, 224, 28);
        b.botao->setFocusPolicy(Qt::NoFocus);
        b.botao->setVisible(b.visivel);
        // Copied to a local because the click lambda outlives both the loop reference and the
        // array.
        const ModeloNfeVenda modelo = b.modelo;
        // Tested once, during construction: a writer has to be registered before the window is
        // created for its button to be enabled.
        b.botao->setEnabled(static_cast<bool>(GeradorNfeOutraMovimentacaoDe(modelo)));
        connect(b.botao, &QPushButton::clicked, this, [this, modelo] { protegido([&] { GeraNfe(modelo); }); });
        if (b.visivel)
            x += 228;
    }
    Image1 = new TImagem(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setText(QStringLiteral("          Duplicata"));
    Image1->hide();
    connect(Image1, &TImagem::clicked, this, [this] { protegido([&] { GeraNfe(ModeloNfeVenda::Antiga310); }); });

    Espelho = std::make_unique<TEspelhoCortesia>(DmQuiroval->DbQuiroval);
    // Connected last, when the item query and its model already exist, since AtualizaItens uses
    // that query at once. Both signals are needed: one for moves between rows, the other for the
    // list being loaded again.
    connect(Qr_CabCortesia, &DataSet::currentChanged, this, [this] { AtualizaItens(); });
    connect(Qr_CabCortesia, &DataSet::dataReset, this, [this] { AtualizaItens(); });
    resize(922, 618);
}

TFrm_ConsCabCortesias::~TFrm_ConsCabCortesias()
{
    // The global item form is renewed on the first showing, so a list that was never shown leaves
    // it alone.
    if (iniciada_)
        delete Frm_fichacortesia;
    // Deletion is deferred after closing, so another list may already be in the global by now; it
    // is cleared only if it still points to this one.
    if (Frm_ConsCabCortesias == this)
        Frm_ConsCabCortesias = nullptr;
}

void TFrm_ConsCabCortesias::showEvent(QShowEvent* event)
{
    // A window can receive several show events, for instance when restored after being minimized.
    // The flag keeps the renewal of the item form and the grid setup to the first one.
    const bool primeira = !iniciada_;
    iniciada_ = true;
    if (primeira)
        RenovaFicha(Frm_fichacortesia);
    TListaCadastro::showEvent(event);
    if (primeira) {
        LblStatus->hide();
        if (Frm_principal)
            Frm_principal->CoresDoGrid(dbg1);
        AtualizaItens();
    }
}

void TFrm_ConsCabCortesias::closeEvent(QCloseEvent* event)
{
    TListaCadastro::closeEvent(event);
    // Deferred to the event loop because the object is still handling its own close event here.
    deleteLater();
}

// Returns 0 when the query is closed, is past its end or has no current record. Callers take 0 as
// "no movement".
int TFrm_ConsCabCortesias::NumeroAtual() const
{
    if (!Qr_CabCortesia->active() || Qr_CabCortesia->eof() || Qr_CabCortesia->recNo() < 0)
        return 0;
    return Qr_CabCortesia->fieldByName(QStringLiteral("NBOLETO")).asInteger();
}

void TFrm_ConsCabCortesias::AtualizaItens()
{
    protegido([&] {
        // Closed before the number is checked, so an empty list leaves an empty panel instead of
        // the items of the previous row.
        qry_Mercad->close();
        const int numero = NumeroAtual();
        if (numero <= 0)
            return;
        qry_Mercad->setParam(QStringLiteral("CDLOJA"), LojaConsCortesias());
        qry_Mercad->setParam(QStringLiteral("NBOLETO"), numero);
        qry_Mercad->open();
    });
}

// Qualifies the grid column with its table, since the joined tables may share column names. E_S
// becomes MOVIM.E_S and FANTASIA becomes CLIENTES.FANTASIA, while a column not singled out, such
// as NF, becomes CABVENDAS.NF.
QString TFrm_ConsCabCortesias::ColunaPesquisa(int coluna) const
{
    const QString campo = Colunas.value(coluna).campo;
    if (campo == QLatin1String("E_S") || campo == QLatin1String("DESCRMOVIM"))
        return QStringLiteral("MOVIM.") + campo;
    if (campo == QLatin1String("FANTASIA"))
        return QStringLiteral("CLIENTES.") + campo;
    if (campo == QLatin1String("DESCROP"))
        return QStringLiteral("OPFISCAL.") + campo;
    return QStringLiteral("CABVENDAS.") + campo;
}

QString TFrm_ConsCabCortesias::CondicaoDaPesquisa() const
{
    return kCondicaoConsCortesias;
}

// Supplies LOJA, which the text returned by CondicaoDaPesquisa requires; the two must change
// together.
QVariantMap TFrm_ConsCabCortesias::ParametrosDaPesquisa() const
{
    return ParametrosLista;
}

void TFrm_ConsCabCortesias::TFrameBase1TbIncluirClick()
{
    auto* f = Frm_CabCortesia = new TFrm_CabCortesia(this);
    // The editor calls deleteLater on itself when it closes, so it may be gone once the modal call
    // returns. The guarded pointer is then null and the delete below does nothing; otherwise it
    // frees the form.
    QPointer<TFrm_CabCortesia> guarda(f);
    // The start of this caption selects the editor's mode, so rewording it changes behaviour as
    // well as the title.
    f->setWindowTitle(QStringLiteral("Inclusão de outras saídas da empresa: ") + CaixaEmpresaConsCortesias());
    f->IncluiDocumento(Qr_CabCortesia);
    connect(f, &TFrm_CabCortesia::ImprimeEspelho, this, [this](int numero) { Espelho->Imprime(LojaConsCortesias(), numero, this); });
    ui::modal(f);
    delete guarda.data();
    AtualizaItens();
}

void TFrm_ConsCabCortesias::TFrameBase1TbAlterarClick()
{
    if (ListaVazia())
        return;
    auto* f = Frm_CabCortesia = new TFrm_CabCortesia(this);
    QPointer<TFrm_CabCortesia> guarda(f);
    f->setWindowTitle(QStringLiteral("Alteração de outras saídas "));
    connect(f, &TFrm_CabCortesia::ImprimeEspelho, this, [this](int numero) { Espelho->Imprime(LojaConsCortesias(), numero, this); });
    // Becomes true only after AbreDocumento has returned. If opening fails, the editor is not
    // shown, but it is still deleted and the item panel is read again.
    bool aberto = false;
    protegido([&] {
        f->AbreDocumento(*Qr_CabCortesia);
        aberto = true;
    });
    if (aberto)
        ui::modal(f);
    delete guarda.data();
    AtualizaItens();
}

// Asks first, then deletes inside the shared transaction. An exception rolls it back and leaves
// the list as it was; the list is reopened only when the commit reports success. The status label
// is hidden again on either path.
void TFrm_ConsCabCortesias::TFrameBase1TbExcluirClick()
{
    if (ListaVazia())
        return;
    const int numero = NumeroAtual();
    if (!AvisoUsuario(QStringLiteral("Deseja excluir movimentação nº ") + QString::number(numero) + QStringLiteral(" ?"),
                      QStringLiteral("SN"), QStringLiteral("P")))
        return;
    LblStatus->setText(QStringLiteral("STATUS: Aguarde, o sistema está excluindo e atualizando estoque !"));
    LblStatus->show();
    // Lets the status text be painted before the deletion blocks the interface. User input is held
    // back meanwhile, so a second click cannot start another deletion.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    Transaction& t = DmQuiroval->IBTransactionQuiroval;
    try {
        ExcluiOutraMovimentacao(t, Qr_CabCortesia->fieldByName(QStringLiteral("CDLOJA")).asString(), numero);
    } catch (const std::exception& erro) {
        DesfazTransacao(t, erro);
        LblStatus->hide();
        return;
    }
    if (GravaTransacao(t))
        ReabreLista();
    LblStatus->hide();
}

void TFrm_ConsCabCortesias::TFrameBase1TbListarClick()
{
    if (ListaVazia())
        return;
    // Prints straight from the database by store and number, the same call that the editor's
    // ImprimeEspelho signal leads to after a save.
    Espelho->Imprime(LojaConsCortesias(), NumeroAtual(), this);
}

// Stops before touching any data when the model has no registered writer, the list is empty or the
// user declines.
void TFrm_ConsCabCortesias::GeraNfe(ModeloNfeVenda modelo)
{
    const GeradorNfeVenda escritor = GeradorNfeOutraMovimentacaoDe(modelo);
    if (!escritor || ListaVazia())
        return;
    if (!AvisoUsuario(QStringLiteral("Gerar Nf-E ?"), QStringLiteral("SN"), QStringLiteral("P")))
        return;
    // The table is created on first use and kept for later notes; emptying it each time keeps the
    // products of an earlier note out of this one.
    if (!CDSProd->active())
        CDSProd->createDataSet();
    CDSProd->emptyTable();
    // The note is issued by the store in CDLOJA3, which may differ from the store that owns the
    // movement. Blank padding is trimmed first, so a field holding only spaces counts as empty and
    // falls back to the list's store.
    const QString emissora = Qr_CabCortesia->fieldByName(QStringLiteral("CDLOJA3")).asString().trimmed();
    QryEmpresa->close();
    QryEmpresa->setParam(QStringLiteral("cdloja"), emissora.isEmpty() ? LojaConsCortesias() : emissora);
    QryEmpresa->open();
    // The writer works on the list's own query, not on a copy, so it reads whichever row is
    // current and should not be left with the list moved.
    VendaParaNfe dados{*Qr_CabCortesia, *QryEmpresa, *CDSProd, this};
    escritor(dados);
}

void RegistraJanelasOutrasMovimentacoes()
{
    // The lambda runs each time the menu entry is chosen and builds a new list. It has no parent,
    // so its release depends on the deletion in closeEvent.
    RegistraEntradaMenu(QStringLiteral("OutrasMovimentacoes"), [](TFrm_principal& principal) {
        auto* lista = Frm_ConsCabCortesias = new TFrm_ConsCabCortesias;
        lista->setWindowTitle(QStringLiteral("Outras movimentações da empresa: ") + principal.ComboEmpresa->currentText());
        lista->TFrameBase1->setCor(CorMarca);
        ui::modal(lista);   // the list frees itself when it closes
    });
}
