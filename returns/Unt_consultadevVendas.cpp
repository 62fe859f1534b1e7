/*
 * Lists the store's sales returns with the items of the selected one in a second grid. The
 * inherited list runs on the SQL texts, columns and search overrides supplied here, over a query
 * owned by the data module. edt_pedidoChange joins the two grids: it runs when the row moves, the
 * list is reloaded, a navigator button is clicked or an editor closes. Inserting and altering go
 * through a modal editor, while deletion runs here in the shared transaction and then reopens the
 * list. The registration function at the end connects the window to the menu and lends its
 * printing to the client's returns window.
 */
#include "returns/Unt_consultadevVendas.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/ItensDoDocumento.h"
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
#include "db/Query.h"
#include "fiscal/nfe/NotaDevolucaoVendaNfe.h"
#include "partners/Unt_ConsultaDevVendasClientes.h"
#include "platform/Dialogs.h"
#include "returns/DevolucaoVenda.h"
#include "returns/ImpressaoDevolucaoVenda.h"
#include "returns/Unt_CabDevVendas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

TFrm_ConsultaDevVendas* Frm_ConsultaDevVendas = nullptr;

namespace {

// The left join keeps a return in the list even when its client has no row in CLIENTES; the name
// then comes back null.
const QString kTabelaConsDevVendas =
    QStringLiteral("CABDEVVENDAS left join CLIENTES on CLIENTES.CDCLIE = CABDEVVENDAS.CDCLIE");
const QString kCondicaoConsDevVendas = QStringLiteral("where CABDEVVENDAS.CDLOJA = :LOJA");

// Gives an empty code while there is no main window.
QString LojaConsDevVendas()
{
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
}

} // namespace

// The data module is dereferenced before the body runs, so DmQuiroval and its query must exist
// before this window is built.
TFrm_ConsultaDevVendas::TFrm_ConsultaDevVendas(QWidget* parent) : TListaCadastro(*DmQuiroval->Qr_CabDevVendas, parent)
{
    setObjectName(QStringLiteral("Frm_ConsultaDevVendas"));
    Qr_CabDevVendas = Qr_Lista;
    Tabela = kTabelaConsDevVendas;
    CampoChave = QStringLiteral("NBOLETO");
    CampoDescricao = QStringLiteral("NBOLETO");
    TituloBarra = QStringLiteral("Devolução de vendas ");
    // One select feeds both texts, so sorting by a column cannot change which rows are listed.
    // SqlOrdenada stops after "order by" for the column to be appended.
    const QString select = QStringLiteral("select CABDEVVENDAS.*, CLIENTES.NOME, CLIENTES.FANTASIA from ")
                         + kTabelaConsDevVendas + QLatin1Char(' ') + kCondicaoConsDevVendas;
    SqlLista = select + QStringLiteral(" order by CABDEVVENDAS.NBOLETO");
    SqlOrdenada = select + QStringLiteral(" order by ");
    // ParametrosDaPesquisa returns this same map, so a search is bound to the same store as the
    // list.
    ParametrosLista = {{QStringLiteral("LOJA"), LojaConsDevVendas()}};
    auto col = [](const char* campo, const char* titulo, int largura = 0) {
        return ColunaLista{QString::fromLatin1(campo), QString::fromUtf8(titulo), largura};
    };
    Colunas = {col("DTDEVOL", "Data", 107), col("NBOLETO", "Devolução nº", 119), col("NF", "Espelho", 75),
               col("NFE", "Nf-e", 71), col("NF1", "NFe Entrada", 113), col("NOME", "Nome / Razão Social", 179),
               col("TOTBOLETO", "Total da devolução"), col("OBS", "Observação"), col("USUARIOCAD", "Cadastro por", 121),
               col("DATACAD", "Em ")};
    Qr_CabDevVendas->setDisplayFormat(QStringLiteral("TOTBOLETO"), QStringLiteral(",0.00"));
    GridTop = 58;
    GridAltura = 300;

    DBNavigator1 = CriaNavegador(this, "DBNavigator1", QRect(8, 362, 160, 24), [this] { return Qr_CabDevVendas; });
    // The buttons are looked up among the navigator's children, so this has to follow its
    // creation.
    for (QToolButton* b : DBNavigator1->findChildren<QToolButton*>())
        connect(b, &QToolButton::clicked, this, [this] { edt_pedidoChange(); });
    Image1 = new QPushButton(QStringLiteral("Duplicata"), this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(180, 360, 120, 28);
    Image1->setFocusPolicy(Qt::NoFocus);
    Image1->setToolTip(QStringLiteral("Gera o arquivo texto da NF-e da devolução, que referencia a NF-e de cada venda "
                                      "devolvida"));
    connect(Image1, &QPushButton::clicked, this, [this] { protegido([&] { Image1Click(); }); });
    // The lambda reads the store and number when it is called, so the key commands follow the row
    // current at that moment and not the one at construction.
    ComandosChave = InstalaComandosChaveNfe(*this, QPoint(310, 360), [this] {
        return DocumentoEmitido{NotaEmitida::DevolucaoVenda, LojaConsDevVendas(), NumeroAtual()};
    });

    qry_Mercad = new Query(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval, this);
    qry_Mercad->setObjectName(QStringLiteral("qry_Mercad"));
    // The items are reached through their header, which supplies the store and number filters. The
    // left join on MERCAD keeps an item whose product is not registered, with a null description.
    qry_Mercad->setSql(QStringLiteral("select DEVMERCVENDAS.*, MERCAD.DESCRMERC from DEVMERCVENDAS join CABDEVVENDAS on ")
                       + JuncaoItensDoDocumento(DocumentoComItens::DevolucaoVenda, QStringLiteral("DEVMERCVENDAS"),
                                                QStringLiteral("CABDEVVENDAS"))
                       + QStringLiteral(" left join MERCAD on MERCAD.CDMRC = DEVMERCVENDAS.CDMRC "
                                        "where CABDEVVENDAS.CDLOJA = :CDLOJA and CABDEVVENDAS.NBOLETO = :NBOLETO "
                                        "order by DEVMERCVENDAS.ITEM"));
    // Total is set up on the query from PRUNIT and QUANTIDADE; the display format and the item
    // columns below refer to it by that name.
    ColunaValorDaLinha(*qry_Mercad, "Total", "PRUNIT", nullptr, "QUANTIDADE");
    for (const char* f : {"PRUNIT", "Total"})
        qry_Mercad->setDisplayFormat(QLatin1String(f), QStringLiteral(",0.00"));
    dbg1 = new QTableView(this);
    dbg1->setObjectName(QStringLiteral("dbg1"));
    dbg1->setGeometry(1, 392, 912, 180);
    dbg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbg1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ModeloItens = new DataSetModel(qry_Mercad, this);
    ModeloItens->setColumns({QStringLiteral("NBOLETO"), QStringLiteral("CDMRC"), QStringLiteral("DESCRMERC"),
                             QStringLiteral("QUANTIDADE"), QStringLiteral("PRUNIT"), QStringLiteral("Total")},
                            {QStringLiteral("Devolução nº"), QStringLiteral("Código"), QStringLiteral("Descrição"),
                             QStringLiteral("Qtde"), QStringLiteral("Valor unitário"), QStringLiteral("Total R$")});
    ModeloItens->bindView(dbg1);
    dbg1->setColumnWidth(3, 54);
    dbg1->setColumnWidth(4, 130);

    Impressao = std::make_unique<TImpressaoDevolucaoVenda>(DmQuiroval->DbQuiroval);
    // Connected last, because edt_pedidoChange uses the item query built above. The list query
    // belongs to the data module and can outlive this window; having this window as context ends
    // the connections when it is destroyed.
    connect(Qr_CabDevVendas, &DataSet::currentChanged, this, [this] { edt_pedidoChange(); });
    connect(Qr_CabDevVendas, &DataSet::dataReset, this, [this] { edt_pedidoChange(); });
    resize(922, 580);
}

TFrm_ConsultaDevVendas::~TFrm_ConsultaDevVendas()
{
    // A window kept under another global, such as the several-note list derived from this one,
    // leaves this pointer untouched.
    if (Frm_ConsultaDevVendas == this)
        Frm_ConsultaDevVendas = nullptr;
}

void TFrm_ConsultaDevVendas::showEvent(QShowEvent* event)
{
    // The flag is raised before the base class runs, so colours, hints and the first item load
    // happen once and not at each later show.
    const bool primeira = !iniciada_;
    iniciada_ = true;
    TListaCadastro::showEvent(event);
    if (primeira) {
        if (Frm_principal) {
            Frm_principal->CoresDoGrid(dbg1);
            if (Frm_principal->MostraHint != QLatin1String("N")) {
                CriaJanelaDicas(this);
                AdicionaDica(Dbg_Grid, 1, QStringLiteral("Clique no título do campo para \rcolocar na ordem desejada"),
                             QStringLiteral("Informação"));
            }
        }
        edt_pedidoChange();
    }
}

void TFrm_ConsultaDevVendas::closeEvent(QCloseEvent* event)
{
    TListaCadastro::closeEvent(event);
    // Deletion is deferred to the event loop, so code still running on this window can finish.
    // Whoever opened it must not use or delete the pointer after the window closes.
    deleteLater();
}

QColor TFrm_ConsultaDevVendas::CorTextoLinha(int) const
{
    return QColor(0, 0, 128);
}

// Returns 0 when the query is closed, is past its end or has no current record, so callers can
// take 0 as "no return selected".
int TFrm_ConsultaDevVendas::NumeroAtual() const
{
    if (!Qr_CabDevVendas->active() || Qr_CabDevVendas->eof() || Qr_CabDevVendas->recNo() < 0)
        return 0;
    return Qr_CabDevVendas->fieldByName(QStringLiteral("NBOLETO")).asInteger();
}

void TFrm_ConsultaDevVendas::edt_pedidoChange()
{
    protegido([&] {
        // Closing comes before the number is tested: when the list becomes empty, the items of the
        // previous return must not remain on screen.
        qry_Mercad->close();
        const int numero = NumeroAtual();
        if (numero <= 0)
            return;
        qry_Mercad->setParam(QStringLiteral("CDLOJA"), LojaConsDevVendas());
        qry_Mercad->setParam(QStringLiteral("NBOLETO"), numero);
        qry_Mercad->open();
    });
}

// The select joins two tables, so a bare name present in both, such as CDCLIE, would be ambiguous.
// With this window's columns, index 5 gives "CLIENTES.NOME" and index 1 gives
// "CABDEVVENDAS.NBOLETO".
QString TFrm_ConsultaDevVendas::ColunaPesquisa(int coluna) const
{
    const QString campo = Colunas.value(coluna).campo;
    if (campo == QLatin1String("NOME"))
        return QStringLiteral("CLIENTES.") + campo;
    return QStringLiteral("CABDEVVENDAS.") + campo;
}

QString TFrm_ConsultaDevVendas::CondicaoDaPesquisa() const
{
    return kCondicaoConsDevVendas;
}

QVariantMap TFrm_ConsultaDevVendas::ParametrosDaPesquisa() const
{
    return ParametrosLista;
}

void TFrm_ConsultaDevVendas::TFrameBase1TbIncluirClick()
{
    auto* f = Frm_CabDevVendas = new TFrm_CabDevVendas(this);
    QPointer<TFrm_CabDevVendas> guarda(f);
    // The document is prepared before the modal loop, which returns only when the editor is done.
    // The guard covers an editor destroyed during that loop, and the items are read again
    // afterwards because the current row may have changed.
    f->IncluiDocumento(Qr_CabDevVendas);
    ui::modal(f);
    delete guarda.data();
    edt_pedidoChange();
}

void TFrm_ConsultaDevVendas::TFrameBase1TbAlterarClick()
{
    if (ListaVazia())
        return;
    auto* f = Frm_CabDevVendas = new TFrm_CabDevVendas(this);
    QPointer<TFrm_CabDevVendas> guarda(f);
    // The editor loads from the current row of the list query, which is why an empty list has to
    // return first.
    f->AbreDocumento(*Qr_CabDevVendas);
    ui::modal(f);
    delete guarda.data();
    edt_pedidoChange();
}

void TFrm_ConsultaDevVendas::TFrameBase1TbExcluirClick()
{
    if (ListaVazia())
        return;
    // The number is taken before the question, so the return named to the user is the one deleted,
    // whatever happens to the current row in between.
    const int numero = NumeroAtual();
    if (AvisoUsuario(QStringLiteral("Deseja excluir a devolução nº ") + QString::number(numero) + QStringLiteral(" ?"),
                     QStringLiteral("SN"), QStringLiteral("P"))) {
        // Lets the closed question box be repainted before the work starts, while holding back
        // clicks and keys that could start another action on the same row.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        Transaction& t = DmQuiroval->IBTransactionQuiroval;
        try {
            ExcluiDevolucaoVenda(t, LojaConsDevVendas(), numero);
        } catch (const std::exception& erro) {
            // A failure halfway undoes the whole deletion and leaves the list as it was. A commit
            // that fails also returns before the reload.
            DesfazTransacao(t, erro);
            return;
        }
        if (!GravaTransacao(t))
            return;
    }
    // Reached after a successful commit and also when the user answers no, so the list is reread
    // in both cases.
    protegido([&] { ReabreLista(); });
}

void TFrm_ConsultaDevVendas::TFrameBase1TbListarClick()
{
    if (ListaVazia())
        return;
    Impressao->Imprime(LojaConsDevVendas(), NumeroAtual(),
                       Frm_principal ? Frm_principal->ComboEmpresa->currentText() : QString(), this);
}

void TFrm_ConsultaDevVendas::Image1Click()
{
    if (ListaVazia())
        return;
    if (AvisoUsuario(QStringLiteral("Gerar Nf-E ?"), QStringLiteral("SN"), QStringLiteral("P")))
        GeraNfeTxt();
}

void TFrm_ConsultaDevVendas::GeraNfeTxt()
{
    nfe::GeraNfeDevolucaoVenda(*Qr_CabDevVendas, LojaConsDevVendas());
}

void RegistraJanelasDevolucaoVendas()
{
    // The client's returns window prints a return as this list does.
    ImprimeDevolucaoCliente() = [](const QString& loja, int numero, const QString& empresa, QWidget* parent) {
        // A printer is created for each call, so the client's window can print without this list
        // being open.
        TImpressaoDevolucaoVenda impressao(DmQuiroval->DbQuiroval);
        impressao.Imprime(loja, numero, empresa, parent);
    };
    RegistraEntradaMenu(QStringLiteral("DevolucaoVendasUmaNota"), [](TFrm_principal& principal) {
        // The list is created without a parent and is freed by its own closeEvent, so nothing is
        // deleted after the modal loop.
        auto* lista = Frm_ConsultaDevVendas = new TFrm_ConsultaDevVendas;
        lista->setWindowTitle(QStringLiteral("Devolução de vendas de uma nota da empresa: ") + principal.CodigoEmpresa());
        lista->TFrameBase1->setCor(CorMarca);
        ui::modal(lista);   // the list frees itself when it closes
    });
}
