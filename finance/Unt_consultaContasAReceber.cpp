/*
 * Lists one store's receivable titles in the chosen situation, and searches, settles, reverses,
 * edits, deletes and prints them. The searches build a condition with its parameters and hand both
 * to AbreConsulta, which adds the client restriction of the representative and opens the shared
 * list query. Inserting and changing open the detail form on that same query, while settling or
 * reversing several marked titles goes through the base class with the receivable rule passed in.
 * Printing builds the report layout once and reads the selected title again from the database each
 * time the page header prints.
 */
#include "finance/Unt_consultaContasAReceber.h"

#include "core/ClientesRepresentante.h"
#include "core/Unt_FrameBase.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/UnitUtil.h"
#include "core/UsuarioFez.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Decimal.h"
#include "db/Field.h"
#include "db/Query.h"
#include "finance/CamposFinanceiros.h"
#include "finance/Unt_DetalhesContasAReceber.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "platform/Report.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

TFrm_ConsultaContasAReceber* Frm_ConsultaContasAReceber = nullptr;

namespace {

// CLIENTES is an inner join, so a title whose client does not exist is not listed. The other three
// are left joins, so a title without a chart-of-accounts entry, a payment means or an account
// still shows, with those descriptions null.
const QString kTabelasReceber = QStringLiteral(
    "CONTASARECEBER join CLIENTES on CLIENTES.CDCLIE = CONTASARECEBER.CDCLIE"
    " left join PLANODECONTAS on PLANODECONTAS.CDPLAN = CONTASARECEBER.CDPLAN"
    " left join MEIOPGTO on MEIOPGTO.CDMPG = CONTASARECEBER.CDMPG"
    " left join CONTA on CONTA.CODCONTA = CONTASARECEBER.CODCONTA");
// Only the title table is taken whole. The joined tables share key names with it, such as CDCLIE
// and CDMPG, so taking their columns by star as well would bring the same name twice and make a
// lookup by field name unclear.
const QString kCamposReceber = QStringLiteral(
    "CONTASARECEBER.*, CLIENTES.NOME, CLIENTES.FANTASIA, PLANODECONTAS.DESCRPLAN, MEIOPGTO.DESCRMEIO, CONTA.DESCRCONTA");
// What every query of the list shows: the current store's titles in the chosen situation.
const QString kCondicaoReceber = QStringLiteral("CONTASARECEBER.CDLOJA = :CDLOJA and CONTASARECEBER.SITUACAO = :SITUACAO");
// The amount the value searches compare, an empty amount counting as 0.
const QString kValorComTaxasReceber = QStringLiteral(
    "(coalesce(CONTASARECEBER.VLTIT, 0) - coalesce(CONTASARECEBER.DESCONTO, 0) + coalesce(CONTASARECEBER.JUROS, 0)"
    " + coalesce(CONTASARECEBER.TAXAS, 0))");
// Used by the search that combines dates and payment means; it leaves the fee out. A title of
// 100.00 with discount 5.00, interest 2.00 and fee 3.00 counts as 97.00 here and as 100.00 in the
// expression above. Without coalesce a single null column would make the whole sum null, and the
// title would match no comparison.
const QString kValorSemTaxasReceber = QStringLiteral(
    "(coalesce(CONTASARECEBER.VLTIT, 0) - coalesce(CONTASARECEBER.DESCONTO, 0) + coalesce(CONTASARECEBER.JUROS, 0))");

// The button belongs to pai, which deletes it under Qt's parent rule, so the caller keeps a plain
// pointer. The height is fixed at 24 so that the buttons of the row line up.
QPushButton* BotaoDaConsultaReceber(QWidget* pai, const QString& texto, const char* nome, int x, int y, int largura)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setGeometry(x, y, largura, 24);
    return b;
}

QString MoedaDoBoleto(Centavos c)
{
    return FormataCentavos(c);
}

// Adapts the generic title list to receivables. The code edit of the base becomes the payment
// means: it is looked up in MEIOPGTO by CDMPG and shows DESCRMEIO, and the closed situation is the
// received one.
FeitioListaTitulos FeitioContasAReceber()
{
    FeitioListaTitulos f;
    f.rotuloDatas = QStringLiteral("Pesquisar vencimentos entre as datas / meio de pagamento");
    f.nomeCodigo = QStringLiteral("Edt_MeioPgto");
    f.nomeBotaoCodigo = QStringLiteral("btnBtnMeio");
    f.nomeRotuloCodigo = QStringLiteral("LblMpg");
    f.itemAberto = QStringLiteral("A receber");
    f.itemFechado = QStringLiteral("Quitados");
    f.situacaoFechada = kTituloRecebido;
    f.tabela = QStringLiteral("CONTASARECEBER");
    f.campoVencimento = QStringLiteral("DTVNC");
    f.campoCodigo = QStringLiteral("DESCRMEIO");
    f.chaveCodigo = QStringLiteral("CDMPG");
    f.tabelaCodigo = QStringLiteral("MEIOPGTO");
    f.codigoNaoEncontrado = QStringLiteral("O código do meio de pagamento não foi encontrado.");
    f.buscaCodigo = BuscaDeMeios();
    return f;
}

} // namespace

// Both arguments are joined with "and" and without added parentheses, so a condition that holds an
// "or" at its outer level must bring its own. Either may be empty and then adds nothing. The text
// ends in the where clause, which lets the caller append an order.
QString SqlContasAReceber(const QString& restricaoClientes, const QString& condicao)
{
    QString where = kCondicaoReceber;
    if (!restricaoClientes.isEmpty())
        where += QStringLiteral(" and ") + restricaoClientes;
    if (!condicao.isEmpty())
        where += QStringLiteral(" and ") + condicao;
    return QStringLiteral("select ") + kCamposReceber + QStringLiteral(" from ") + kTabelasReceber + QStringLiteral(" where ")
           + where;
}

// Returns the texts ready to print, all taken in the caller's transaction. When no title has this
// sequence the result comes back with existe not set and none of the fields below filled.
BoletoBancario LeBoletoBancario(Transaction& transacao, qint64 sequencia)
{
    BoletoBancario b;
    Query q(transacao.database(), transacao);
    q.setSql(QStringLiteral(
        "select r.DTVNC, r.DTITULO, r.DUPLICATA, r.NTITULO, r.VLTIT, r.DESCONTO, r.JUROS, r.TAXAS, c.CDCLIE as CLIENTE, "
        "c.NOME, c.TIPO, c.CGC, c.CPF, c.LOGRADOURO, c.ENDRES, c.NUMERO, c.COMPLEMENTO, c.ESTRES, c.CEPRES, "
        "ba.BAIRRO, ci.CIDADE, m.DEBCREDITO from CONTASARECEBER r left join CLIENTES c on c.CDCLIE = r.CDCLIE "
        "left join MEIOPGTO m on m.CDMPG = r.CDMPG "
        "left join BAIRRO ba on ba.CODBAI = c.BAIRES left join CIDADE ci on ci.CODCID = c.CIDRES "
        "where r.SEQUENCIA = :SEQUENCIA"));
    q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
    q.open();
    if (q.eof())
        return b;
    b.existe = true;
    auto texto = [&](const char* c) { return q.fieldByName(QString::fromLatin1(c)).asString(); };
    // A null or invalid date becomes an empty text, so the form shows a blank instead of a wrong
    // date.
    auto data = [&](const char* c) {
        const QDate d = q.fieldByName(QString::fromLatin1(c)).asDate();
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    };
    auto centavos = [&](const char* c) { return CentavosDe(q.fieldByName(QString::fromLatin1(c)).value()); };
    b.vencimento = data("DTVNC");
    b.dataTitulo = data("DTITULO");
    b.nfse = texto("DUPLICATA");
    b.nfe = QStringLiteral("NF-e : ") + texto("NTITULO");
    // The amount due: a means that deducts its fee ("D") lowers it, as everywhere else.
    const Centavos valor = ValorAReceber(centavos("VLTIT"), centavos("DESCONTO"), centavos("JUROS"), centavos("TAXAS"),
                                         texto("DEBCREDITO"));
    b.valor = MoedaDoBoleto(valor);
    b.multa = QStringLiteral("Apos o vencimento cobrar Multa de R$ 6.90");
    // 12 % a month over 30 days, rounded to the centavo.
    const Centavos dobro = valor * 12 * 2 / 3000;
    // The division above keeps twice the daily interest in whole centavos, so adding 1 away from
    // zero and halving rounds halves away from zero. For 101.25, 10125 * 24 / 3000 gives 81, and
    // (81 + 1) / 2 gives 41, that is 0.41 for an exact 0.405. For 100.00 it gives 80 and then 40,
    // because the extra 1 is lost in the integer division.
    const Centavos diario = (dobro + (dobro >= 0 ? 1 : -1)) / 2;
    b.jurosDia = QStringLiteral("e juros de R$ ") + MoedaDoBoleto(diario) + QStringLiteral(" ao dia");
    // CLIENTE is the key read from the joined client row, not from the title, so it is null
    // exactly when the left join found no client. The client and address lines then stay unfilled.
    if (!q.fieldByName(QStringLiteral("CLIENTE")).isNull()) {
        const QString nome = texto("NOME");
        // Type "J" prints the CGC column under the CNPJ label; every other type, an empty one
        // included, prints the CPF.
        if (texto("TIPO").trimmed() == QLatin1String("J"))
            b.cliente = nome + QStringLiteral(" CNPJ : ") + FormataCnpj(texto("CGC").trimmed());
        else
            b.cliente = nome + QStringLiteral(" CPF : ") + FormataCpf(texto("CPF").trimmed());
        // The postal code is cut as eight digits stored without a dash: 01310100 prints as
        // 01310-100.
        const QString cep = texto("CEPRES");
        b.endereco = texto("LOGRADOURO") + QLatin1Char(' ') + texto("ENDRES") + QLatin1Char(' ') + texto("NUMERO")
                     + QLatin1Char(' ') + texto("COMPLEMENTO") + QLatin1Char(' ') + texto("BAIRRO").trimmed()
                     + QStringLiteral(" - ") + texto("CIDADE").trimmed() + QStringLiteral(" - ") + texto("ESTRES")
                     + QStringLiteral(" CEP: ") + cep.left(5) + QLatin1Char('-') + cep.mid(5, 3);
    }
    q.close();
    // The last two instruction lines come from the first row of CONFIG. The same query object is
    // reused, so it has to be closed before the new statement is set. With CONFIG empty the lines
    // stay unfilled and the title still counts as found.
    q.setSql(QStringLiteral("select CORPO3, CORPO4 from CONFIG"));
    q.open();
    if (!q.eof()) {
        b.linha3 = q.field(0).asString().trimmed();
        b.linha4 = q.field(1).asString().trimmed();
    }
    q.close();
    return b;
}

// The base receives the data module's query by reference, so DmQuiroval must exist before this
// list is built, and the query is shared with whatever else uses that module.
TFrm_ConsultaContasAReceber::TFrm_ConsultaContasAReceber(QWidget* parent)
    : TListaTitulos(*DmQuiroval->Qr_ContasAReceber, FeitioContasAReceber(), parent)
{
    setObjectName(QStringLiteral("Frm_ConsultaContasAReceber"));
    Tabela = kTabelasReceber;
    TituloBarra = QStringLiteral("Contas a receber ");
    GridTop = 158;
    GridAltura = 430;
    CampoChave = QStringLiteral("SEQUENCIA");
    // The account code is trimmed before the mask is applied, so padding from the column does not
    // count as part of the code. Only the CDPLAN column uses this formatter.
    auto plano = [](const QVariant& v) { return FormataPlano(v.toString().trimmed()); };
    Colunas = {{QStringLiteral("NBOLETO"), QStringLiteral("Espelho nº")},
               {QStringLiteral("NTITULO"), QStringLiteral("N.F/NF-E")},
               {QStringLiteral("DUPLICATA"), QStringLiteral("NFS-e")},
               {QStringLiteral("NOME"), QStringLiteral("Cliente Razão Social/Nome")},
               {QStringLiteral("DTITULO"), QStringLiteral("Dt.Título")},
               {QStringLiteral("DTVNC"), QStringLiteral("Dt.Venc.")},
               {QStringLiteral("VLTIT"), QStringLiteral("Vlr Título ")},
               {QStringLiteral("JUROS"), QStringLiteral("Juros ")},
               {QStringLiteral("DESCONTO"), QStringLiteral("Desconto")},
               {QStringLiteral("TAXAS"), QStringLiteral("Taxas R$")},
               {QStringLiteral("DTREC"), QStringLiteral("Dt.Receb.")},
               {QStringLiteral("CDPLAN"), QStringLiteral("Plano de Contas"), 0, plano},
               {QStringLiteral("DESCRPLAN"), QStringLiteral("Descrição do plano de contas")},
               {QStringLiteral("CDCUSTO"), QStringLiteral("Centro de custo")},
               {QStringLiteral("BANCO"), QStringLiteral("Banco")},
               {QStringLiteral("DESCRMEIO"), QStringLiteral("Meio de Pagamento")},
               {QStringLiteral("USUARIOCAD"), QStringLiteral("Incluído por")},
               {QStringLiteral("DATACAD"), QStringLiteral("Em")},
               {QStringLiteral("USUARIOALT"), QStringLiteral("Alterado por ")},
               {QStringLiteral("DATAALT"), QStringLiteral("Em")},
               {QStringLiteral("HISTCR"), QStringLiteral("Histórico")},
               {QStringLiteral("SEQUENCIA"), QStringLiteral("Seq")}};
    // The formats are set on the query's fields, not on the grid columns, and cover just the four
    // money columns.
    for (const char* c : {"VLTIT", "DESCONTO", "JUROS", "TAXAS"})
        Qr_Lista->setDisplayFormat(QString::fromLatin1(c), QStringLiteral(",0.00"));

    QPalette creme = Dbg_Grid->palette();
    creme.setColor(QPalette::Base, QColor(0xFF, 0xFB, 0xF0));
    Dbg_Grid->setPalette(creme);

    // These are second names for the widgets the base already created, not new widgets; both names
    // reach the same object.
    Edt_MeioPgto = EdtCodigo;
    btnBtnMeio = BtnCodigo;
    LblMpg = LblCodigoTitulos;

    DBNavigator1 = new QWidget(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setGeometry(8, 126, 200, 26);
    auto* navegacao = new QHBoxLayout(DBNavigator1);
    navegacao->setContentsMargins(0, 0, 0, 0);
    navegacao->setSpacing(2);
    // Pairs each button with the DataSet method it calls, so one loop can build and connect all
    // four.
    const struct {
        const char* texto;
        const char* nome;
        void (DataSet::*anda)();
    } botoes[] = {{"|<", "BtnPrimeiro", &DataSet::first}, {"<", "BtnAnterior", &DataSet::prior},
                  {">", "BtnProximo", &DataSet::next}, {">|", "BtnUltimo", &DataSet::last}};
    for (const auto& b : botoes) {
        auto* botao = new QPushButton(QString::fromLatin1(b.texto), DBNavigator1);
        botao->setObjectName(QString::fromLatin1(b.nome));
        navegacao->addWidget(botao);
        // The method pointer is copied because botoes is local to the constructor, and the click
        // comes long after it is gone.
        auto anda = b.anda;
        connect(botao, &QPushButton::clicked, this, [this, anda] {
            protegido([&] {
                // The list may be closed, for instance after AbreConsulta could not read the
                // representative, and a click then does nothing.
                if (Qr_Lista->active())
                    (Qr_Lista->*anda)();
            });
        });
    }
    BtnEspelho = BotaoDaConsultaReceber(this, QStringLiteral("Espelho de venda"), "BtnEspelho", 220, 126, 130);
    BtnImprimir = BotaoDaConsultaReceber(this, QStringLiteral("Imprimir"), "BtnImprimir", 360, 126, 100);

    connect(BtnImprimir, &QPushButton::clicked, this, &TFrm_ConsultaContasAReceber::BtnImprimirClick);
    connect(BtnEspelho, &QPushButton::clicked, this, &TFrm_ConsultaContasAReceber::BtnEspelhoClick);
}

TFrm_ConsultaContasAReceber::~TFrm_ConsultaContasAReceber()
{
    // Clears the global only while it still points here, so destroying an older instance does not
    // erase the pointer to a newer one.
    if (Frm_ConsultaContasAReceber == this)
        Frm_ConsultaContasAReceber = nullptr;
}

bool TFrm_ConsultaContasAReceber::Quitados() const
{
    return Fechados();
}

void TFrm_ConsultaContasAReceber::PrimeiraExibicao()
{
    // The sales mirror is run through the main menu's registry, so the button is enabled only when
    // that entry is registered.
    BtnEspelho->setEnabled(EntradaMenuRegistrada(QStringLiteral("EspelhoVenda")));
}

// Common way to open the list for the searches and for the plain listing. Condicao must name its
// parameters exactly as they are keyed in parametros, and ordem must start with a blank because it
// is appended directly to the statement.
void TFrm_ConsultaContasAReceber::AbreConsulta(const QString& condicao, const QVariantMap& parametros, const QString& ordem)
{
    // A representative that cannot be read lists nothing, never every client's titles.
    const std::optional<RestricaoClientes> lida = RestricaoClientes::ParaListar();
    if (!lida) {
        // The list is closed rather than left as it was, so rows of an earlier search do not stay
        // on screen as if they answered this one.
        protegido([&] { Qr_Lista->close(); });
        return;
    }
    const RestricaoClientes& r = *lida;
    QVariantMap todos = parametros;
    // The cdcom parameter is added only when a restriction is in force, next to the parameters the
    // caller brought.
    if (r.Ativa())
        todos.insert(QStringLiteral("cdcom"), r.cdcom);
    const QString sql = SqlContasAReceber(r.Condicao(), condicao);
    // The statement is passed twice, first with the order and then without it. Both share the same
    // parameters, so a change to the condition has to reach both.
    AbreTitulos(todos, sql + ordem, sql);
}

void TFrm_ConsultaContasAReceber::BaseQuery()
{
    // The plain listing adds no condition and no order; only the store, the situation and the
    // client restriction limit it.
    AbreConsulta(QString(), {}, QString());
}

bool TFrm_ConsultaContasAReceber::VerificaData()
{
    return VerificaDatas(QStringLiteral("A Data inicial está incorreta."), QStringLiteral("A Data final está incorreta."));
}

// Search by amount, with the fee counted. At least one of the two amounts is required here, and
// the due dates only narrow the result further.
void TFrm_ConsultaContasAReceber::BtnPesquisaClick()
{
    if (Edt_inicial->text().trimmed().isEmpty() && Edt_final->text().trimmed().isEmpty()) {
        AvisoUsuario(QStringLiteral("Informe os valores."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_inicial->setFocus();
        return;
    }
    QString condicao;
    QVariantMap parametros;
    // A false return ends the search before anything is opened, so the rows already listed remain.
    if (!CondicaoDeValor(kValorComTaxasReceber, &condicao, &parametros))
        return;
    AcrescentaVencimentos(&condicao, &parametros);
    // SEQUENCIA breaks ties between titles due on the same day, which keeps their order the same
    // from one search to the next.
    AbreConsulta(condicao, parametros, QStringLiteral(" order by CONTASARECEBER.DTVNC, CONTASARECEBER.SEQUENCIA"));
}

// Search by due dates, with payment means and amount both optional. The dates are checked first
// because the condition is built from them, and the later parts are appended with a leading "and",
// so they rely on the date condition already being there.
void TFrm_ConsultaContasAReceber::BtnPesquisa2Click()
{
    if (!VerificaData())
        return;
    QString condicao;
    QVariantMap parametros;
    CondicaoDosVencimentos(&condicao, &parametros);
    const QString meio = Edt_MeioPgto->text().trimmed();
    if (!meio.isEmpty()) {
        condicao += QStringLiteral(" and CONTASARECEBER.CDMPG = :CDMPG");
        // The code is upper-cased to match codes kept in capitals; a code typed as "bol" is
        // searched as "BOL".
        parametros.insert(QStringLiteral("CDMPG"), br::maiusculas(meio));
    }
    // The amount condition goes into its own text because it may come back empty, and a dangling
    // "and" would break the statement. Its parameters join the same map as the others.
    QString valor;
    if (!CondicaoDeValor(kValorSemTaxasReceber, &valor, &parametros))
        return;
    if (!valor.isEmpty())
        condicao += QStringLiteral(" and ") + valor;
    AbreConsulta(condicao, parametros, QStringLiteral(" order by CONTASARECEBER.DTVNC, CONTASARECEBER.SEQUENCIA"));
}

QString TFrm_ConsultaContasAReceber::CondicaoDaPesquisa() const
{
    // The column search follows the list: nothing when the representative cannot be read.
    try {
        return QStringLiteral("where ") + RestricaoClientes::DoUsuario().Junta(kCondicaoReceber);
    } catch (const std::exception&) {
        // A condition that is false for every row keeps the search statement valid while it
        // returns nothing. Only failures derived from std::exception are turned into this.
        return QStringLiteral("where 1 = 0");
    }
}

QString TFrm_ConsultaContasAReceber::CamposDaPesquisa() const
{
    return kCamposReceber;
}

// The client name lives in CLIENTES and not in the title table, so that column needs its own
// qualified name in the search.
QString TFrm_ConsultaContasAReceber::ColunaPesquisa(int coluna) const
{
    return ColunaDoTitulo(coluna, QStringLiteral("NOME"), QStringLiteral("CLIENTES.NOME"));
}

// Each call creates a new form and points the global at it. The insert and change handlers cast
// the result back to this type, so the method must go on returning a TFrm_DetalhesContasAReceber.
TDetalheCadastro* TFrm_ConsultaContasAReceber::CriaDetalhe()
{
    return Frm_DetalhesContasAReceber = new TFrm_DetalhesContasAReceber;
}

void TFrm_ConsultaContasAReceber::TFrameBase1TbIncluirClick()
{
    if (Frm_principal)
        Frm_principal->ContextoMenu = QStringLiteral("CRManutencao");
    auto* d = static_cast<TFrm_DetalhesContasAReceber*>(CriaDetalhe());
    // The form receives the list's query before it is prepared and shown, so it works on the same
    // rows the user sees.
    d->QueryLista = Qr_Lista;
    d->PreparaInclusao();
    ui::modal(d);
}

void TFrm_ConsultaContasAReceber::TFrameBase1TbAlterarClick()
{
    // When the base handles the marked titles as a group it returns true and the single-title form
    // is not opened. The two callbacks cover the two directions: the first settles with the typed
    // date, means, document and account, the second reverses.
    if (AlteraVariosMarcados(
            [this](const QDate& data, const QString& meio, const QString& documento, int conta) {
                LiquidaContasAreceber(data, meio, documento, conta);
            },
            [this] { VoltaContasaReceber(); }))
        return;
    // From here on the current row is read, so an empty list has to stop first.
    if (ListaVazia())
        return;
    auto* d = static_cast<TFrm_DetalhesContasAReceber*>(CriaDetalhe());
    d->QueryLista = Qr_Lista;
    d->Preenche(*Qr_Lista);
    ui::modal(d);
}

void TFrm_ConsultaContasAReceber::LiquidaContasAreceber(const QDate& data, const QString& meio, const QString& documento,
                                                        int conta)
{
    // The marked rows are handled by the base; the only receivable part is the rule function given
    // to it. The reversal below follows the same pattern, with its own text for titles that were
    // no longer settled.
    LiquidaMarcados(&LiquidaTitulosReceber, data, meio, documento, conta);
}

void TFrm_ConsultaContasAReceber::VoltaContasaReceber()
{
    EstornaMarcados(&EstornaTituloReceber, QStringLiteral("Os títulos abaixo não estavam mais liquidados e não foram estornados:\r"));
}

void TFrm_ConsultaContasAReceber::TFrameBase1TbExcluirClick()
{
    ExcluiTituloAberto(
        QStringLiteral("Deseja excluir o contas a receber com o código "),
        [this] {
            const double valor = Qr_Lista->fieldByName(QStringLiteral("VLTIT")).asFloat();
            return AuditoriaExclusaoContaReceber(Qr_Lista->fieldByName(QStringLiteral("NBOLETO")).asString(),
                                                 Qr_Lista->fieldByName(QStringLiteral("FANTASIA")).asString(), valor);
        },
        &ExcluiTituloReceber);
}

// Called once per list, on the first print. Nothing of a particular title is stored in the layout:
// the items read boleto_ when they are printed, so the same report serves whichever title is
// selected later.
void TFrm_ConsultaContasAReceber::MontaRelatorio()
{
    // The bank's form is printed already on the paper: only the title's data, at the form's places.
    QuickRep1.documentTitle = QStringLiteral("Boleto bancário");
    QuickRep1.paper = report::Paper::Letter;
    QuickRep1.orientation = report::Orientation::Portrait;
    QuickRep1.units = report::Units::Millimetres;
    QuickRep1.margins = {10, 10, 10, 10};
    QuickRep1.previewMaximized = true;
    // Letter paper is 215.9 mm wide, and the 10 mm margins leave 195.9 mm, just enough for the
    // 195.8 mm rule at the top. The positions below are millimetres inside this band, so changing
    // the margins shifts everything against the printed form.
    report::Band& b = QuickRep1.pageHeader(82.3);
    b.name = QStringLiteral("QRBand1");
    b.addHLine(0, 0.5, 195.8);
    // Each row names the member of BoletoBancario to print and its place. A null member marks the
    // one fixed text, and tahoma chooses between the two fonts.
    const struct {
        QString BoletoBancario::*campo;
        double x, y;
        bool tahoma;
        const char* nome;
    } itens[] = {
        {nullptr, 0, 2.1, false, "QrLblAgencia"},
        {&BoletoBancario::vencimento, 157.2, 1.6, false, "QrVencimento"},
        {&BoletoBancario::dataTitulo, 2.6, 12.2, false, "QrDataTitulo"},
        {&BoletoBancario::nfse, 41.5, 12.2, false, "QrDuplicata"},
        {&BoletoBancario::nfe, 66.1, 11.4, false, "QrNfe"},
        {&BoletoBancario::valor, 157.4, 12.2, false, "QrValor"},
        {&BoletoBancario::multa, 2.1, 26.2, true, "QrLinha1"},
        {&BoletoBancario::jurosDia, 2.1, 34.7, true, "QrLinha2"},
        {&BoletoBancario::linha3, 2.1, 43.4, true, "QrLinha3"},
        {&BoletoBancario::linha4, 2.1, 50.3, true, "QrLinha4"},
        {&BoletoBancario::cliente, 2.1, 60.9, true, "QrLinha5"},
        {&BoletoBancario::endereco, 2.1, 68.8, true, "QrLinha6"},
    };
    for (const auto& i : itens) {
        report::TextItem* t = nullptr;
        if (!i.campo) {
            t = &b.addLabel(QStringLiteral("QUALQUER AGÊNCIA ATE O VCTO. APÓS ÍTAU."), i.x, i.y);
        } else {
            // The member pointer is copied into the expression because itens no longer exists when
            // the report prints, whereas boleto_ is reached through this and gives its current
            // content.
            auto campo = i.campo;
            t = &b.addExpression([this, campo] { return boleto_.*campo; }, i.x, i.y);
        }
        t->named(QString::fromLatin1(i.nome));
        t->bold().fontSize(10).fontFamily(i.tahoma ? QStringLiteral("Tahoma") : QStringLiteral("Arial"));
    }
    // Loads the selected title just before the band prints, which is what fills the expressions
    // above. It reads in the list query's own transaction, by the SEQUENCIA of the current row.
    b.beforePrint = [this](report::Band&, bool&) {
        protegido([&] {
            boleto_ = LeBoletoBancario(Qr_Lista->transaction(), Qr_Lista->fieldByName(QStringLiteral("SEQUENCIA")).asInt64());
        });
    };
    QuickRep1.detail(0);
}

void TFrm_ConsultaContasAReceber::BtnImprimirClick()
{
    if (ListaVazia())
        return;
    if (!AvisoUsuario(QStringLiteral("Imprimir o boleto bancário do banco Itaú ?"), QStringLiteral("SN"), QStringLiteral("P")))
        return;
    // The flag keeps the bands and items from being added a second time to the same report on the
    // next print.
    if (!boletoMontado_) {
        MontaRelatorio();
        boletoMontado_ = true;
    }
    protegido([&] { QuickRep1.preview(this); });
}

void TFrm_ConsultaContasAReceber::BtnEspelhoClick()
{
    // The entry runs only when the main window exists and its VerificaCheque agrees; otherwise the
    // click has no effect.
    if (Frm_principal && Frm_principal->VerificaCheque())
        ExecutaEntradaMenu(*Frm_principal, QStringLiteral("EspelhoVenda"));
}

bool TFrm_ConsultaContasAReceber::Edt_MeioPgtoExit()
{
    return ConfereCodigo();
}

void TFrm_ConsultaContasAReceber::btnBtnMeioClick()
{
    AbreBuscaDoCodigo();
}
