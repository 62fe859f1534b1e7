/*
 * Prints three lists of the current store's active stock rows, all built on one query text, one
 * heading and one preview. A constructor creates the query, then lays out the bands, whose lambdas
 * read the current row later, while the report prints. A run fills in the parameters and the
 * company name, opens the query, and shows either a notice or the preview. The two menu lists have
 * a fixed condition set at construction, while the conditional list writes its statement anew on
 * each run. The query and the report live in the same object, so it must outlast the preview.
 */
#include "reports/RelEstoqueAtual.h"

#include "core/DTMQUIROVAL.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/UnitUtil.h"
#include "db/Field.h"
#include "db/Query.h"

#include <memory>

namespace {

// One line per stock row of the current store; the supplier's trade name comes with it.
QString EstoqueAtualConsulta(const QString& colunasExtras, const QString& condicao)
{
    // The extra columns are pasted straight before MERCAD.DESCRMERC, so a non-empty text must end
    // in a comma. The brackets around the condition matter when it holds an "or": without them,
    // "SDATEST < 0 or DISPONIVEL < 0" would let negative rows of other stores and inactive rows
    // through. The left join keeps products that have no supplier row.
    return QStringLiteral("select MERLOJ.STATUS, MERLOJ.LOJA, MERLOJ.CDMRC, MERLOJ.COR, MERLOJ.SDATEST, ") + colunasExtras +
           QStringLiteral("MERCAD.DESCRMERC, MERCAD.CDFRN, FORNEC.FANTASIAFORNEC\n"
                          "from MERLOJ join MERCAD on MERCAD.CDMRC = MERLOJ.CDMRC\n"
                          "left join FORNEC on FORNEC.CDFRN = MERCAD.CDFRN\n"
                          "where (") +
           condicao +
           QStringLiteral(") and MERLOJ.STATUS = 'A' and MERLOJ.LOJA = :LOJA\n"
                          "order by MERLOJ.LOJA, MERCAD.DESCRMERC, MERLOJ.COR");
}

// The run shared by both lists once the question was answered and the query set.
void EstoqueAtualExecuta(TFrm_principal& principal, TFrm_RelEstoqueNegativo& rel)
{
    // The label exists by now because each constructor has already run its layout through
    // Cabecalho.
    rel.QrLblEmpresa->setText(principal.NomeEmpresa);
    Query& q = *rel.IBQryEstoqueNegativo;
    q.setParam(QStringLiteral("LOJA"), principal.CodigoEmpresa());
    q.open();
    // At the end right after opening means no rows, so no empty preview is shown.
    if (q.eof()) {
        AvisoUsuario(QStringLiteral("Não foram encontrados registros."), QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    rel.QuickRep1.preview(&principal);
}

} // namespace

TFrm_RelEstoqueNegativo::TFrm_RelEstoqueNegativo(QObject* parent)
    : TFrm_RelEstoqueNegativo(parent, QStringLiteral("Relatório de estoque negativo"))
{
    IBQryEstoqueNegativo->setSql(EstoqueAtualConsulta(QString(), QStringLiteral("MERLOJ.SDATEST < 0")));
    // Inside this constructor the virtual call reaches this class's own layout, even if a derived
    // object were being built. Derived lists therefore use the protected constructor, which lays
    // out nothing, and call their own MontaRelatorio; otherwise the bands would be added twice.
    MontaRelatorio();
}

TFrm_RelEstoqueNegativo::TFrm_RelEstoqueNegativo(QObject* parent, const QString& titulo)
    : QObject(parent), titulo_(titulo)
{
    // The query must exist before any layout runs, since the detail band is bound to it by
    // reference. It is created with this object as its parent.
    IBQryEstoqueNegativo = new Query(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval, this);
    IBQryEstoqueNegativo->setObjectName(QStringLiteral("IBQryEstoqueNegativo"));
    QuickRep1.documentTitle = titulo;
    QuickRep1.paper = report::Paper::Letter;
}

TFrm_RelEstoqueNegativo::~TFrm_RelEstoqueNegativo() = default;

report::Band& TFrm_RelEstoqueNegativo::Cabecalho()
{
    // The band leaves room under the rule at 56 for the column captions, which each list adds
    // itself after this call.
    report::Band& cab = QuickRep1.columnHeader(78);
    cab.name = QStringLiteral("QRBand1");
    QrLblEmpresa = &cab.addLabel(QString(), 0, 2);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(12);
    cab.addLabel(QStringLiteral("Data :"), 0, 22);
    cab.addSystemData(report::SysKind::Date, 44, 22);
    cab.addLabel(QStringLiteral("Hora: "), 0, 38);
    cab.addSystemData(report::SysKind::Time, 44, 38);
    cab.addLabel(QStringLiteral("Página :"), 600, 22);
    cab.addSystemData(report::SysKind::PageNumber, 660, 22);
    // The longest title (the stock available for purchases) fills the line: it goes on the line of
    // the time, whose text is short, a point smaller.
    LblTitulo = &cab.addLabel(titulo_, 0, 38);
    LblTitulo->fullWidth().alignCenter().bold().fontSize(10);
    cab.addHLine(0, 56);
    return cab;
}

QString TFrm_RelEstoqueNegativo::NomeFornecedor() const
{
    // Cut to 15 characters for a column between 126 and 136 wide with a number beside it.
    return IBQryEstoqueNegativo->fieldByName(QStringLiteral("FANTASIAFORNEC")).asString().left(15);
}

QString TFrm_RelEstoqueNegativo::FormatoQuantidade() const
{
    // Read while the bands are laid out, not for each row, so a later change of the setting
    // reaches only lists built afterwards. Without a main window the format is empty.
    return Frm_principal ? Frm_principal->FormatoDecimais : QString();
}

void TFrm_RelEstoqueNegativo::MontaRelatorio()
{
    report::Band& cab = Cabecalho();
    const struct {
        const char* titulo;
        double x;
    } titulos[] = {{"Código", 0}, {"Embal.", 110}, {"Descrição", 190}, {"Fornecedor", 490}, {"Qtde", 620}};
    for (const auto& t : titulos)
        cab.addLabel(QString::fromUtf8(t.titulo), t.x, 60).bold();

    report::Band& linha = QuickRep1.detail(*IBQryEstoqueNegativo, 16);
    linha.name = QStringLiteral("Detalhe");
    linha.addField(QStringLiteral("CDMRC"), 0, 0, 106);
    linha.addField(QStringLiteral("COR"), 110, 0, 76);
    linha.addExpression([this] { return IBQryEstoqueNegativo->fieldByName(QStringLiteral("DESCRMERC")).asString().left(40); }, 190, 0, 296);
    linha.addExpression([this] { return NomeFornecedor(); }, 490, 0, 126);
    linha.addField(QStringLiteral("SDATEST"), 620, 0, 80).format(FormatoQuantidade()).alignRight();

    report::Band& sumario = QuickRep1.summary(22);
    sumario.name = QStringLiteral("Sumario");
    sumario.frame.top = true;
    sumario.addLabel(QStringLiteral("Quantidade de Registros :"), 0, 4).bold();
    // Evaluated when the summary prints, after the detail lines; during the layout the query is
    // still closed.
    sumario.addExpression([this] { return QString::number(IBQryEstoqueNegativo->recordCount()); }, 200, 4);
}

TFrm_RelEstoqueDisp::TFrm_RelEstoqueDisp(QObject* parent)
    : TFrm_RelEstoqueNegativo(parent, QStringLiteral("Relatório de estoque disponível para compras"))
{
    // Either figure below zero lists the row: a balance of 5 with 8 in PEDCLIE leaves -3
    // available, so it appears although there is stock.
    IBQryEstoqueNegativo->setSql(EstoqueAtualConsulta(QStringLiteral("MERLOJ.PEDCLIE, MERLOJ.PEDFORN, MERLOJ.DISPONIVEL, "),
                                          QStringLiteral("MERLOJ.SDATEST < 0 or MERLOJ.DISPONIVEL < 0")));
    // The last column ends at 920 (840 + 80), against at most 720 in the other lists, hence the
    // turned page.
    QuickRep1.orientation = report::Orientation::Landscape;
    MontaRelatorio();
}

void TFrm_RelEstoqueDisp::MontaRelatorio()
{
    report::Band& cab = Cabecalho();
    const struct {
        const char* cima;
        const char* baixo;
        double x;
    } titulos[] = {{"Código", "", 0},       {"Descrição", "", 110},   {"Fornecedor", "", 420}, {"Estoque", "", 560},
                   {"Ped.", "Venda", 650}, {"Disponível", "", 740}, {"Ped.", "Compra", 840}};
    for (const auto& t : titulos) {
        cab.addLabel(QString::fromUtf8(t.cima), t.x, 58).bold();
        // An empty literal starts with its terminating zero, so one-line captions add no second
        // label.
        if (*t.baixo)
            cab.addLabel(QString::fromUtf8(t.baixo), t.x, 68).bold();
    }
    // The second caption line starts at 68 and needs more than the 78 set by Cabecalho.
    cab.height = 84;

    const QString formato = FormatoQuantidade();
    report::Band& linha = QuickRep1.detail(*IBQryEstoqueNegativo, 16);
    linha.name = QStringLiteral("BandaDetalhe");
    linha.addField(QStringLiteral("CDMRC"), 0, 0, 106);
    linha.addExpression([this] { return IBQryEstoqueNegativo->fieldByName(QStringLiteral("DESCRMERC")).asString().left(40); }, 110, 0, 306);
    linha.addExpression([this] { return NomeFornecedor(); }, 420, 0, 136);
    linha.addField(QStringLiteral("SDATEST"), 560, 0, 80).format(formato).alignRight();
    linha.addField(QStringLiteral("PEDCLIE"), 650, 0, 80).format(formato).alignRight();
    linha.addField(QStringLiteral("DISPONIVEL"), 740, 0, 90).format(formato).alignRight();
    linha.addField(QStringLiteral("PEDFORN"), 840, 0, 80).format(formato).alignRight();

    report::Band& sumario = QuickRep1.summary(22);
    sumario.name = QStringLiteral("QRBand5");
    sumario.frame.top = true;
    sumario.addLabel(QStringLiteral("Quantidade de produtos :"), 0, 4).bold();
    sumario.addExpression([this] { return QString::number(IBQryEstoqueNegativo->recordCount()); }, 200, 4);
}

bool DisponivelCalculado()
{
    Query q(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval);
    // In Firebird's system tables a column points to its field definition through
    // RDB$FIELD_SOURCE, and RDB$COMPUTED_BLR is filled only for a computed one. Unquoted names are
    // stored in upper case, so the literals must be too.
    q.setSql(QStringLiteral("select f.RDB$COMPUTED_BLR from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                            "where rf.RDB$RELATION_NAME = 'MERLOJ' and rf.RDB$FIELD_NAME = 'DISPONIVEL'"));
    q.open();
    // False for a plain stored column, and also when the column is not there at all.
    return !q.eof() && !q.field(0).isNull();
}

void RelEstoqueNegativoClick(TFrm_principal& principal)
{
    if (!AvisoUsuario(QStringLiteral("Deseja imprimir o relatório de estoque negativo ?"), QStringLiteral("SN"), QStringLiteral("P")))
        return;
    TFrm_RelEstoqueNegativo rel;
    EstoqueAtualExecuta(principal, rel);
}

void RelEstoqueDisponivelClick(TFrm_principal& principal)
{
    if (!AvisoUsuario(QStringLiteral("Deseja imprimir o relatório de estoque disponível para compras ?"), QStringLiteral("SN"),
                      QStringLiteral("P")))
        return;
    TFrm_RelEstoqueDisp rel;
    // The list object already holds its statement but has not opened it, so the refresh below is
    // committed before the first row is read.
    if (!DisponivelCalculado()) {
        // An older database keeps the figure in a stored column: bring every row up to date in one
        // commit, so that no workstation reads it half refreshed.
        Query* q = DmQuiroval->IBQAux2;
        // This auxiliary query belongs to the data module and may still be open from another use,
        // so it is closed before its text is replaced.
        q->close();
        q->setSql(QStringLiteral("Update merloj set Disponivel=SDATEST-PEDCLIE "));
        q->execSql();
        // If the commit reports failure the run ends here, before a list could be opened on
        // figures that were not saved.
        if (!principal.GravaBanco())
            return;
    }
    EstoqueAtualExecuta(principal, rel);
}

TRelEstoqueCondicionalLista::TRelEstoqueCondicionalLista(QObject* parent)
    : TFrm_RelEstoqueNegativo(parent, QStringLiteral("Relatório de estoque menor ou igual a "))
{
    // Only the bands are built here. The statement depends on the arguments of Executa, and the
    // detail band is bound to the query object, not to its text.
    MontaRelatorio();
}

void TRelEstoqueCondicionalLista::MontaRelatorio()
{
    report::Band& cab = Cabecalho();
    const struct {
        const char* titulo;
        double x;
    } titulos[] = {{"Código", 0}, {"Embal.", 100}, {"Descrição", 170}, {"Unidade", 450}, {"Fornecedor", 510}, {"Qtde", 640}};
    for (const auto& t : titulos)
        cab.addLabel(QString::fromUtf8(t.titulo), t.x, 60).bold();

    report::Band& linha = QuickRep1.detail(*IBQryEstoqueNegativo, 16);
    linha.name = QStringLiteral("Detalhe");
    linha.addField(QStringLiteral("CDMRC"), 0, 0, 96);
    linha.addField(QStringLiteral("COR"), 100, 0, 66);
    linha.addField(QStringLiteral("DESCRMERC"), 170, 0, 276);
    linha.addField(QStringLiteral("CDUND"), 450, 0, 56);
    linha.addExpression([this] { return NomeFornecedor(); }, 510, 0, 126);
    linha.addField(QStringLiteral("SDATEST"), 640, 0, 80).format(FormatoQuantidade()).alignRight();

    report::Band& sumario = QuickRep1.summary(22);
    sumario.name = QStringLiteral("Sumario");
    sumario.frame.top = true;
    sumario.addLabel(QStringLiteral("Quantidade de Registros :"), 0, 4).bold();
    sumario.addExpression([this] { return QString::number(IBQryEstoqueNegativo->recordCount()); }, 200, 4);
}

bool TRelEstoqueCondicionalLista::Executa(bool maior, qint64 figura, bool zerados, const QString& fornecedor, QWidget* janela)
{
    // Only the "at most" form names :MINIMO. With a figure of 10 it lists balances from 1 to 10,
    // or from 0 to 10 with `zerados`; the "at least" form has no other bound.
    QString condicao = maior ? QStringLiteral("MERLOJ.SDATEST >= :FIGURA")
                             : QStringLiteral("MERLOJ.SDATEST <= :FIGURA and MERLOJ.SDATEST >= :MINIMO");
    condicao += QStringLiteral(" and MERCAD.STATUS = 'A'");
    // The same test decides below whether :FORNECEDOR is set; the two must agree, or the statement
    // and its parameters would not match.
    if (!fornecedor.isEmpty())
        condicao += QStringLiteral(" and MERCAD.CDFRN = :FORNECEDOR");
    Query& q = *IBQryEstoqueNegativo;
    // Closing first lets the same object run again with another condition.
    q.close();
    q.setSql(EstoqueAtualConsulta(QStringLiteral("MERCAD.CDUND, "), condicao));
    q.setParam(QStringLiteral("FIGURA"), figura);
    if (!maior)
        q.setParam(QStringLiteral("MINIMO"), zerados ? 0 : 1);
    if (!fornecedor.isEmpty())
        q.setParam(QStringLiteral("FORNECEDOR"), fornecedor.toLongLong());
    // Replaces the title given at construction, which has neither the figure nor the chosen
    // direction.
    LblTitulo->setText((maior ? QStringLiteral("Relatório de estoque maior ou igual a ") : QStringLiteral("Relatório de estoque menor ou igual a ")) +
                       QString::number(figura));
    // This false comes without a message: there is no main window to give the store and the
    // company name.
    if (!Frm_principal)
        return false;
    q.setParam(QStringLiteral("LOJA"), Frm_principal->CodigoEmpresa());
    QrLblEmpresa->setText(Frm_principal->NomeEmpresa);
    q.open();
    if (q.eof()) {
        AvisoUsuario(QStringLiteral("Não foram encontrados registros."), QStringLiteral("OK"), QStringLiteral("I"));
        return false;
    }
    QuickRep1.preview(janela);
    return true;
}
