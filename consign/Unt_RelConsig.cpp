/*
 * Prints the consignments of a period with what was sent, returned and left of each product, and
 * the value of the balance. The filter window collects the choices, SqlRelConsig turns them into a
 * query with its parameters, and the report runs over QryRel with groups by destination store and
 * by consignment. The layout is built on the first listing and kept; its closures read the current
 * row, the radio groups and the running totals while printing. Rows left out by LinhaOculta are
 * dropped during printing, not by the SQL. A user tied to a representative can list only that
 * representative's consignments.
 */
#include "consign/Unt_RelConsig.h"

#include "consign/DevolucaoConsignacao.h"
#include "core/ClientesRepresentante.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/Marca.h"
#include "core/MenuPrincipal.h"
#include "core/TelaPar.h"
#include "core/senha.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/UntFrameRelatorios.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "registers/DetalhesFun.h"
#include "sales/RegrasVendas.h"
#include "stock/TelaTransferencia.h"

#include <QApplication>
#include <QDateTime>
#include <QFont>
#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace {

// Fills the parts the lookups here have in common. The condition is passed with its own "where"
// and repeats the one inside the SQL, so the two texts must be changed together. Titles are
// decoded as UTF-8, because they may carry accents, and the SQL parts as Latin-1.
BuscaTelaCampo BuscaRelConsig(const char* titulo, const char* pesquisa, const char* sql, const char* tabela,
                              const char* condicao, QList<ColunaBusca> colunas, const char* chave,
                              const char* descricao)
{
    BuscaTelaCampo b;
    // Only a starting value: the store, product and group lookups that call this function each
    // replace it with the query of their own table.
    b.consulta = DmQuiroval ? DmQuiroval->Qr_Func : nullptr;
    b.titulo = QString::fromUtf8(titulo);
    b.tituloPesquisa = QString::fromUtf8(pesquisa);
    b.sql = QString::fromLatin1(sql);
    b.tabela = QString::fromLatin1(tabela);
    b.condicao = QString::fromLatin1(condicao);
    b.colunas = std::move(colunas);
    b.chave = QString::fromLatin1(chave);
    b.descricao = QString::fromLatin1(descricao);
    return b;
}

} // namespace

// Returns the SQL and adds to p exactly the parameters that text names. A filter left empty adds
// neither a condition nor a parameter, so the two stay matched.
QString SqlRelConsig(const FiltroRelConsig& f, QVariantMap* p)
{
    // The inner join drops consignments without items. The left joins keep an item whose product
    // or store record is missing, with empty descriptions. The header number is cast to text
    // because the items hold it as text.
    QString sql = QStringLiteral(
        "select C.NDOCUM, C.DTDOCUM, C.NF, C.SITUACAO, C.LOJADEST, L.FANTASIA, I.CDMRC, M.DESCRMERC, I.QUANTIDADE, "
        "coalesce(I.QTDE_DEVOL, 0) as QTDE_DEVOL, coalesce(I.CUSTO, 0) as CUSTO from CABCONSIG C "
        "join CONSIG_ITENS I on I.NDOCUM = cast(C.NDOCUM as varchar(10)) left join MERCAD M on M.CDMRC = I.CDMRC "
        "left join LOJA L on L.CDLOJA = C.LOJADEST where C.DTDOCUM >= :INICIO and C.DTDOCUM < :FIMMAIS1");
    p->insert(QStringLiteral("INICIO"), QDateTime(f.inicio, QTime(0, 0)));
    // The end is exclusive and one day later, so documents with a time of day on the last date are
    // still found. For a final date of 31/01 the limit is 01/02 at 00:00, and a document of 31/01
    // at 18:30 is included.
    p->insert(QStringLiteral("FIMMAIS1"), QDateTime(f.fim.addDays(1), QTime(0, 0)));
    // 0 asks for pending and 1 for closed consignments. Other values, such as 2 for all, add no
    // condition.
    if (f.situacao == 0 || f.situacao == 1) {
        sql += QStringLiteral(" and C.SITUACAO = :SITUACAO");
        p->insert(QStringLiteral("SITUACAO"), f.situacao == 0 ? QStringLiteral("P") : QStringLiteral("F"));
    }
    // Each filter value is paired with its condition by address, so the table must be used while f
    // is alive, as it is here. A new filter needs only one more line.
    const std::pair<const QString*, const char*> condicoes[] = {{&f.destino, "C.LOJADEST = :LOJADEST"},
                                                                {&f.grupo, "M.CDGRUPO = :CDGRUPO"},
                                                                {&f.produto, "I.CDMRC = :CDMRC"},
                                                                {&f.representante, "C.CDCOM = :CDCOM"}};
    for (const auto& [valor, condicao] : condicoes) {
        if (valor->isEmpty())
            continue;
        const QString c = QString::fromLatin1(condicao);
        sql += QStringLiteral(" and ") + c;
        // The parameter name is whatever follows the colon: "C.CDCOM = :CDCOM" gives CDCOM. Each
        // condition must therefore hold one parameter and end with it.
        p->insert(c.mid(c.indexOf(QLatin1Char(':')) + 1), *valor);
    }
    // The report groups by store and then by consignment. Ordering by store keeps all rows of a
    // customer together. Ordering by number can bring a customer back: consignments 1, 2 and 3 for
    // stores A, B and A give the rows in the order A, B, A.
    sql += f.porCliente ? QStringLiteral(" order by C.LOJADEST, C.NDOCUM, I.CDMRC, C.DTDOCUM")
                        : QStringLiteral(" order by C.NDOCUM, C.LOJADEST, I.CDMRC, C.DTDOCUM");
    return sql;
}

TFrm_RelConsig::TFrm_RelConsig(QWidget* parent) : TFiltroRelatorio(parent)
{
    setObjectName(QStringLiteral("Frm_RelConsig"));
    setWindowTitle(QStringLiteral("Consignação de produtos"));
    resize(665, 400);
    move(105, 113);
    TFrame11->Label1->setText(QStringLiteral("Consignação de produtos "));

    Edt_Loja = NovoEdit("Edt_Loja", QStringLiteral("Consignado..............."), 8, 8, 50, 3);
    LblLoja = NovoRotulo("LblLoja", Edt_Loja);
    // The lookup excludes the store returned by LojaDaTransferencia(). Its parameter serves both
    // the SQL and the search condition, since each of them names :CDLOJA.
    NovoBotao("BtnLoja", Edt_Loja, [] {
        BuscaTelaCampo b = BuscaRelConsig(
            "Pesquisar por Loja", "", "select * from LOJA where CDLOJA <> :CDLOJA", "LOJA", "where CDLOJA <> :CDLOJA",
            {{QStringLiteral("CDLOJA"), QStringLiteral("Código")},
             {QStringLiteral("RAZAO"), QStringLiteral("Nome/Razão Social"), 300},
             {QStringLiteral("FANTASIA"), QStringLiteral("Nome fantasia"), 250},
             {QStringLiteral("CGC"), QStringLiteral("CNPJ"), 130},
             {QStringLiteral("CPF"), QStringLiteral("CPF"), 100}},
            "CDLOJA", "FANTASIA");
        b.consulta = DmQuiroval->Qr_Local;
        b.parametros = {{QStringLiteral("CDLOJA"), LojaDaTransferencia()}};
        return b;
    }, LblLoja);
    Edt_Produto = NovoEdit("Edt_Produto", QStringLiteral("Produto ....................."), 8, 34, 130, 14);
    LblProduto = NovoRotulo("LblProduto", Edt_Produto);
    NovoBotao("BtnProduto", Edt_Produto, [] {
        // Offers only active products marked for sale. The two tests stand in both the SQL and the
        // condition, so a search inside the lookup keeps them.
        BuscaTelaCampo b = BuscaRelConsig(
            "Produtos", "Pesquisa em produtos", "select * from MERCAD where VENDASN = 'S' and STATUS = 'A'", "MERCAD",
            "where VENDASN = 'S' and STATUS = 'A'",
            {{QStringLiteral("CDMRC"), QStringLiteral("Código"), 110},
             {QStringLiteral("DESCRMERC"), QStringLiteral("Descrição"), 700}},
            "CDMRC", "DESCRMERC");
        b.consulta = DmQuiroval->Qr_Produtos;
        return b;
    }, LblProduto);
    Edt_Repr = NovoEdit("Edt_Repr", QStringLiteral("Representante .........."), 8, 60, 50, 3);
    LblRepr = NovoRotulo("LblRepr", Edt_Repr);
    NovoBotao("BtnRepr", Edt_Repr, [] {
        BuscaTelaCampo b = BuscaRepresentantes(RepresentantesBusca::Todos);
        // Renames the second column of a shared lookup for this window alone. It relies on that
        // lookup having at least two columns.
        b.colunas[1].titulo = QStringLiteral("Nome");
        return b;
    }, LblRepr);
    Edt_Grupo = NovoEdit("Edt_Grupo", QStringLiteral("Grupo  ......................."), 8, 86, 50, 3);
    LblGrupo = NovoRotulo("LblGrupo", Edt_Grupo);
    NovoBotao("BtnGrupo", Edt_Grupo, [] {
        BuscaTelaCampo b = BuscaRelConsig("Grupos", "Pesquisa em grupos", "select * from GRUPO", "GRUPO", "",
                                          {{QStringLiteral("CDGRUPO"), QStringLiteral("Código")},
                                           {QStringLiteral("DESCRGRUPO"), QStringLiteral("Descrição"), 800}},
                                          "CDGRUPO", "DESCRGRUPO");
        b.consulta = DmQuiroval->Qr_Grupos;
        return b;
    }, LblGrupo);
    for (QLineEdit* e : {Edt_Loja, Edt_Produto, Edt_Repr, Edt_Grupo})
        ForcaMaiusculas(e);

    // Builds a date box with its label. Both dates start at today, so an untouched window lists a
    // single day.
    auto data = [this](const char* nome, const QString& legenda, int y) {
        auto* l = new QLabel(legenda, Panel1);
        l->setGeometry(8, y + 2, 170, 17);
        auto* d = new QDateEdit(QDate::currentDate(), Panel1);
        d->setObjectName(QString::fromLatin1(nome));
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        d->setGeometry(180, y, 110, 21);
        Controla(d);
        return d;
    };
    Dtp_Data1 = data("Dtp_Data1", QStringLiteral("Data inicial  .............."), 112);
    Dtp_Data2 = data("Dtp_Data2", QStringLiteral("Data final .................."), 138);

    // The position of each option is used as a number: SqlRelConsig reads 0 as pending and 1 as
    // closed, and the listing picks its title by the same index. The options cannot be reordered
    // on their own.
    RgSituacao = new TRadioGroup(QStringLiteral("Imprimir consignação"),
                                 {QStringLiteral("Pendentes"), QStringLiteral("Fechados"), QStringLiteral("Todos")}, Panel1);
    RgSituacao->setObjectName(QStringLiteral("RgSituacao"));
    RgSituacao->setGeometry(8, 170, 150, 84);
    RgSituacao->setItemIndex(0);
    // Index 0 orders by consignment and any other by customer. Customer is preselected.
    RgOrdem = new TRadioGroup(QStringLiteral("Ordem do relatório"),
                              {QStringLiteral("Consignação"), QStringLiteral("Cliente")}, Panel1);
    RgOrdem->setObjectName(QStringLiteral("RgOrdem"));
    RgOrdem->setGeometry(170, 170, 150, 64);
    RgOrdem->setItemIndex(1);
    // Index 0, the preselected "Sim", leaves out lines with no balance. LinhaOculta and the
    // consignment header both test for it.
    RgQuantidade = new TRadioGroup(QStringLiteral("Quantidade <> 0"), {QStringLiteral("Sim"), QStringLiteral("Não")},
                                   Panel1);
    RgQuantidade->setObjectName(QStringLiteral("RgQuantidade"));
    RgQuantidade->setGeometry(332, 170, 150, 64);
    RgQuantidade->setItemIndex(0);

    AdicionaFiltro({Edt_Loja, nullptr, LblLoja, QStringLiteral("FANTASIA"), QStringLiteral("CDLOJA"),
                    QStringLiteral("LOJA"), false, QStringLiteral("A empresa não foi cadastrada."), true});
    // Besides the description lookup, the product filter carries the extra pair STATUS and A,
    // which the other three filters do not have.
    AdicionaFiltro({Edt_Produto, nullptr, LblProduto, QStringLiteral("DESCRMERC"), QStringLiteral("CDMRC"),
                    QStringLiteral("MERCAD"), false, QStringLiteral("O produto não foi cadastrado."), true, false,
                    QStringLiteral("STATUS"), QStringLiteral("A")});
    AdicionaFiltro({Edt_Repr, nullptr, LblRepr, QStringLiteral("NOMECOMIS"), QStringLiteral("CDCOM"),
                    QStringLiteral("COMIS"), false, QStringLiteral("O representante não foi cadastrado."), true});
    AdicionaFiltro({Edt_Grupo, nullptr, LblGrupo, QStringLiteral("DESCRGRUPO"), QStringLiteral("CDGRUPO"),
                    QStringLiteral("GRUPO"), false, QStringLiteral("O código do grupo não foi encontrado.")});

    // The window is the parent, so Qt deletes the query with it. The report's closures keep a
    // reference to this object, so it must not be replaced after the layout is built.
    QryRel = new Query(DmQuiroval->DbQuiroval, this);
    QryRel->setObjectName(QStringLiteral("QryRel"));
    // A user tied to a representative: read once, the code the report always uses.
    if (const std::optional<RestricaoClientes> r = RestricaoClientes::ParaListar())
        representanteUsuario_ = r->cdcom;
    else
        representanteUsuario_ = QStringLiteral("\x01");   // unreadable: nothing may be printed
    Dtp_Data1->setFocus();
}

TFrm_RelConsig::~TFrm_RelConsig() = default;

bool TFrm_RelConsig::RepresentanteAutorizado()
{
    // An empty stored code means an unrestricted user, for whom any field content is accepted.
    // Otherwise the trimmed field must equal the stored code: a user tied to 012 passes with 012
    // and is stopped with 015 or an empty field. The value set when the restriction cannot be read
    // is not empty, so it does not count as unrestricted.
    if (representanteUsuario_.isEmpty() || Edt_Repr->text().trimmed() == representanteUsuario_)
        return true;
    QApplication::beep();
    AvisoUsuario(QStringLiteral("Código do representante não autorizado."), QStringLiteral("OK"), QStringLiteral("I"));
    Edt_Repr->setFocus();
    return false;
}

bool TFrm_RelConsig::eventFilter(QObject* watched, QEvent* event)
{
    // The check runs as the user leaves the representative field. Switching windows or opening a
    // popup is exempt, because the field is not really being left; the message box itself also
    // takes the focus that way and would otherwise cause a second warning.
    if (watched == Edt_Repr && event->type() == QEvent::FocusOut) {
        const auto razao = static_cast<QFocusEvent*>(event)->reason();
        if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason && !RepresentanteAutorizado())
            return true;
    }
    return TFiltroRelatorio::eventFilter(watched, event);
}

// Works on the row where QryRel stands, so it has a meaning only while the report is on a detail
// row.
double TFrm_RelConsig::Saldo() const
{
    // Returns of 0,7 and 0,2 of 0,9 sent leave nothing, as the closing rule counts it, not a
    // rounding remainder.
    const double saldo = QryRel->fieldByName(QStringLiteral("QUANTIDADE")).asFloat()
                         - QryRel->fieldByName(QStringLiteral("QTDE_DEVOL")).asFloat();
    // A difference within the tolerance becomes exactly 0.0, which is what lets LinhaOculta
    // compare with ==. A larger one is returned unrounded, and it is negative if more was returned
    // than sent.
    return std::abs(saldo) <= kToleranciaDevConsig ? 0.0 : saldo;
}

bool TFrm_RelConsig::LinhaOculta() const
{
    const bool devolvida = Saldo() == 0.0;
    return devolvida && (RgQuantidade->ItemIndex() == 0 || RgSituacao->ItemIndex() == 0);
}

void TFrm_RelConsig::TFrame11TbListarClick()
{
    // The descriptions are checked first, and the representative only if they pass. The second
    // check is needed here too, since listing can be asked for without the focus leaving that
    // field in the usual way.
    if (!DescricoesF2() || !RepresentanteAutorizado())
        return;
    FiltroRelConsig f;
    f.destino = Edt_Loja->text().trimmed();
    f.produto = Edt_Produto->text().trimmed();
    // The user's own representative, whatever the field holds.
    f.representante = representanteUsuario_.isEmpty() ? Edt_Repr->text().trimmed() : representanteUsuario_;
    f.grupo = Edt_Grupo->text().trimmed();
    f.inicio = Dtp_Data1->date();
    f.fim = Dtp_Data2->date();
    f.situacao = RgSituacao->ItemIndex();
    f.porCliente = RgOrdem->ItemIndex() != 0;
    ConsultaRel c;
    c.sql = SqlRelConsig(f, &c.parametros);
    // QrLblEmpresa is set by MontaRelatorio, so it also tells whether the layout exists. Building
    // it again would add the same groups and bands a second time to the same report. It must come
    // before the title is set, because that label is created there too.
    if (!QrLblEmpresa)
        MontaRelatorio();
    static const char* const titulos[] = {"Pedidos pendentes", "Pedidos atendidos", "Todos pedidos"};
    // The clamp keeps the index within the three titles: -1 would use the first one and 3 the
    // last.
    QrLblTitulo->setText(QString::fromUtf8(titulos[std::max(0, std::min(2, f.situacao))]));
    c.linha = QStringLiteral("Filtro: ");
    if (!f.destino.isEmpty())
        c.linha += QStringLiteral(" e consignado ") + LblLoja->text();
    if (!f.grupo.isEmpty())
        c.linha += QStringLiteral(" e grupo ") + LblGrupo->text();
    // The period is always part of the filter line, while the other parts appear only when their
    // field is filled. The final date is printed as chosen, not with the extra day used in the
    // SQL.
    c.linha += QStringLiteral(". Data entre ") + br::date(f.inicio) + QStringLiteral(" e ") + br::date(f.fim);
    if (!f.produto.isEmpty())
        c.linha += QStringLiteral(" e produto ") + f.produto;
    if (!Edt_Repr->text().trimmed().isEmpty())
        c.linha += QStringLiteral(". Representante=") + LblRepr->text();
    ListaRelatorio(*QryRel, c, QuickRep1, QrLblEmpresa, QrLblParametros);
}

// Describes the layout once. The closures given to the bands run later, at each printing, so they
// pick up the rows and options of that moment and not those of the time of building.
void TFrm_RelConsig::MontaRelatorio()
{
    report::Report& r = QuickRep1;
    r.documentTitle = QStringLiteral("Consignação de produtos");
    r.paper = report::Paper::Letter;
    r.orientation = report::Orientation::Portrait;
    // The report object is reused, so the totals must return to zero at the start of each
    // printing. Otherwise a second listing would start from the grand total of the first.
    r.beforePrint = [this](report::Report&, bool&) {
        TotalCliente = TotalPedido = TotalGeral = Decimal(0, 2);
        SaldoGeral = 0;
    };
    Query& q = *QryRel;
    // Makes a closure that reads the named field as text from the current row. It keeps the
    // pointer to the name, so the name must outlive the report, as the string literals used here
    // do.
    auto campo = [&q](const char* nome) { return [&q, nome] { return q.fieldByName(QLatin1String(nome)).asString(); }; };

    report::Band& cab = r.pageHeader(110);
    cab.name = QStringLiteral("Cabecalho");
    cab.font = QFont(QStringLiteral("Arial"), 8);
    QrLblEmpresa = &cab.addLabel(QString(), 0, 2);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(12);
    QrLblTitulo = &cab.addLabel(QString(), 0, 22);
    QrLblTitulo->fullWidth().alignCenter().bold().fontSize(11);
    cab.addLabel(QStringLiteral("Página :"), 620, 2);
    cab.addSystemData(report::SysKind::PageNumber, 680, 2);
    cab.addLabel(QStringLiteral("Data "), 0, 2);
    cab.addSystemData(report::SysKind::Date, 40, 2);
    cab.addLabel(QStringLiteral("Hora"), 0, 16);
    cab.addSystemData(report::SysKind::Time, 40, 16);
    QrLblParametros = &cab.addLabel(QString(), 0, 44, 720);
    cab.addHLine(0, 62);
    // The column headings take two lines, this one at 66 and the next at 80. Equal x positions
    // join the words, so 380 reads "Qtde" over "Entrada". The x values also match the detail
    // fields, apart from the right-aligned balance.
    const std::pair<const char*, double> titulos[] = {{"Produto", 0},   {"Qtde", 380},    {"Qtde", 440},
                                                      {"Saldo", 500},   {"Valor", 560},   {"Valor", 640}};
    for (const auto& [t, x] : titulos)
        cab.addLabel(QString::fromUtf8(t), x, 66).bold();
    const std::pair<const char*, double> segundos[] = {{"Entrada", 380}, {"Saída", 440}, {"Unitário", 560},
                                                       {"Total", 640}};
    for (const auto& [t, x] : segundos)
        cab.addLabel(QString::fromUtf8(t), x, 80).bold();
    cab.addHLine(0, 98);

    // The customer group is added before the consignment group, matching the customer ordering of
    // the SQL, where the consignments lie within each store.
    report::Group& cliente = r.addGroup(QStringLiteral("LOJADEST"));
    report::Band& cabCliente = cliente.header(20);
    cabCliente.name = QStringLiteral("GrupoCliente");
    cabCliente.addLabel(QStringLiteral("Cliente: "), 0, 2).bold();
    cabCliente.addExpression([campo] { return campo("LOJADEST")() + QStringLiteral(" - ") + campo("FANTASIA")(); }, 60, 2, 500);
    report::Band& rodCliente = cliente.footer(20);
    rodCliente.name = QStringLiteral("RodapeCliente");
    rodCliente.addLabel(QStringLiteral("Total do cliente"), 400, 2).bold();
    rodCliente.addExpression([this] { return FormataValorVenda(TotalCliente); }, 620, 2, 80).alignRight();
    // The footer is left out when the total is zero, as happens when all the customer's lines were
    // hidden or their value is zero.
    rodCliente.beforePrint = [this](report::Band&, bool& imprime) { imprime = TotalCliente.units() != 0; };
    // Clears the total for the next customer. The flag passed in is ignored, so the reset does not
    // depend on whether the footer was printed.
    rodCliente.afterPrint = [this](report::Band&, bool) { TotalCliente = Decimal(0, 2); };

    report::Group& pedido = r.addGroup(QStringLiteral("NDOCUM"));
    report::Band& cabPedido = pedido.header(20);
    cabPedido.name = QStringLiteral("GrupoConsignacao");
    cabPedido.addLabel(QStringLiteral("Consignação nº"), 0, 2);
    cabPedido.addExpression(campo("NDOCUM"), 98, 2);
    cabPedido.addLabel(QStringLiteral("N.F. nº"), 170, 2);
    cabPedido.addExpression(campo("NF"), 220, 2);
    cabPedido.addLabel(QStringLiteral("Data :"), 300, 2);
    cabPedido.addExpression([&q] { return br::date(q.fieldByName(QStringLiteral("DTDOCUM")).asDate()); }, 340, 2);
    cabPedido.addExpression(campo("SITUACAO"), 440, 2);
    // A closed consignment has no header when only what is left is asked.
    cabPedido.beforePrint = [this, &q](report::Band&, bool& imprime) {
        // The test looks at the situation stored in the document, not at the balance of its lines.
        // With "Não" chosen the header of a closed consignment prints as usual.
        imprime = !(RgQuantidade->ItemIndex() == 0 && q.fieldByName(QStringLiteral("SITUACAO")).asString() == "F");
    };
    report::Band& rodPedido = pedido.footer(20);
    rodPedido.name = QStringLiteral("RodapeConsignacao");
    rodPedido.addLabel(QStringLiteral("Total pedido (R$)"), 400, 2).bold();
    rodPedido.addExpression([this] { return FormataValorVenda(TotalPedido); }, 620, 2, 80).alignRight();
    rodPedido.beforePrint = [this](report::Band&, bool& imprime) { imprime = TotalPedido.units() != 0; };
    // Same arrangement as the customer's total, one level down: each consignment starts again from
    // zero while the customer and grand totals keep growing.
    rodPedido.afterPrint = [this](report::Band&, bool) { TotalPedido = Decimal(0, 2); };

    report::Band& linha = r.detail(q, 16);
    linha.name = QStringLiteral("Detalhe");
    linha.font = QFont(QStringLiteral("Arial"), 8);
    linha.addField(QStringLiteral("CDMRC"), 0, 0, 100);
    linha.addField(QStringLiteral("DESCRMERC"), 100, 0, 270);
    linha.addField(QStringLiteral("QUANTIDADE"), 380, 0, 50).alignRight();
    linha.addField(QStringLiteral("QTDE_DEVOL"), 440, 0, 50).alignRight();
    // Uses Saldo() instead of subtracting the two fields, so the printed balance and the decision
    // to hide the line come from the same figure.
    linha.addExpression([this] { return br::number(Saldo(), 2); }, 490, 0, 60).alignRight();
    linha.addField(QStringLiteral("CUSTO"), 560, 0, 70).format(QStringLiteral(",0.00")).alignRight();
    // The line's value: the balance times the unit cost in exact decimals, rounded once; the totals
    // add the lines as printed.
    linha.addExpression([this] { return FormataValorVenda(valorLinha_); }, 640, 0, 60).alignRight();
    // A row left out counts nowhere.
    linha.beforePrint = [this, &q](report::Band&, bool& imprime) {
        // Decides whether the line prints and, if so, computes its value before the band's
        // expressions show it. The early return for a hidden line skips every total, so the
        // footers agree with the lines on paper.
        imprime = !LinhaOculta();
        if (!imprime)
            return;
        // The balance is a double, so it is first fixed to six decimals and then multiplied. A
        // balance of 2.5 at a cost of 3.33 gives 8.325, brought to two decimals in that single
        // step. An empty result from either the conversion or the product ends in the same error.
        const std::optional<Decimal> saldo = Decimal::fromDouble(Saldo(), 6);
        const std::optional<Decimal> valor = saldo ? saldo->times(q.fieldByName(QStringLiteral("CUSTO")).asDecimal(), 2) : std::nullopt;
        if (!valor)
            throw ErroDeEntrada(QStringLiteral("O valor da consignação %1 é grande demais para o relatório.")
                                    .arg(q.fieldByName(QStringLiteral("NDOCUM")).asString()));
        valorLinha_ = *valor;
        // The same line value goes into all three totals, which differ only in when they are
        // cleared: by the customer footer, by the consignment footer and at the start of printing.
        // An addition that does not fit stops the report with an error instead of printing a wrong
        // total.
        for (Decimal* t : {&TotalCliente, &TotalPedido, &TotalGeral}) {
            const std::optional<Decimal> soma = t->plus(valorLinha_);
            if (!soma)
                throw ErroDeEntrada(QStringLiteral("O total passa do que o relatório imprime."));
            *t = *soma;
        }
        // Adds quantities, not money, and so mixes units of different products. It is a plain
        // double that appears only in the summary, with two decimals.
        SaldoGeral += Saldo();
    };

    report::Band& sumario = r.summary(30);
    sumario.name = QStringLiteral("Sumario");
    sumario.addHLine(0, 2);
    sumario.addLabel(QStringLiteral("Totais gerais"), 0, 8).bold();
    // The grand totals are read when the summary prints, after the detail lines have been added.
    // No footer clears them on the way.
    sumario.addExpression([this] { return FormataValorVenda(TotalGeral); }, 620, 8, 80).alignRight();
    sumario.addExpression([this] { return br::number(SaldoGeral, 2); }, 490, 8, 60).alignRight();
}

void RegistraRelatorioConsignacao()
{
    // The window is created each time the menu entry is used, so the dates start at the current
    // day and the user's representative is read again at every opening.
    RegistraEntradaMenu(QStringLiteral("RelConsignacao"), [](TFrm_principal&) {
        auto* f = new TFrm_RelConsig;
        ui::modal(f);   // the window frees itself when it closes
    });
}
