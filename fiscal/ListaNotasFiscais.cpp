/*
 * Lists the fiscal notes of the current store by status and lets the user add, change, delete and
 * issue them, with one class serving sale notes and other outgoing notes through the table names
 * of the family. Issuing runs in a fixed order: checks, confirmation, print preview, the question
 * whether the paper came out right, and only then the database writes. Those writes and the
 * deletion run in savepoints on the main transaction, which is committed afterwards or rolled back
 * on an error. The final status change demands a note that is still pending, so two workstations
 * cannot both issue it. The list of other notes can also draw its heading straight onto a printer.
 */
#include "fiscal/ListaNotasFiscais.h"

#include "core/AbreLista.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/ParametrosLoja.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameBase.h"
#include "core/UntAjuda.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/Savepoint.h"
#include "finance/RegrasFinanceiras.h"
#include "fiscal/RegrasNotaFiscal.h"
#include "fiscal/Unt_CabNotas.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "registers/FuncBase.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTableView>

#include <cmath>

// One open list per family; each list's destructor sets its pointer back to null.
TFrm_NotasFiscais* Frm_NotasFiscais = nullptr;
TFrm_NotasFiscaisOut* Frm_NotasFiscaisOut = nullptr;

namespace {

// Same order as the buttons of RgSituacao (pending, issued, cancelled), because Status() uses the
// button index to pick the letter.
const char* const kStatusListaNotas[] = {"P", "E", "C"};

// Empty when there is no main window, so callers get a store code that was never chosen rather
// than a crash.
QString LojaListaNotas()
{
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
}

// The application's main transaction, not one private to the list: a commit or rollback made here
// also takes in whatever else is pending in it.
Transaction& TransacaoListaNotas()
{
    return DmQuiroval->IBTransactionQuiroval;
}

// The first row of the select, read in the transaction's own connection (the main one).
// The last number given, without leading zeros; empty while the store has none.
QString NumeroNotaLido(const ParametrosLoja& p)
{
    return p.numeroNotaFiscal ? QString::number(*p.numeroNotaFiscal) : QString();
}

QVariantMap LinhaListaNotas(Transaction& t, const QString& sql, const QVariantMap& parametros)
{
    return BuscaLinha(t.database(), sql, parametros);
}

// The three columns that identify a note, under the parameter names the statements in this file
// use. NF alone is not enough, since sales and notes are numbered per store.
QVariantMap ChaveListaNotas(const NotaImpressa& nota)
{
    return {{QStringLiteral("LOJA"), nota.loja}, {QStringLiteral("NBOLETO"), nota.nboleto}, {QStringLiteral("NF"), nota.nf}};
}

// The text must be UTF-8, as the messages carry accented letters.
bool AvisoListaNotas(const char* texto)
{
    return AvisoUsuario(QString::fromUtf8(texto), QStringLiteral("OK"), QStringLiteral("I"));
}

// Commits the main transaction; a failure has already been shown and undone.
bool GravaListaNotas()
{
    // False comes only from the main window's commit; callers then leave the list as it is instead
    // of reopening it.
    if (Frm_principal)
        return Frm_principal->GravaBanco();
    // Commit retaining keeps the transaction context alive, so the list's open query can go on
    // being used.
    TransacaoListaNotas().commitRetaining();
    return true;
}

// Undoes the whole main transaction, not just the savepoint of the operation that failed.
void DesfazListaNotas()
{
    if (Frm_principal)
        Frm_principal->CancelaEVoltaBanco();
    else
        TransacaoListaNotas().rollbackRetaining();
}

// Shared by the F2 help window and the list's TextoAjuda. The entries holding a single space are
// the blank lines between paragraphs.
QStringList LinhasAjudaNotas()
{
    return {
        QStringLiteral("Aqui você inclui altera, cancela, consulta e imprime a nota fiscal de venda. "),
        QStringLiteral("Para incluir uma nota fiscal clique no botão incluir. Ao abrir "),
        QStringLiteral("a tela você terá que escolher uma venda. O TOLVAR então carrega"),
        QStringLiteral("a tela com os dados da venda. Ele trás os produtos e os vencimentos "),
        QStringLiteral("com a forma de pagamento. "), QStringLiteral(" "),
        QStringLiteral("O TOLVAR permite visualizar a nota. Ele só vai jogar no papel quando você "),
        QStringLiteral("clicar na impressora que está na parte de cima do visualizador."),
        QStringLiteral("Ao sair do visualizador o TOLVAR pergunta se a nota foi impressa corretamente. "), QStringLiteral(" "),
        QStringLiteral("ATENÇÃO: Verique na impressora se a nota não preendeu ou se está preenchida corretamente."),
        QStringLiteral("porque se você responder que ele foi impressa corretamente e ela tiver prendido na "),
        QStringLiteral("impressora. Você terá que cancelar a nota e emitir outra."), QStringLiteral(" "),
        QStringLiteral("Para cancelar uma nota, selecione a mesma na grade de consulta e dê um duplo clique "),
        QStringLiteral("no mouse ou clique no botão alterar para entrar na mesma. Uma vez dentro da nota, clique na caixa "
                       "Status da nota"),
        QStringLiteral("em Cancelada e depois clique no botão salvar. Ela estará cancelada."), QStringLiteral(" "),
        QStringLiteral("Para alterar uma nota, selecione a mesma na grade de consulta e dê um duplo clique "),
        QStringLiteral("no mouse ou clique no botão alterar para entrar na mesma. Uma vez dentro da nota altere o que quiser "),
        QStringLiteral("e depois clique no botão salvar.")};
}

} // namespace

// The values are trimmed because the callers compare them with single characters such as "1", "C"
// and "N"; padding from the database would make those comparisons fail.
ParametrosEmissaoNota LeParametrosEmissaoNota(Transaction& transacao, const QString& loja)
{
    const ParametrosLoja l = LeParametrosLoja(transacao, loja);
    return {l.tipoNota.trimmed(), l.tipoNotaCfop.trimmed(), l.gerarFinanceiro.trimmed()};
}

namespace {

// Whether this issue posts the sale's finance: the parameters leave it to the note and no earlier
// note of the sale posted it.
bool PostaFinanceiroNota(Transaction& t, const NotaImpressa& nota, const ParametrosEmissaoNota& parametros,
                         bool trava = false)
{
    // Only the value "N" leaves the finance to the note; other outgoing notes do not post any,
    // whatever the parameter says.
    if (nota.familia != FamiliaNota::Venda || parametros.gerarFinanceiro != QLatin1String("N"))
        return false;
    // Sale numbers are per store: the note's own store's sale. The issue's write locks it until
    // its commit, so that a note of the same sale issued at another workstation cannot post its
    // finance too.
    Query venda(t.database(), t);
    // The lock clause goes in only for the issue itself. The earlier check in ParcelaSemContaNota
    // reads without it, so the sale's row is not held while the user looks at the preview.
    venda.setSql(QStringLiteral("select FINANCEIRONOTA from CABVENDAS where CDLOJA = :LOJA and NBOLETO = :N and TBOLETO = 'V'")
                 + (trava ? QStringLiteral(" with lock") : QString()));
    venda.setParam(QStringLiteral("LOJA"), nota.loja);
    venda.setParam(QStringLiteral("N"), nota.nboleto);
    venda.open();
    // Only "S" counts as posted; a null or blank mark means that no note of this sale has posted
    // its finance yet.
    const bool postada = !venda.eof() && venda.field(0).asString().trimmed() == QLatin1String("S");
    venda.close();
    return !postada;
}

// One instalment as the posting needs it. The payment method's code is in meio and its FINMEIO in
// finalidade; valor stays a variant until CentavosDe turns it into cents.
struct ParcelaListaNotas {
    int numero = 0;
    QString meio, finalidade;
    int conta = 0;
    QDate vencimento;
    QVariant valor;
};

QList<ParcelaListaNotas> ParcelasListaNotas(Transaction& t, const NotaImpressa& nota)
{
    Query q(t.database(), t);
    // The left join keeps an instalment whose payment method is not registered. Its finalidade is
    // then empty, which is not "R", so such an instalment still needs an account.
    q.setSql(QStringLiteral("select P.NPARCELA, P.CDMPG, P.CODCONTA, P.DTVENC, P.VALOR, M.FINMEIO from PARCNOTAFISCAL P "
                            "left join MEIOPGTO M on M.CDMPG = P.CDMPG "
                            "where P.CDLOJA = :LOJA and P.NBOLETO = :NBOLETO and P.NF = :NF order by P.NPARCELA"));
    const QVariantMap chave = ChaveListaNotas(nota);
    for (auto it = chave.cbegin(); it != chave.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    QList<ParcelaListaNotas> parcelas;
    for (; !q.eof(); q.next())
        parcelas << ParcelaListaNotas{q.fieldByName(QStringLiteral("NPARCELA")).asInteger(),
                                      q.fieldByName(QStringLiteral("CDMPG")).asString().trimmed(),
                                      q.fieldByName(QStringLiteral("FINMEIO")).asString().trimmed(),
                                      q.fieldByName(QStringLiteral("CODCONTA")).asInteger(),
                                      q.fieldByName(QStringLiteral("DTVENC")).asDate(),
                                      q.fieldByName(QStringLiteral("VALOR")).value()};
    return parcelas;
}

} // namespace

// Returns the message for the first instalment without an account, or an empty string when nothing
// stops the issue. Methods whose finalidade is "R" are exempt. With instalment 1 on account 3 and
// instalment 2 on account 0, neither of them "R", the message names instalment 2. When this issue
// would not post finance, accounts do not matter and the instalments are not even read.
QString ParcelaSemContaNota(Transaction& transacao, const NotaImpressa& nota, const ParametrosEmissaoNota& parametros)
{
    if (!PostaFinanceiroNota(transacao, nota, parametros))
        return QString();
    for (const ParcelaListaNotas& p : ParcelasListaNotas(transacao, nota))
        if (p.finalidade != QLatin1String("R") && p.conta <= 0)
            return QStringLiteral("A parcela %1 da nota (meio de pagamento %2) não tem conta. Informe a conta da parcela "
                                  "na nota antes de emiti-la.")
                .arg(p.numero)
                .arg(p.meio);
    return QString();
}

// Stores everything an issue changes: the computed taxes, the sale's finance, the links from the
// sale and its stock movement to the note, and last the status. It does not commit; the caller
// commits on success and rolls back when this throws.
void GravaEmissaoNota(Transaction& transacao, const NotaImpressa& nota, const ParametrosEmissaoNota& parametros,
                      const TotaisNotaCfop& totais)
{
    const TabelasNota tabelas = TabelasDaFamilia(nota.familia);
    QVariantMap chave = ChaveListaNotas(nota);
    // One savepoint around all the steps, so a failure in a late one, such as the status check at
    // the end, takes the earlier postings back with it.
    EmSavepoint(transacao, QStringLiteral("EMITENOTA"), [&] {
        // Only the CFOP form computes taxes. For the other forms the flag stays false and the
        // header keeps the values it already has, instead of being overwritten with zeros.
        if (totais.calculados) {
            QVariantMap p = chave;
            // Each total is rounded to whole cents before it is stored: 18.004 becomes 1800.4,
            // then 1800 cents, and 18.006 becomes 1801 cents. llround takes halves away from zero.
            p.insert(QStringLiteral("BASEICMS"), ValorMonetario(std::llround(totais.baseIcms * 100)));
            p.insert(QStringLiteral("VALORICMS"), ValorMonetario(std::llround(totais.icms * 100)));
            p.insert(QStringLiteral("BASESUBST"), ValorMonetario(std::llround(totais.baseSubst * 100)));
            p.insert(QStringLiteral("VALORSUBST"), ValorMonetario(std::llround(totais.icmsSubst * 100)));
            p.insert(QStringLiteral("TOTIPI"), ValorMonetario(std::llround(totais.ipi * 100)));
            p.insert(QStringLiteral("VALTOTNOTA"), ValorMonetario(std::llround(totais.totalNota * 100)));
            ExecutaSql(transacao,
                       QStringLiteral("update %1 set BASEICMS = :BASEICMS, VALORICMS = :VALORICMS, BASESUBST = :BASESUBST, "
                                      "VALORSUBST = :VALORSUBST, TOTIPI = :TOTIPI, VALTOTNOTA = :VALTOTNOTA "
                                      "where CDLOJA = :LOJA and NBOLETO = :NBOLETO and NF = :NF")
                           .arg(QString::fromLatin1(tabelas.cabecalho)),
                       p);
        }
        if (nota.familia == FamiliaNota::Venda) {
            // The question is asked again here, now with the row lock, because another note of the
            // same sale may have posted the finance since the check made before printing.
            if (PostaFinanceiroNota(transacao, nota, parametros, true)) {
                // Issue date and client come from the note, the representative from the sale. The
                // left join still yields the note's data when the sale is not found.
                const QVariantMap cab = LinhaListaNotas(
                    transacao,
                    QStringLiteral("select N.DTEMISSAO, N.CDCLIE, V.CDCOM from CABNOTAFISCAL N left join CABVENDAS V on "
                                   "V.CDLOJA = N.CDLOJA and V.NBOLETO = N.NBOLETO where N.CDLOJA = :LOJA and N.NBOLETO = :NBOLETO and N.NF = :NF"),
                    chave);
                // One rule and one author serve the whole note, so they are built once, before the
                // loop over the instalments.
                RegraDocumento regra;
                regra.dre.clear();
                regra.sempreCredito = true;
                regra.origem = OrigemFinanceira::Venda;
                const AutorFinanceiro autor = AutorAtual();
                for (const ParcelaListaNotas& p : ParcelasListaNotas(transacao, nota)) {
                    // Checked again because the instalments may have been edited while the preview
                    // was open. ParcelaSemContaNota reads them once more to build the message, and
                    // the exception undoes the instalments already posted by this loop.
                    if (p.finalidade != QLatin1String("R") && p.conta <= 0)
                        throw ErroDeEntrada(ParcelaSemContaNota(transacao, nota, parametros));
                    ParcelaDocumento d;
                    // The financial document carries the sale's number, while the note's number
                    // goes into the title as text. Sale 500 with note 1234 gives numero 500 and
                    // ntitulo "1234" on each of its instalments.
                    d.numero = nota.nboleto;
                    d.dataDocumento = dbvalue::toDate(cab.value(QStringLiteral("DTEMISSAO")));
                    d.parcela = p.numero;
                    d.vencimento = p.vencimento;
                    d.valor = CentavosDe(p.valor);
                    d.meio = p.meio;
                    d.conta = p.conta;
                    d.cliente = int(dbvalue::toInt64(cab.value(QStringLiteral("CDCLIE"))));
                    d.ntitulo = QString::number(nota.nf);
                    d.representante = dbvalue::toString(cab.value(QStringLiteral("CDCOM"))).trimmed();
                    d.historicoTitulo = QStringLiteral("VENDA DE PRODUTO");
                    PostaParcelaDocumento(transacao, d, regra, autor);
                }
                // Marked in the same savepoint as the postings, so mark and postings stand or fall
                // together. PostaFinanceiroNota reads this mark to keep a second note of the same
                // sale from posting again.
                ExecutaSql(transacao,
                           QStringLiteral("update CABVENDAS set FINANCEIRONOTA = 'S' where CDLOJA = :LOJA and NBOLETO = :N"),
                           {{QStringLiteral("LOJA"), nota.loja}, {QStringLiteral("N"), nota.nboleto}});
            }
            // Outside the finance condition: the sale is linked to the note even when its finance
            // was posted elsewhere or by an earlier note.
            ExecutaSql(transacao,
                       QStringLiteral("update CABVENDAS set TIPONOTA = '2', NF = :NF where CDLOJA = :LOJA and NBOLETO = :NBOLETO"),
                       chave);
            CarimbaNotaNaVenda(transacao, nota.loja, nota.nboleto, QString::number(nota.nf));
            // LANCAMOVIM is searched by the sale's number in NDCASS, and both that number and the
            // note's are passed as text.
            ExecutaSql(transacao,
                       QStringLiteral("update LANCAMOVIM set NF = :NF where LOJAORG = :LOJA and CDMOVIM = '51' "
                                      "and NDCASS = :NDCASS"),
                       {{QStringLiteral("NF"), QString::number(nota.nf)},
                        {QStringLiteral("LOJA"), nota.loja},
                        {QStringLiteral("NDCASS"), QString::number(nota.nboleto)}});
        }
        // Run through its own Query because the number of affected rows is needed. The condition
        // on STATUS = 'P' makes this update the real guard against a double issue; the status read
        // before printing is only an early warning.
        Query q(transacao.database(), transacao);
        q.setSql(QStringLiteral("update %1 set STATUS = 'E' where CDLOJA = :LOJA and NBOLETO = :NBOLETO and NF = :NF "
                                "and STATUS = 'P'")
                     .arg(QString::fromLatin1(tabelas.cabecalho)));
        for (auto it = chave.cbegin(); it != chave.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.execSql();
        // Issued or cancelled at another workstation meanwhile: nothing of this issue stays.
        if (q.rowsAffected() != 1)
            throw ErroDeEntrada(QStringLiteral("A nota foi alterada em outra estação. A emissão não foi realizada."));
    });
}

// ------------------------------------------------------------------ the list

TListaNotasFiscais::TListaNotasFiscais(FamiliaNota familia, QWidget* parent)
    : TListaCadastro(*new Query(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval), parent), familia_(familia),
      tabelas_(TabelasDaFamilia(familia))
{
    // The list's own query (Qr_CabNotaFiscal), freed with it.
    Qr_Lista->setParent(this);
    Qr_Lista->setObjectName(QStringLiteral("Qr_CabNotaFiscal"));
    // The search joins the two tables with a comma, so the link between them has to come from
    // CondicaoDaPesquisa; the list's own select below uses an explicit join instead.
    Tabela = QString::fromLatin1(tabelas_.cabecalho) + QStringLiteral(",Clientes ");
    CampoChave = QStringLiteral("NF");
    CampoDescricao = QStringLiteral("NF");
    // Field names are plain ASCII, but the titles have accents and must be read as UTF-8.
    auto col = [](const char* campo, const char* titulo, int largura) {
        return ColunaLista{QString::fromLatin1(campo), QString::fromUtf8(titulo), largura};
    };
    Colunas = {col("NBOLETO", "Nº Venda", 78),        col("NOME", "Cliente", 300),
               col("NF", "Nota Fiscal", 114),         col("DTEMISSAO", "Data Emissão", 120),
               col("STATUS", "Status", 0),            col("E_S", "Entrada / Saída", 145),
               col("DTSAIDA", "Data Saída", 103),     col("HRSAIDA", "Hora ", 0),
               col("VALFRETE", "Valor do frete", 0),  col("VALTOTNOTA", "Total da nota", 0)};
    // The single arg() replaces each %1 with the header table's name. As the join is an inner one,
    // a note whose client is not registered does not appear in the list. Store and status remain
    // bound parameters, so changing the filter does not change the text.
    const QString select = QStringLiteral("select %1.*, CLIENTES.NOME from %1 join CLIENTES on CLIENTES.CDCLIE = %1.CDCLIE "
                                          "where %1.CDLOJA = :LOJA and %1.STATUS = :STATUS")
                               .arg(QString::fromLatin1(tabelas_.cabecalho));
    SqlLista = select;
    // Left open after "order by": it is valid SQL only once a column has been appended.
    SqlOrdenada = select + QStringLiteral(" order by ");
    // Status "P" has to agree with the button selected below, index 0, or the first list shown
    // would not match its filter.
    ParametrosLista = {{QStringLiteral("LOJA"), LojaListaNotas()}, {QStringLiteral("STATUS"), QStringLiteral("P")}};
    GridTop = 58;
    GridAltura = 440;
    TextoAjuda = LinhasAjudaNotas().join(QLatin1Char('\r'));

    RgSituacao = new TRadioGroup(QStringLiteral("Situação das notas"),
                                  {QStringLiteral("Pendentes"), QStringLiteral("Emitidas"), QStringLiteral("Canceladas")}, this);
    RgSituacao->setObjectName(QStringLiteral("RgSituacao"));
    RgSituacao->setGeometry(1, 505, 420, 46);
    RgSituacao->EmLinha();
    RgSituacao->setItemIndex(0);
    // Connected to clicked rather than toggled: selecting the first button in code above does not
    // run the query, and one click by the user runs it once, not once for the button released and
    // once for the button pressed.
    for (QRadioButton* b : RgSituacao->findChildren<QRadioButton*>())
        connect(b, &QRadioButton::clicked, this, [this] { RgSituacaoClick(); });

    auto* numeros = new QGroupBox(QStringLiteral("Números da nota fiscal"), this);
    numeros->setObjectName(QStringLiteral("GroupBox1"));
    numeros->setGeometry(430, 505, 480, 46);
    auto* r1 = new QLabel(QStringLiteral("Nota Atual"), numeros);
    r1->setGeometry(10, 20, 70, 18);
    LBlNota1 = new QLabel(numeros);
    LBlNota1->setObjectName(QStringLiteral("LBlNota1"));
    LBlNota1->setGeometry(85, 20, 80, 18);
    auto* r2 = new QLabel(familia == FamiliaNota::Venda ? QStringLiteral("Última nota do Bloco") : QStringLiteral("Ultima nota do Bloco"),
                          numeros);
    r2->setGeometry(200, 20, 140, 18);
    LblNota2 = new QLabel(numeros);
    LblNota2->setObjectName(QStringLiteral("LblNota2"));
    LblNota2->setGeometry(345, 20, 80, 18);

    // The second form's command, kept as the lists always had it: hidden.
    Image7 = new QPushButton(this);
    Image7->setObjectName(QStringLiteral("Image7"));
    Image7->hide();
    connect(Image7, &QPushButton::clicked, this, [this] { Image7Click(); });
    AbreEditores(true);

    resize(922, 560);
}

TListaNotasFiscais::~TListaNotasFiscais() = default;

// Does its own work on the first showing only. The store is bound again before the base class
// handles the event, so the value taken in the constructor is not kept if the store was set later.
// The window is moved afterwards, and not on later showings, so it stays where the user put it.
void TListaNotasFiscais::showEvent(QShowEvent* event)
{
    const bool primeira = !iniciada_;
    iniciada_ = true;
    if (primeira)
        ParametrosLista.insert(QStringLiteral("LOJA"), LojaListaNotas());
    TListaCadastro::showEvent(event);
    if (primeira) {
        MostraNumeros();
        move(105, 113);
    }
}

// F2 opens the help text with the tree and the send button hidden; any other key goes to the base
// class.
void TListaNotasFiscais::Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores)
{
    if (tecla != Qt::Key_F2) {
        TListaCadastro::Dbg_GridKeyDown(tecla, modificadores);
        return;
    }
    QPointer<TFrmAjuda> ajuda = new TFrmAjuda(this);
    ajuda->setWindowTitle(QStringLiteral("Tela de ajuda: Tela de notas fiscais "));
    if (ajuda->TrAjuda)
        ajuda->TrAjuda->hide();
    if (ajuda->BtnEnviar)
        ajuda->BtnEnviar->hide();
    ajuda->DefineLinhas(LinhasAjudaNotas());
    if (ajuda->Texto) {
        // Alignment applies to the selected paragraphs, so the whole text is selected first;
        // moving the cursor to the start then drops the selection and shows the beginning.
        ajuda->Texto->selectAll();
        ajuda->Texto->setAlignment(Qt::AlignCenter);
        ajuda->Texto->moveCursor(QTextCursor::Start);
    }
    ui::modal(ajuda.data());
    // The help window may free itself when it closes.
    if (ajuda)
        ajuda->deleteLater();
}

// Letter of the chosen situation, for example index 1 gives "E". With no button chosen the index
// falls outside 0 to 2 and "P" is used.
QString TListaNotasFiscais::Status() const
{
    const int i = RgSituacao->ItemIndex();
    return QString::fromLatin1(kStatusListaNotas[i >= 0 && i < 3 ? i : 0]);
}

// Reopens the list for the chosen situation. The new status must be in ParametrosLista before the
// parameters are bound, and binding must follow setSql because it fills the parameters of the new
// text. Going back to SqlLista also drops a search or sort order the query was carrying.
void TListaNotasFiscais::RgSituacaoClick()
{
    ParametrosLista.insert(QStringLiteral("STATUS"), Status());
    protegido([&] {
        Qr_Lista->close();
        Qr_Lista->setSql(SqlLista);
        VinculaParametrosLista();
        Qr_Lista->open();
        Qr_Lista->first();
    });
    Dbg_Grid->setFocus();
}

// Shows the store's current note number and the last one of its block, both brought to six
// characters. A store with no number yet passes an empty text.
void TListaNotasFiscais::MostraNumeros()
{
    protegido([&] {
        const ParametrosLoja p = LeParametrosLoja(TransacaoListaNotas(), LojaListaNotas());
        LBlNota1->setText(CompletaStr(NumeroNotaLido(p), QStringLiteral("0"), QStringLiteral("F"), 6));
        LblNota2->setText(CompletaStr(p.notaFiscal2.trimmed(), QStringLiteral("0"), QStringLiteral("F"), 6));
    });
}

// Supplies the join with Clientes that the comma in Tabela leaves out, and repeats the store and
// status filters so that a search stays within the situation on screen.
QString TListaNotasFiscais::CondicaoDaPesquisa() const
{
    // The store travels as the list's bound parameter, never in the text.
    return QStringLiteral("where %1.CdClie = Clientes.CdClie and %1.CdLoja = :LOJA and %1.Status = :STATUS")
        .arg(QString::fromLatin1(tabelas_.cabecalho));
}

// Puts the table in front of the column, since both joined tables are in the search and a bare
// name such as CDCLIE would be ambiguous. NOME is the one listed column that belongs to CLIENTES.
QString TListaNotasFiscais::ColunaPesquisa(int coluna) const
{
    const QString campo = TListaCadastro::ColunaPesquisa(coluna);
    return (campo == QLatin1String("NOME") ? QStringLiteral("CLIENTES.") : QString::fromLatin1(tabelas_.cabecalho) + QLatin1Char('.')) + campo;
}

// Family and store are filled in even when no row is current; sale and note numbers then stay 0,
// which callers can test for.
NotaImpressa TListaNotasFiscais::NotaAtual() const
{
    NotaImpressa n;
    n.familia = familia_;
    n.loja = LojaListaNotas();
    if (!Qr_Lista->active() || Qr_Lista->isEmpty() || Qr_Lista->eof())
        return n;
    n.nboleto = Qr_Lista->fieldByName(QStringLiteral("NBOLETO")).asInteger();
    n.nf = Qr_Lista->fieldByName(QStringLiteral("NF")).asInteger();
    return n;
}

// Inclusion and alteration are switched together; their click handlers look at the buttons'
// enabled state before doing anything.
void TListaNotasFiscais::AbreEditores(bool abre)
{
    TFrameBase1->TbIncluir->setEnabled(abre);
    TFrameBase1->TbAlterar->setEnabled(abre);
}

// Creates the family's editor without a parent and records it in the family's global pointer. The
// caller shows it and must release it afterwards.
TFrm_CabNotas* TListaNotasFiscais::CriaEditor()
{
    if (familia_ == FamiliaNota::Outras)
        return Frm_CabNotasOut = new TFrm_CabNotasOut;
    return Frm_CabNotas = new TFrm_CabNotas;
}

void TListaNotasFiscais::TFrameBase1TbIncluirClick()
{
    if (!TFrameBase1->TbIncluir->isEnabled())
        return;
    protegido([&] {
        // A QPointer, because the editor may already have been destroyed when the modal call
        // returns; it turns null in that case and deleteLater is skipped.
        QPointer<TFrm_CabNotas> editor = CriaEditor();
        PreparaInclusaoNota(*editor, Qr_Lista);
        ui::modal(editor.data());
        if (editor)
            editor->deleteLater();
        // The counter as it now stands, without the leading zeros.
        LBlNota1->setText(NumeroNotaLido(LeParametrosLoja(TransacaoListaNotas(), LojaListaNotas())));
    });
}

void TListaNotasFiscais::TFrameBase1TbAlterarClick()
{
    if (!TFrameBase1->TbAlterar->isEnabled())
        return;
    if (ListaVazia())
        return;
    protegido([&] {
        QPointer<TFrm_CabNotas> editor = CriaEditor();
        // The editor is loaded from the list's current row, so the list must not be empty; that
        // was checked above.
        PreparaAlteracaoNota(*editor, *Qr_Lista);
        ui::modal(editor.data());
        if (editor)
            editor->deleteLater();
    });
}

// Deletes a pending note with its items and instalments, gives its number back and removes its
// links to the sale, all in one savepoint. Issued and cancelled notes are refused.
void TListaNotasFiscais::TFrameBase1TbExcluirClick()
{
    if (ListaVazia())
        return;
    const NotaImpressa nota = NotaAtual();
    // This looks at the row on screen, which may be out of date; the delete below tests the status
    // again in the database.
    if (Qr_Lista->fieldByName(QStringLiteral("STATUS")).asString().trimmed() != QLatin1String("P")) {
        AvisoUsuario(QStringLiteral("Somente notas fiscais pendentes podem ser excluídas."), QStringLiteral("OK"), QStringLiteral("P"));
        return;
    }
    if (!AvisoUsuario(QStringLiteral("Deseja excluir a nota ") + QString::number(nota.nf) + QStringLiteral("?"),
                      QStringLiteral("SN"), QStringLiteral("P")))
        return;
    protegido([&] {
        Transaction& t = TransacaoListaNotas();
        try {
            const QVariantMap chave = ChaveListaNotas(nota);
            EmSavepoint(t, QStringLiteral("EXCLUINOTA"), [&] {
                Query q(t.database(), t);
                // The header goes first: if another workstation has changed the note no row
                // matches, and the exception comes before items, instalments or number are
                // touched.
                q.setSql(QStringLiteral("delete from %1 where CDLOJA = :LOJA and NBOLETO = :NBOLETO and NF = :NF and STATUS = 'P'")
                             .arg(QString::fromLatin1(tabelas_.cabecalho)));
                for (auto it = chave.cbegin(); it != chave.cend(); ++it)
                    q.setParam(it.key(), it.value());
                q.execSql();
                if (q.rowsAffected() != 1)
                    throw ErroDeEntrada(QStringLiteral("A nota foi alterada em outra estação. A exclusão não foi realizada."));
                for (const QString& tabela : {QString::fromLatin1(tabelas_.itens), QString::fromLatin1(tabelas_.parcelas)})
                    ExecutaSql(t, QStringLiteral("delete from %1 where CDLOJA = :LOJA and NBOLETO = :NBOLETO and NF = :NF").arg(tabela),
                               chave);
                LiberaNumeroNota(t, nota.loja, nota.nf);
                if (familia_ == FamiliaNota::Venda) {
                    // What the note's save linked to it goes with it.
                    CarimbaNotaNaVenda(t, nota.loja, nota.nboleto, QString(), QString::number(nota.nf));
                    // Under type "1", the manual issue that Emite refuses, the sale's own columns
                    // have to be cleared here. Under other types GravaEmissaoNota writes them, at
                    // the issue, which a pending note has not reached. The test on NF leaves alone
                    // a sale that already points to another note.
                    if (LeParametrosEmissaoNota(t, nota.loja).tipoNota == QLatin1String("1"))
                        ExecutaSql(t, QStringLiteral("update CABVENDAS set NF = null, TIPONOTA = null where CDLOJA = :LOJA "
                                                     "and NBOLETO = :NBOLETO and NF = :NF"),
                                   chave);
                }
            });
        } catch (...) {
            // Rolls back before passing the error on, so that nothing half done waits in the
            // shared transaction for the next commit.
            DesfazListaNotas();
            throw;
        }
        if (GravaListaNotas())
            ReabreLista();
    });
}

// Issues with the plain form, unless the store's parameters call for the CFOP form.
void TListaNotasFiscais::TFrameBase1TbListarClick()
{
    Emite(false);
}

void TListaNotasFiscais::Image7Click()
{
    Emite(true);
}

// Issues the current note, with segundoFormulario asking for the six-line form. Each check returns
// before anything is printed or written, and the database changes only after the user confirms the
// paper.
void TListaNotasFiscais::Emite(bool segundoFormulario)
{
    protegido([&] {
        Transaction& t = TransacaoListaNotas();
        const QString loja = LojaListaNotas();
        const ParametrosEmissaoNota parametros = LeParametrosEmissaoNota(t, loja);
        if (parametros.tipoNota == QLatin1String("1")) {
            AvisoListaNotas("Nas configurações está marcado que a nota fiscal esta sendo emitida manualmente.");
            return;
        }
        if (ListaVazia())
            return;
        const NotaImpressa nota = NotaAtual();
        // Notes must be issued in rising order within the store and family. With 101 and 102 both
        // pending, 102 is refused until 101 has been issued, cancelled or deleted.
        const QVariantMap anterior = LinhaListaNotas(
            t, QStringLiteral("select count(*) as N from %1 where CDLOJA = :LOJA and STATUS = 'P' and NF < :NF").arg(QString::fromLatin1(tabelas_.cabecalho)),
            {{QStringLiteral("LOJA"), loja}, {QStringLiteral("NF"), nota.nf}});
        if (dbvalue::toInt64(anterior.value(QStringLiteral("N"))) > 0) {
            AvisoListaNotas("Foi encontrada nota pendente com numeração abaixo desta. A ordem de impressão é da menor para a maior.");
            return;
        }
        // The form works on these counters by reference, so leftovers from the previous note have
        // to be cleared before each run.
        Contadores = ContadoresImpressaoNota();
        if (familia_ == FamiliaNota::Venda) {
            const double desconto = dbvalue::toDouble(
                LinhaListaNotas(t, QStringLiteral("select DESCACRES from CABVENDAS where CDLOJA = :LOJA and NBOLETO = :N"),
                                {{QStringLiteral("LOJA"), loja}, {QStringLiteral("N"), nota.nboleto}})
                    .value(QStringLiteral("DESCACRES")));
            // Only a positive DESCACRES is a discount: 10 is handed on as 10, while -5 is handed
            // on as 0.
            Contadores.DescontoNota = desconto > 0 ? desconto : 0;
        }
        // Read from the database by the note's key, not from the grid, whose row may have been
        // loaded before another workstation changed the note.
        const QString status = dbvalue::toString(
            LinhaListaNotas(t, QStringLiteral("select STATUS from %1 where CDLOJA = :LOJA and NBOLETO = :NBOLETO and NF = :NF")
                                   .arg(QString::fromLatin1(tabelas_.cabecalho)),
                            ChaveListaNotas(nota))
                .value(QStringLiteral("STATUS"))).trimmed();
        if (status == QLatin1String("E")) {
            AvisoListaNotas("Esta nota já foi emitada.");
            return;
        }
        // A cancelled note is final: issuing it would post its finance again.
        if (status != QLatin1String("P")) {
            AvisoListaNotas("Somente notas fiscais pendentes podem ser emitidas.");
            return;
        }
        // Asked before printing so that a missing account is found while the pre-printed form is
        // still unused.
        const QString semConta = ParcelaSemContaNota(t, nota, parametros);
        if (!semConta.isEmpty()) {
            AvisoUsuario(semConta, QStringLiteral("OK"), QStringLiteral("I"));
            return;
        }
        if (!AvisoUsuario(QStringLiteral("Confirma a emissão da nota fiscal ?"), QStringLiteral("SN"), QStringLiteral("I")))
            return;
        // The store's setting wins over the button: with "C" the CFOP form is used even when the
        // second form was requested.
        const FormularioNota formulario = parametros.tipoNotaCfop == QLatin1String("C") ? FormularioNota::Cfop
                                        : segundoFormulario                              ? FormularioNota::SeisLinhas
                                                                                         : FormularioNota::Simples;
        // Has to live until GravaEmissaoNota has run, because the taxes to be stored are kept in
        // its Totais, filled while the report is laid out.
        TImpressaoNotaFiscal impressao(t, nota, formulario, Contadores);
        impressao.Prepara();
        impressao.QuickRep1.preview(this);
        // Answering no writes nothing: the note stays pending with the same number and can be
        // printed again.
        if (!AvisoUsuario(QStringLiteral("A nota foi impressa corretamente ?"), QStringLiteral("SN"), QStringLiteral("P")))
            return;
        try {
            GravaEmissaoNota(t, nota, parametros, impressao.Totais);
        } catch (...) {
            DesfazListaNotas();
            throw;
        }
        if (!GravaListaNotas())
            return;
        ReabreLista();
        Qr_Lista->locate(QStringLiteral("NBOLETO"), nota.nboleto);
    });
}

// ------------------------------------------------------------------ the two lists

TFrm_NotasFiscais::TFrm_NotasFiscais(QWidget* parent) : TListaNotasFiscais(FamiliaNota::Venda, parent)
{
    setObjectName(QStringLiteral("Frm_NotasFiscais"));
    TituloBarra = QStringLiteral("Notas fiscais de venda ");
}

TFrm_NotasFiscais::~TFrm_NotasFiscais()
{
    // Cleared only if it still points to this window, so that destroying an older list does not
    // wipe the pointer to a newer one.
    if (Frm_NotasFiscais == this)
        Frm_NotasFiscais = nullptr;
}

TFrm_NotasFiscaisOut::TFrm_NotasFiscaisOut(QWidget* parent) : TListaNotasFiscais(FamiliaNota::Outras, parent)
{
    setObjectName(QStringLiteral("Frm_NotasFiscaisOut"));
    TituloBarra = QStringLiteral("Outras notas fiscais ");
}

TFrm_NotasFiscaisOut::~TFrm_NotasFiscaisOut()
{
    if (Frm_NotasFiscaisOut == this)
        Frm_NotasFiscaisOut = nullptr;
}

// Builds the heading of the current note as texts with positions, without drawing them;
// ImprimeDireto puts them on the printer. Returns an empty list when no note is selected.
// District, city and operation come through left joins, so a missing one leaves its text blank and
// the rest is still printed.
QList<TextoDireto> TFrm_NotasFiscaisOut::CabecalhoDireto()
{
    QList<TextoDireto> textos;
    const NotaImpressa nota = NotaAtual();
    if (nota.nf == 0)
        return textos;
    Transaction& t = TransacaoListaNotas();
    const QVariantMap n = LinhaListaNotas(
        t,
        QStringLiteral("select N.NF, N.E_S, N.CFOP, N.DTEMISSAO, N.DTSAIDA, N.HRSAIDA, C.NOME, C.CGC, C.CEPRES, C.FONERES, "
                       "C.ESTRES, C.INSCEST, B.BAIRRO, CI.CIDADE, O.DESCROP from CABNOTAFISCALOUT N "
                       "join CLIENTES C on C.CDCLIE = N.CDCLIE left join BAIRRO B on B.CODBAI = C.BAIRES "
                       "left join CIDADE CI on CI.CODCID = C.CIDRES left join OPFISCAL O on O.CFOP = N.CFOP "
                       "where N.CDLOJA = :LOJA and N.NBOLETO = :NBOLETO and N.NF = :NF"),
        ChaveListaNotas(nota));
    auto v = [&](const char* c) { return dbvalue::toString(n.value(QLatin1String(c))).trimmed(); };
    auto data = [&](const char* c) { return br::date(dbvalue::toDate(n.value(QLatin1String(c)))); };
    auto em = [&](int x, int y, const QString& texto) { textos << TextoDireto{QPoint(x, y), texto}; };
    // Running height of the current line: 0, then 105, 155, 195 and 235 as the steps below are
    // added. Changing one step moves the lines after it as well.
    LinhaImpressao = 0;
    em(820, 0, NumeroNota(nota.nf));
    // The cross goes in the first box for "E" and in the second for any other value, blank
    // included.
    em(v("E_S") == QLatin1String("E") ? 530 : 630, 30, QStringLiteral("X"));
    LinhaImpressao += 105;
    em(0, LinhaImpressao, v("DESCROP"));
    em(350, LinhaImpressao, v("CFOP"));
    LinhaImpressao += 50;
    em(0, LinhaImpressao, v("NOME"));
    em(700, LinhaImpressao, v("CGC"));
    em(870, LinhaImpressao, data("DTEMISSAO"));
    LinhaImpressao += 40;
    em(500, LinhaImpressao, v("BAIRRO"));
    em(740, LinhaImpressao, v("CEPRES"));
    em(870, LinhaImpressao, data("DTSAIDA"));
    LinhaImpressao += 40;
    em(0, LinhaImpressao, v("CIDADE"));
    em(404, LinhaImpressao, v("FONERES"));
    em(590, LinhaImpressao, v("ESTRES"));
    em(710, LinhaImpressao, v("INSCEST"));
    // A note without a departure time leaves the space empty instead of printing a converted null.
    em(870, LinhaImpressao, n.value(QStringLiteral("HRSAIDA")).isNull() ? QString() : br::time(dbvalue::toTime(n.value(QStringLiteral("HRSAIDA")))));
    return textos;
}

void TFrm_NotasFiscaisOut::ImprimeDireto(QPrinter& impressora)
{
    const QList<TextoDireto> textos = CabecalhoDireto();
    QPainter pintor;
    // When the printer cannot be started, nothing is drawn and the caller is not told.
    if (!pintor.begin(&impressora))
        return;
    QFont f = pintor.font();
    f.setPointSize(7);
    pintor.setFont(f);
    // drawText places the baseline, whereas the positions give the top of the text. Adding the
    // ascent converts one to the other: with an ascent of 10, a text at height 105 is drawn at
    // 115. The font must be set before it is measured.
    const int subida = pintor.fontMetrics().ascent();
    for (const TextoDireto& t : textos)
        pintor.drawText(t.posicao + QPoint(0, subida), t.texto);
    pintor.end();
}

// Both lists open under the same menu context, which is set before the window is created or shown.
void AbreNotasFiscais()
{
    if (Frm_principal)
        Frm_principal->ContextoMenu = QStringLiteral("Emissao");
    AbreLista(Frm_NotasFiscais, QStringLiteral("Emissão / cancelamento de nota fiscal"), false);
}

void AbreNotasFiscaisOut()
{
    if (Frm_principal)
        Frm_principal->ContextoMenu = QStringLiteral("Emissao");
    AbreLista(Frm_NotasFiscaisOut, QStringLiteral("Outras notas fiscais"), false);
}
