/*
 * Shows the clients in a grid, filtered by situation and by the user's representative rule, and
 * leads to their editor, deletion, reports and help. The first showEvent loads the rows through
 * RgSituacaoClick; a title click rebuilds the SQL with joins to the city and district registers,
 * so that sorting follows names instead of codes. The grid paints through TCoresClientes, which
 * asks the list for names and colours, and the names come from two caches filled on first use.
 * Both loading paths work on Qr_Lista: they close it, change its SQL and then bind the
 * representative, in that order.
 */
#include "partners/UntClientes.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/Marca.h"
#include "core/MenuPrincipal.h"
#include "core/MontaTela.h"
#include "core/UnitUtil.h"
#include "db/DataSetModel.h"
#include "db/Field.h"
#include "db/Query.h"
#include "core/ClientesRepresentante.h"
#include "partners/TelaClientes.h"
#include "platform/Dialogs.h"
#include "registers/Cadastros.h"
#include "registers/FuncBase.h"

#include <algorithm>

#include <utility>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableView>

TFrm_clientes* Frm_clientes = nullptr;
std::function<void(const QString&)> TFrm_clientes::AbreFichaClientes;
std::function<void(const QString&)> TFrm_clientes::AbreListaClientes;

namespace {

// The grid shows every column of CLIENTES, in the order of the shared query's field list, each under a
// caption a clerk reads (the editor's words).
const std::pair<const char*, const char*> kColunasClientes[] = {
    {"CDCLIE", "Código"}, {"NOME", "Nome"}, {"FANTASIA", "Fantasia"}, {"ENDRES", "Endereço"}, {"CIDRES", "Cidade"},
    {"BAIRES", "Bairro"}, {"FONERES", "Telefone"}, {"CEPRES", "CEP"}, {"ESTRES", "UF"}, {"CONTRES", "Contato"},
    {"FAXRES", "Fax"}, {"CELRES", "Celular"}, {"IDENTIDADE", "Identidade"}, {"CPF", "CPF"}, {"CGC", "CNPJ"},
    {"INSCEST", "Inscr. estadual"}, {"ENDCOB", "End. cobrança"}, {"BAICOB", "Bairro cobrança"},
    {"CIDCOB", "Cidade cobrança"}, {"ESTCOB", "UF cobrança"}, {"CEPCOB", "CEP cobrança"},
    {"FONECOB", "Fone cobrança"}, {"CONTCOB", "Contato cobrança"}, {"FAXCOB", "Fax cobrança"},
    {"CELCOB", "Celular cobrança"}, {"ENDENTR", "End. entrega"}, {"BAIENTR", "Bairro entrega"},
    {"CIDENTR", "Cidade entrega"}, {"ESTENTR", "UF entrega"}, {"CEPENTR", "CEP entrega"},
    {"FONEENTR", "Fone entrega"}, {"FAXENTR", "Fax entrega"}, {"CELENTR", "Celular entrega"},
    {"CONTENTR", "Contato entrega"}, {"NASCIMENTO", "Nascimento"}, {"CADASTRO", "Cadastro"},
    {"ULTCMP", "Última compra"}, {"LIMCRED", "Limite de crédito"}, {"STATUS", "Situação"},
    {"CDRAT", "Ramo de atividade"}, {"ULTATUAL", "Última atualização"}, {"TIPO", "Tipo"}, {"CDCOM", "Representante"},
    {"CDMPG", "Meio de pagamento"}, {"HTTP", "Site"}, {"EMAIL", "E-mail"}, {"CDLOJA", "Empresa"},
    {"DTEMIS", "Emissão identidade"}, {"INSCMUN", "Inscr. municipal"}, {"CONTATO1", "Contato 1"},
    {"CONTATO2", "Contato 2"}, {"CONTATO3", "Contato 3"}, {"CONTATO4", "Contato 4"}, {"TELEF1", "Telefone 1"},
    {"TELEF2", "Telefone 2"}, {"TELEF3", "Telefone 3"}, {"TELEF4", "Telefone 4"}, {"REF1", "Referência 1"},
    {"REF2", "Referência 2"}, {"OBS", "Observação"}, {"CDPRECO", "Tabela de preço"}, {"DESCONTO", "Desconto"},
    {"CDAREA", "Área"}, {"CDCLIE2", "Cliente vinculado"}, {"SUFRAMA", "Suframa"}, {"LOGRADOURO", "Logradouro"},
    {"NUMERO", "Número"}, {"COMPLEMENTO", "Complemento"}, {"LOGRADOUROENTR", "Logradouro entrega"},
    {"NUMEROENTR", "Número entrega"}, {"COMPLEMENTOENTR", "Complemento entrega"},
    {"LOGRADOUROCOB", "Logradouro cobrança"}, {"NUMEROCOB", "Número cobrança"},
    {"COMPLEMENTOCOB", "Complemento cobrança"}, {"OBSCLI", "Observação do cliente"}, {"CLASCLI", "Classificação"},
    {"ICMS", "ICMS"}, {"CAMINHOFOTO", "Foto"}, {"FONE3", "Telefone 3º"}, {"CODSUFRAMA", "Código Suframa"},
    {"PROPRIET1", "Proprietário 1"}, {"PROPRIET2", "Proprietário 2"}, {"PROPRIET3", "Proprietário 3"},
    {"ANIVER1", "Aniversário 1"}, {"ANIVER2", "Aniversário 2"}, {"ANIVER3", "Aniversário 3"}, {"FONE1", "Fone 1"},
    {"FONE2", "Fone 2"}, {"VEICULO", "Veículo"}, {"PLACA", "Placa"}, {"RADIO", "Rádio"}, {"RADIO1", "Rádio 1"},
    {"RADIO2", "Rádio 2"}, {"RADIO3", "Rádio 3"}, {"CDCOM1", "Representante 2"}, {"CDCOM2", "Representante 3"},
    {"USUARIOCAD", "Incluído por"}, {"USUARIOALT", "Alterado por"}, {"EMAIL5", "E-mail 5"}, {"EMAIL6", "E-mail 6"},
    {"CIFFOB", "Frete CIF/FOB"}, {"REDESPACHO", "Redespacho"}, {"CDFRN", "Transportador"}, {"SEXO", "Sexo"},
    {"IEST", "Inscr. subst. tributária"}, {"REFLOCAL1", "Ref. local 1"}, {"REFLOCAL2", "Ref. local 2"},
    {"CGC1", "CNPJ 2"}, {"CGC2", "CNPJ 3"}, {"INSCEST1", "Inscr. estadual 2"}, {"INSCEST2", "Inscr. estadual 3"},
    {"REGPOL1", "Registro polícia 1"}, {"REGPOL2", "Registro polícia 2"}, {"DATAP1", "Validade polícia 1"},
    {"DATAP2", "Validade polícia 2"}, {"DATAM1", "Validade exército 1"}, {"DATAM2", "Validade exército 2"},
    {"REGMEX1", "Registro exército 1"}, {"REGMEX2", "Registro exército 2"}, {"CDFRN1", "Transportador 2"},
    {"CDFRN2", "Transportador 3"}, {"TIPOP1", "Tipo produto 1"}, {"TIPOP2", "Tipo produto 2"},
    {"TIPOP3", "Tipo produto 3"}, {"TIPOPP1", "Tipo pagamento 1"}, {"TIPOPP2", "Tipo pagamento 2"},
    {"TIPOPP3", "Tipo pagamento 3"}, {"CDCLIEANT", "Código anterior"}, {"DIAS", "Dias"}, {"FRETE", "Frete"},
    {"FP", "FP"}, {"FONE20", "Fone 20"}, {"FONE21", "Fone 21"}, {"INDIEDEST", "Indicador IE"},
    {"EMAIL7", "E-mail 7"}, {"EMAIL8", "E-mail 8"}, {"CAMPOE1", "Campo extra 1"}, {"CAMPOE2", "Campo extra 2"},
    {"CAMPOE3", "Campo extra 3"}, {"CAMPOE4", "Campo extra 4"}, {"CAMPOE5", "Campo extra 5"},
    {"INDPRES", "Presença"}, {"CONSUMIDOR", "Consumidor final"}, {"EMAIL4", "E-mail 4"}};

// The clients with the registers whose names the code columns show, each under the code column's
// name and "_N" (never a name of CLIENTES's own): what the list is ordered and searched through.
const char kClientesComNomes[] =
    "Clientes \n"
    " left join CIDADE CIDRES_N on CIDRES_N.CODCID = Clientes.CIDRES\n"
    " left join CIDADE CIDCOB_N on CIDCOB_N.CODCID = Clientes.CIDCOB\n"
    " left join CIDADE CIDENTR_N on CIDENTR_N.CODCID = Clientes.CIDENTR\n"
    " left join BAIRRO BAIRES_N on BAIRES_N.CODBAI = Clientes.BAIRES\n"
    " left join BAIRRO BAICOB_N on BAICOB_N.CODBAI = Clientes.BAICOB\n"
    " left join BAIRRO BAIENTR_N on BAIENTR_N.CODBAI = Clientes.BAIENTR\n";

// The situation filter of the list, by item of RgSituacao.
const char* const kSituacaoClientes[] = {"status='A'", "status='I'", ""};

// Row colours by record number, and the text red for an inactive client.
class TCoresClientes : public QStyledItemDelegate {
public:
    // Making the list the parent leaves the delegate's deletion to Qt, and lista_ stays valid for
    // as long as the grid paints.
    explicit TCoresClientes(TFrm_clientes* lista) : QStyledItemDelegate(lista), lista_(lista) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call fills the option from the model and has to come first, since it would
        // overwrite a text or colour set before it.
        QStyledItemDelegate::initStyleOption(option, index);
        // The name in every cell, the selected one too: the row the list lands on after a save is
        // the new client's.
        if (const QString nome = lista_->NomeNaColuna(index.column(), index.data().toString()); !nome.isNull())
            option->text = nome;
        // Selected and focused cells keep the style's own highlight, so they leave before the row
        // colours are applied.
        if (option->state & (QStyle::State_Selected | QStyle::State_HasFocus))
            return;
        const QColor fundo = lista_->Dbg_GridDrawColumnCell(index.row());
        if (fundo.isValid())
            option->backgroundBrush = fundo;
        const QColor texto = lista_->CorTextoLinha(index.row());
        if (texto.isValid())
            option->palette.setColor(QPalette::Text, texto);
    }

private:
    TFrm_clientes* lista_;
};

} // namespace

TFrm_clientes::TFrm_clientes(QWidget* parent) : TListaCadastro(*DmQuiroval->Qr_Clientes, parent)
{
    setObjectName(QStringLiteral("Frm_clientes"));
    Tabela = QStringLiteral("CLIENTES");
    CampoChave = QStringLiteral("CDCLIE");
    CampoDescricao = QStringLiteral("NOME");
    TituloBarra = QStringLiteral("Clientes da empresa ");
    // CorTextoLinha uses a position in kColunasClientes as a grid column number, so Colunas has to
    // be filled in that same order.
    for (const auto& [campo, titulo] : kColunasClientes)
        Colunas.append({QString::fromLatin1(campo), QString::fromUtf8(titulo)});
    // Sales orders, sales and receivables are the documents that keep a client, whatever their state.
    VerificacoesUso = {
        {QStringLiteral("CabPedVendas"), QStringLiteral("CdClie=:CdClie"),
         QStringLiteral("Existem pedidos de venda com este cliente. A exclusão não será realizada.")},
        {QStringLiteral("CabVendas"), QStringLiteral("CdClie=:CdClie"),
         QStringLiteral("Existem vendas com este cliente. A exclusão não será realizada.")},
        {QStringLiteral("ContasAReceber"), QStringLiteral("CdClie=:CdClie"),
         QStringLiteral("Existem contas a receber com este cliente. A exclusão não será realizada.")},
    };

    TFrameBase1->TbIncluir->setToolTip(QStringLiteral("Incluir um registro no cadastro de clientes"));
    TFrameBase1->TbAlterar->setToolTip(QStringLiteral("Alterar um registro do cadastro de clientes"));
    TFrameBase1->TbExcluir->setToolTip(QStringLiteral("Excluir um registro do cadastro de clientes"));
    TFrameBase1->Tblistar->setToolTip(QStringLiteral("Visualizar os registros do cliente na ordem em que o usuário solicitar."));
    TFrameBase1->TbFechar->setToolTip(QStringLiteral("Sair do cadastro de clientes"));
    Dbg_Grid->setToolTip(QStringLiteral("Clique no Titulo do campo para colocar na ordem desejada."));
    Dbg_Grid->setItemDelegate(new TCoresClientes(this));
    // The cells of the city and district codes show names: each time the rows come, after the
    // model widened them for the codes, they are widened for the names.
    connect(Modelo, &QAbstractItemModel::modelReset, this, [this] { LargurasDosNomes(); }, Qt::QueuedConnection);
    // A queued call waits for the event loop, so it runs after the slots that answer the signal
    // directly. Run at once, it could measure columns that are then resized again.
    connect(Modelo, &QAbstractItemModel::rowsInserted, this, [this] { LargurasDosNomes(); }, Qt::QueuedConnection);

    RgSituacao = new TRadioGroup(QStringLiteral("Selecionar os clientes"),
                                  {QStringLiteral("Ativos"), QStringLiteral("Inativos"), QStringLiteral("Todos")}, this);
    RgSituacao->setObjectName(QStringLiteral("RgSituacao"));
    RgSituacao->EmLinha();
    RgSituacao->setItemIndex(0);
    for (QRadioButton* b : RgSituacao->findChildren<QRadioButton*>())
        connect(b, &QRadioButton::clicked, this, [this] { RgSituacaoClick(); });

    Panel1 = new QPushButton(QStringLiteral("          Txt"), this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoDefault(false);
    connect(Panel1, &QPushButton::clicked, this, &TFrm_clientes::Panel1Click);
    // The navigator gets a function instead of the query itself, so each call returns whatever
    // Qr_Lista points to at that moment.
    DBNavigator1 = CriaNavegador(this, "DBNavigator1", {}, [this] { return Qr_Lista; });

    // The printing and the column search are the client list's own.
    disconnect(TFrameBase1->Tblistar, nullptr, this, nullptr);
    // The disconnect above drops every connection from this button to the form, so it has to stand
    // before this connect; in the other order the button would do nothing.
    connect(TFrameBase1->Tblistar, &TBotaoPainel::clicked, this, &TFrm_clientes::TFrameBase1TbListarClickClientes);
    disconnect(Dbg_Grid->horizontalHeader(), &QHeaderView::sectionClicked, this, nullptr);
    connect(Dbg_Grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFrm_clientes::Db_gridTitleClick);
    AtualizaImpressao();
    resize(922, 650);
}

TFrm_clientes::~TFrm_clientes()
{
    if (Frm_clientes == this)
        Frm_clientes = nullptr;
}

void TFrm_clientes::AtualizaImpressao()
{
    // An empty std::function converts to false and disables its button. showEvent calls this
    // again, so a report registered after the list was built becomes available the next time the
    // list is shown.
    TFrameBase1->Tblistar->setEnabled(static_cast<bool>(AbreFichaClientes));
    Panel1->setEnabled(static_cast<bool>(AbreListaClientes));
}

void TFrm_clientes::showEvent(QShowEvent* event)
{
    TListaCadastro::showEvent(event);
    // The status choice (as tall as its title and its row of options ask, on every face) and the text
    // export sit below the grid: the list keeps its own height for them.
    const int alturaSituacao = std::max(36, RgSituacao->minimumSizeHint().height());
    // The window only grows here; one that is already taller keeps its height. With GridTop 100,
    // GridAltura 400 and a situation box of 36, at least 544 pixels are needed: the box starts at
    // 504 and ends at 540, which leaves 4 below it.
    resize(width(), std::max(height(), GridTop + GridAltura + alturaSituacao + 8));
    RgSituacao->setGeometry(1, GridTop + GridAltura + 4, 330, alturaSituacao);
    Panel1->setGeometry(340, GridTop + GridAltura + 8, 100, 28);
    DBNavigator1->setGeometry(450, GridTop + GridAltura + 8, 120, 28);
    AtualizaImpressao();
    // Only the first show loads the rows; later ones keep the filter and order the user left. The
    // flag is set before the load, so a load that fails is not repeated by the next show.
    if (!carregada_) {
        carregada_ = true;
        RgSituacao->setItemIndex(0);
        RgSituacaoClick();
    }
}

void TFrm_clientes::RgSituacaoClick()
{
    // Keeps the index inside kSituacaoClientes: with no option chosen, an index of -1 becomes 0
    // and the active clients are listed.
    const int i = qBound(0, RgSituacao->ItemIndex(), 2);
    protegido([&] {
        Query& q = *Qr_Lista;
        const RestricaoClientes r = RestricaoClientes::DoUsuario();
        if (!r.usuarioEncontrado) {
            q.close();
            q.open();
            return;
        }
        const QString situacao = QString::fromLatin1(kSituacaoClientes[i]);
        QString sql = QStringLiteral("Select * from clientes");
        // Junta combines the situation with the representative rule, and an empty result means no
        // where clause at all. For an unrestricted user, the first option gives a text like
        // "Select * from clientes where status='A' order by cdclie", and the third, whose
        // situation is empty, goes straight from the table to the order.
        const QString condicao = r.Junta(situacao);
        if (!condicao.isEmpty())
            sql += QStringLiteral(" where ") + condicao;
        // A representative's clients come in the database's order until a title is clicked.
        if (!r.Ativa())
            sql += QStringLiteral(" order by cdclie");
        q.close();
        q.setSql(sql);
        // The parameter belongs to the SQL text, so it is bound after setSql and before open.
        r.Vincula(q);
        q.open();
        q.first();
    });
}

// Sorts the list by the clicked column. The condition is built anew from the current situation and
// user, and is then kept in two forms: inside SqlOrdenada, which ends in "order by" and waits for
// a column, and alone in condicaoPesquisa_, which CondicaoDaPesquisa hands to the search. The base
// handler is called last because it relies on this state being ready. A column number outside
// Colunas is ignored.
void TFrm_clientes::Db_gridTitleClick(int coluna)
{
    if (coluna < 0 || coluna >= Colunas.size())
        return;
    const int i = qBound(0, RgSituacao->ItemIndex(), 2);
    RestricaoClientes r;
    protegido([&] { r = RestricaoClientes::DoUsuario(); });
    const QString condicao = r.Junta(QString::fromLatin1(kSituacaoClientes[i]));
    const QString filtro = condicao.isEmpty() ? QString() : QStringLiteral(" Where ") + condicao + QLatin1Char(' ');
    // Selecting Clientes.* keeps the joined registers' columns out of the result, so the grid's
    // columns stay the same as before the sort. For a click on CIDRES among active clients, the
    // finished text filters on status='A' and ends in "order by CIDRES_N.CIDADE".
    SqlOrdenada = QStringLiteral("Select \n Clientes.* \nfrom \n") + QString::fromLatin1(kClientesComNomes) + filtro +
                  QStringLiteral(" order by ");
    condicaoPesquisa_ = condicao.isEmpty() ? QString() : QStringLiteral(" where ") + condicao + QLatin1Char(' ');
    // The representative is a parameter of the text, kept by the sorted text and by the search's.
    protegido([&] {
        // The query is left closed, with its new text and parameter in place, for
        // Dbg_GridTitleClick below to take over.
        Qr_Lista->close();
        Qr_Lista->setSql(SqlOrdenada + ColunaPesquisa(coluna));
        r.Vincula(*Qr_Lista);
    });
    Dbg_GridTitleClick(coluna);
}

// Turns a grid column into the SQL name to order and search by. The alias is the code column's
// name plus "_N", so CIDCOB gives CIDCOB_N.CIDADE and BAIENTR gives BAIENTR_N.BAIRRO. These
// aliases exist only in kClientesComNomes; a text that uses this result must select from those
// joins, and a new code column needs an entry in both places.
QString TFrm_clientes::ColunaPesquisa(int coluna) const
{
    const QString campo = TListaCadastro::ColunaPesquisa(coluna).toUpper();
    for (const char* codigo : {"CIDRES", "CIDCOB", "CIDENTR"})
        if (campo == QLatin1String(codigo))
            return campo + QStringLiteral("_N.CIDADE");
    for (const char* codigo : {"BAIRES", "BAICOB", "BAIENTR"})
        if (campo == QLatin1String(codigo))
            return campo + QStringLiteral("_N.BAIRRO");
    // The registers joined hold no column of a client's name (CODCID, CIDADE, CODNFE, ESTADO,
    // CODBAI, BAIRRO): the clients' own columns stay as they are named.
    return TListaCadastro::ColunaPesquisa(coluna);
}

void TFrm_clientes::PreparaPesquisa(const QString& campo)
{
    TListaCadastro::PreparaPesquisa(campo);
    // Set after the base call so that the joined tables are what remains in TabelaPesquisa.
    // Without them the search would name aliases, such as CIDRES_N, that its SQL does not define.
    if (Frm_principal)
        Frm_principal->TabelaPesquisa = QString::fromLatin1(kClientesComNomes);
}

// Finds the name for a code in the city or district cache, reading both registers when needed. A
// null result tells the callers that the column has no names or the code is blank, and the cell
// then keeps its own text. It is called for each painted cell, so the usual path has to stay free
// of queries; the caches are mutable because painting goes through const methods.
QString TFrm_clientes::NomeNaColuna(int coluna, const QString& codigo) const
{
    const int campo = Modelo->fieldIndexOf(coluna);
    if (campo < 0 || !Modelo->dataSet() || codigo.trimmed().isEmpty())
        return QString();
    const QString nome = Modelo->dataSet()->field(campo).name().toUpper();
    const bool cidade = nome == QLatin1String("CIDRES") || nome == QLatin1String("CIDCOB") || nome == QLatin1String("CIDENTR");
    const bool bairro = nome == QLatin1String("BAIRES") || nome == QLatin1String("BAICOB") || nome == QLatin1String("BAIENTR");
    if (!cidade && !bairro)
        return QString();
    QHash<QString, QString>& nomes = cidade ? cidades_ : bairros_;
    // A city or district registered since the names were read (from the client's own lookup) is
    // read with them again, once for each code that none has.
    if (nomesLidos_ && !nomes.contains(codigo.trimmed()) && !semNome_.contains(nome + codigo.trimmed())) {
        // Remembering column and code together limits a missing code to one new read per column.
        // Code 57 missing under CIDRES stores "CIDRES57" and reads the registers again; if it is
        // still missing, the next paint finds that entry and shows 57 without a query. Under
        // CIDCOB the same code may cause one more read.
        semNome_.insert(nome + codigo.trimmed());
        nomesLidos_ = false;
    }
    if (!nomesLidos_ && DmQuiroval) {
        // Marked as read before the queries run, so a failing read is not started again by every
        // cell that is painted.
        nomesLidos_ = true;
        cidades_.clear();
        bairros_.clear();
        protegido([&] {
            for (const auto& [sql, destino] : {std::pair{"select CODCID, CIDADE from CIDADE", &cidades_},
                                               std::pair{"select CODBAI, BAIRRO from BAIRRO", &bairros_}}) {
                Query q(DmQuiroval->DbQuiroval);
                q.setSql(QString::fromLatin1(sql));
                // Codes and names are trimmed on the way in because the lookup uses a trimmed
                // code; padding on one side alone would make a code look unregistered. If a code
                // appears twice, the later row's name stays.
                for (q.open(); !q.eof(); q.next())
                    destino->insert(q.field(0).asString().trimmed(), q.field(1).asString().trimmed());
            }
        });
    }
    // A code of no register row still shows, as it is kept.
    return nomes.value(codigo.trimmed(), codigo);
}

void TFrm_clientes::LargurasDosNomes()
{
    // A queued call can arrive when the grid is showing another model, whose columns must not be
    // measured against this one.
    if (!Modelo || Dbg_Grid->model() != Modelo)
        return;
    const QFontMetrics fonte(Dbg_Grid->font());
    // Room for the cell's margins on both sides plus 4 spare pixels: a style margin of 2 gives 2 *
    // (2 + 1) + 4 = 10.
    const int margem = 2 * (Dbg_Grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Dbg_Grid) + 1) + 4;
    // At most 200 rows are measured, to bound the work on a long list. A longer name further down
    // does not widen its column.
    const int linhas = std::min(Modelo->rowCount(), 200);
    for (int c = 0; c < Modelo->columnCount(); ++c) {
        if (Dbg_Grid->isColumnHidden(c))
            continue;
        int largura = 0;
        for (int r = 0; r < linhas; ++r) {
            const QString nome = NomeNaColuna(c, Modelo->index(r, c).data().toString());
            if (nome.isNull())
                continue;
            largura = std::max(largura, fonte.horizontalAdvance(nome) + margem);
        }
        // Columns are widened and never narrowed, so a larger width set by the model or the user
        // stays. A column without names still has largura 0 and is left alone.
        if (Dbg_Grid->columnWidth(c) < largura)
            Dbg_Grid->setColumnWidth(c, largura);
    }
}

QColor TFrm_clientes::CorTextoLinha(int linha) const
{
    // Worked out once, on the first call, as the position of STATUS in kColunasClientes, which is
    // 38 counting from 0. This holds as long as the grid's columns follow that table. Were STATUS
    // removed from it, -1 would give an invalid index, an empty value and no colour.
    static const int status = [] {
        for (int i = 0; i < static_cast<int>(std::size(kColunasClientes)); ++i)
            if (qstrcmp(kColunasClientes[i].first, "STATUS") == 0)
                return i;
        return -1;
    }();
    // The comparison is exact: a lower-case or padded status matches neither letter and returns an
    // invalid colour, which the delegate skips.
    const QString valor = Modelo->index(linha, status).data().toString();
    if (valor == QLatin1String("I"))
        return Qt::red;
    if (valor == QLatin1String("A"))
        return Qt::black;
    return {};
}

// Creates an editor without a parent and makes it the current Frm_DetalhesClientes. The caller has
// to fill it and pass it to ui::modal, or delete it if it is never shown.
TFrm_DetalhesClientes* TFrm_clientes::NovoEditor(const QString& caption)
{
    Frm_DetalhesClientes = new TFrm_DetalhesClientes;
    Frm_DetalhesClientes->setWindowTitle(caption);
    return Frm_DetalhesClientes;
}

void TFrm_clientes::TFrameBase1TbIncluirClick()
{
    TFrm_DetalhesClientes* e = NovoEditor(QStringLiteral("Inclusão de Clientes"));
    e->PreparaInclusao();
    ui::modal(e);
}

void TFrm_clientes::TFrameBase1TbAlterarClick()
{
    if (ListaVazia())
        return;
    TFrm_DetalhesClientes* e = NovoEditor(QStringLiteral("Alteração do cliente ")
                                          + Qr_Lista->fieldByName(QStringLiteral("NOME")).asString());
    // Tells a filled editor from one whose filling threw, so that the error is handled first and
    // the editor is dealt with after the catch.
    bool preenchido = false;
    try {
        e->PreencheDaLista(*Qr_Lista);
        preenchido = true;
    }
    catch (const std::exception& erro) {
        TrataErro(erro);
    }
    if (!preenchido) {
        // This editor never reaches ui::modal and has no parent to delete it, so it is deleted
        // here; opening it would show a partly filled client.
        delete e;
        return;
    }
    ui::modal(e);
}

// Takes the code and name from the current row, so it has to be called while the client being
// deleted is still that row.
RegistroAuditoria TFrm_clientes::AuditoriaExclusao()
{
    return AuditoriaExclusaoCliente(Qr_Lista->fieldByName(QStringLiteral("CDCLIE")).asString(),
                                    Qr_Lista->fieldByName(QStringLiteral("NOME")).asString());
}

QString TFrm_clientes::PerguntaExclusao()
{
    return QStringLiteral("Deseja Excluir o cliente ") + Qr_Lista->fieldByName(QStringLiteral("NOME")).asString().trimmed()
           + QStringLiteral(" ?");
}

void TFrm_clientes::TFrameBase1TbListarClickClientes()
{
    // The disabled button is not enough of a guard, because the Shift key calls this method
    // directly. Calling an empty std::function would throw std::bad_function_call.
    if (ListaVazia() || !AbreFichaClientes)
        return;
    AbreFichaClientes(QStringLiteral("Relatório de clientes  "));
}

void TFrm_clientes::Panel1Click()
{
    if (ListaVazia() || !AbreListaClientes)
        return;
    AbreListaClientes(QStringLiteral("Relatório de clientes "));
}

void TFrm_clientes::Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores)
{
    switch (tecla) {
    // Shift alone opens the client report, as the list button does. Keys not handled here go on to
    // the base list.
    case Qt::Key_Shift: TFrameBase1TbListarClickClientes(); return;
    case Qt::Key_F2:
        if (Frm_principal)
            Frm_principal->AjudaGenericaConsulta(
                windowTitle(),
                QStringLiteral("Esta tela é para o cadastro de clientes. \r"
                               "É importante todos estarem cadastrados. Quando for feita um orçamento, um pedido de venda, "
                               "uma venda ou um contas a receber o TOLVAR vai requisitar um cliente que estiver cadastrado.\r"
                               "Além disso existem diversos relatórios onde o cliente é um dos filtros."));
        return;
    default: TListaCadastro::Dbg_GridKeyDown(tecla, modificadores);
    }
}

bool TFrm_clientes::eventFilter(QObject* watched, QEvent* event)
{
    // F2 is taken before the grid sees it, since item views use that key to start editing a cell.
    // Returning true ends the event, so the help opens once and the grid does not react.
    if (watched == Dbg_Grid && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        Dbg_GridKeyDown(Qt::Key_F2, static_cast<QKeyEvent*>(event)->modifiers());
        return true;
    }
    return TListaCadastro::eventFilter(watched, event);
}

void RegistraJanelasClientes()
{
    // Only the entry is registered here; the lambda runs, and the list opens, when the entry is
    // used.
    RegistraEntradaMenu(QStringLiteral("Clientes"),
                        [](TFrm_principal&) { AbreLista(Frm_clientes, QStringLiteral("Cadastro de clientes")); });
}
