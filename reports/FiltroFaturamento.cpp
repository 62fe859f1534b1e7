/*
 * Builds the filter panel of the billing reports, turns what is typed in it into conditions with
 * bound parameters, and lays out and totals the printed bands. A report takes a listing from
 * NovaListagem, fills it through ConsultaVendas, ConsultaRepresentantes and ConsultaMeios, and
 * hands it to Lista, which clears the sums and runs the queries. While printing, the bands'
 * handlers feed somas_, the state they share. The order of the sections matters: the sales footer
 * closes the sales and leaves their total as the base, the representatives and then the payment
 * means print their shares of that base, and the footer of the means clears it.
 */
#include "reports/FiltroFaturamento.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GrupoRadio.h"
#include "core/ItensDoDocumento.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UnitUtil.h"
#include "core/senha.h"
#include "db/Query.h"
#include "db/Field.h"
#include "db/BrLocale.h"
#include "platform/Report.h"
#include "platform/ReportText.h"
#include "sales/RegrasVendas.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRect>

#include <utility>


namespace {

// The cells of the options and the window's own edits below the panel's edits.
constexpr int kFaturamentoLarguraCelula = 320;
// The pitch from one row of cells to the next; a group of choices is made 6 lower than this, which
// is the gap between two rows.
constexpr int kFaturamentoAlturaCelula = 46;

} // namespace

// Joins label, trimmed text and separator of each filled edit, then the period. A user edit
// holding " ANA " under the label "Usuário = " and a separator of two spaces gives "Usuário = ANA
// " ahead of "Periodo". With nothing typed the line is the period alone, so it is never empty.
QString DescricaoFaturamento(std::initializer_list<PecaDescricao> pecas, const QDate& inicio, const QDate& fim)
{
    QString texto;
    for (const PecaDescricao& p : pecas) {
        // A panel built without some filter passes a null pointer here, so callers can list their
        // edits without testing them first.
        if (!p.edit)
            continue;
        const QString v = p.edit->text().trimmed();
        if (!v.isEmpty())
            texto += QString::fromUtf8(p.rotulo) + v + QString::fromUtf8(p.separador);
    }
    return texto + QStringLiteral("Periodo ") + br::date(inicio) + QStringLiteral(" a ") + br::date(fim);
}

// Sets the paper and adds the page header, then returns pointers to the three centred labels,
// which belong to the band. The company and title labels start empty and get their text when a
// listing runs. Column titles sit between the rules at 64 and 106, which leaves room for two lines
// of them, at 70 and 86.
CabecalhoFaturamento MontaCabecalhoFaturamento(report::Report& relatorio,
                                               std::initializer_list<std::tuple<const char*, int, int>> titulos)
{
    relatorio.paper = report::Paper::Letter;
    relatorio.orientation = report::Orientation::Landscape;
    report::Band& cab = relatorio.pageHeader(112);
    cab.name = QStringLiteral("QRBand1");
    cab.addLabel(QStringLiteral("Data "), 0, 4);
    cab.addSystemData(report::SysKind::Date, 36, 4);
    cab.addLabel(QStringLiteral("Hora"), 0, 22);
    cab.addSystemData(report::SysKind::Time, 36, 22);
    cab.addLabel(QStringLiteral("Página :"), 900, 4);
    cab.addSystemData(report::SysKind::PageNumber, 960, 4);
    CabecalhoFaturamento c;
    c.empresa = &cab.addLabel(QString(), 0, 4);
    c.empresa->fullWidth().alignCenter().bold().fontSize(12);
    c.titulo = &cab.addLabel(QString(), 0, 24);
    c.titulo->fullWidth().alignCenter().bold().fontSize(12);
    c.descricao = &cab.addLabel(QStringLiteral("Parametros do relatorio"), 0, 44);
    c.descricao->fullWidth().alignCenter();
    cab.addHLine(0, 64);
    for (const auto& [texto, x, y] : titulos)
        cab.addLabel(QString::fromUtf8(texto), x, y).bold();
    cab.addHLine(0, 106);
    return c;
}

// Adds the fields to a band that may already hold others, so a line can be built in several calls.
// A Valor column gets both the money format and the right alignment, a Direita column the
// alignment only, and a Texto column neither.
void ColunasVenda(report::Band& banda, std::initializer_list<ColunaVenda> colunas)
{
    for (const ColunaVenda& c : colunas) {
        report::DataField& f = banda.addField(QString::fromLatin1(c.campo), c.x, 0, c.largura);
        if (c.tipo == ColunaVenda::Valor)
            f.format(QStringLiteral(",0.00"));
        if (c.tipo != ColunaVenda::Texto)
            f.alignRight();
    }
}

// Makes the report's main line, printed once per row of `vendas`. The query is held by reference,
// so it has to live as long as the report.
report::Band& LinhaVendas(report::Report& relatorio, Query& vendas, int altura, std::initializer_list<ColunaVenda> colunas)
{
    report::Band& banda = relatorio.detail(vendas, altura);
    banda.name = QStringLiteral("bandavendas");
    ColunasVenda(banda, colunas);
    return banda;
}

// ------------------------------------------------------------------ the sums

qint64 SomasFaturamento::Centavos(double valor)
{
    // Rounds to two decimals and returns whole cents, 12.34 giving 1234, so that long sums gather
    // no binary fractions. A value that can't be converted counts as zero.
    const std::optional<Decimal> d = Decimal::fromDouble(valor, 2);
    return d ? d->units() : 0;
}

// Counts one sale and adds its total in cents; it has to run once per printed line, or the number
// and the mean in the footer go wrong.
void SomasFaturamento::Venda(double totboleto)
{
    vendas += 1;
    total += Centavos(totboleto);
}

// Returns the footer's texts and starts the sums over, so a second call for the same footer would
// give zeros. Three sales adding up to 10000 cents give a base of 100.00, a count of 3 and a mean
// of 33.33.
SomasFaturamento::Rodape SomasFaturamento::FechaVendas()
{
    const double reais = static_cast<double>(total) / 100;
    Rodape r{FormataValorVenda(CentavosVenda(total)), br::number(vendas, 0), br::number(vendas > 0 ? reais / vendas : 0, 2)};
    // Kept after the sales are closed: it is the divisor of the shares in the sections that
    // follow.
    base = reais;
    // The commissions of the sales go to zero here too, so their total must be put on its label
    // before this method is called.
    vendas = total = comissoesVendas = 0;
    return r;
}

// Adds the line to the section's totals and returns its share of the sales as a percentage. The
// adding comes first, so a line of zero or negative value still enters the totals although its
// share prints as "0,00".
QString SomasFaturamento::Representante(double valor, double comissao)
{
    // Money adds up to the cent: each line's figure as it prints, summed whole.
    valores += Centavos(valor);
    comissoes += Centavos(comissao);
    // A base of zero gives no share rather than a division by zero.
    if (valor <= 0 || base == 0)
        return QStringLiteral("0,00");
    // A value of 25 on a base of 200 gives 12.5, printed with two decimals.
    return br::number(valor * 100 / base, 2);
}

QString SomasFaturamento::TextoValores() const
{
    return FormataValorVenda(CentavosVenda(valores));
}

QString SomasFaturamento::TextoComissoes() const
{
    return FormataValorVenda(CentavosVenda(comissoes));
}

// Leaves the base alone, because the section of payment means, printed after this one, still
// divides by it.
void SomasFaturamento::ZeraRepresentantes()
{
    valores = comissoes = 0;
}

// The same share as a representative's, summed apart in `meios`. It needs the base left by
// FechaVendas; before that call the share is "0,00".
QString SomasFaturamento::Meio(double valor)
{
    meios += Centavos(valor);
    if (valor <= 0 || base == 0)
        return QStringLiteral("0,00");
    return br::number(valor * 100 / base, 2);
}

// Clears the base along with the sum, since the means are the last section to use it; clearing it
// sooner would turn their shares into "0,00".
void SomasFaturamento::ZeraMeios()
{
    meios = base = 0;
}

// `condicoes` is appended to an existing where clause, so it must be empty or begin with " and".
// CLIENTES is joined though no column of it is selected, because the conditions may test the
// client's state, city, district or line of business. A sale paid in several instalments adds each
// one to its own means of payment.
QString SqlMeiosFaturamento(const QString& condicoes)
{
    // The instalments of the store's own sales: sale numbers repeat from store to store.
    return QStringLiteral("select MEIOPGTO.DESCRMEIO, sum(PARCVENDAS.VALOR) as TOTAL "
                          "from CABVENDAS, PARCVENDAS, CLIENTES, MEIOPGTO "
                          "where %1 and PARCVENDAS.CDMPG = MEIOPGTO.CDMPG "
                          "and CABVENDAS.CDCLIE = CLIENTES.CDCLIE")
               .arg(JuncaoItensDoDocumento(DocumentoComItens::ParcelaVenda, QStringLiteral("PARCVENDAS"),
                                           QStringLiteral("CABVENDAS")))
           + condicoes + QStringLiteral(" group by MEIOPGTO.DESCRMEIO order by MEIOPGTO.DESCRMEIO");
}

// Replaces the whole object, so a sum added to the struct later is cleared here without a further
// line.
void SomasFaturamento::Zera()
{
    *this = SomasFaturamento{};
}

// ------------------------------------------------------------------ the panel

TFiltroFaturamento::TFiltroFaturamento(const PainelFaturamento& painel, QWidget* parent) : TFiltroRelatorio(parent)
{
    teclas_ = Teclas::ListaSemConferir;
    const auto topo = [this] { return TopoDaLinha(ProximaLinha()); };
    const auto data = [&](const char* nome, const char* legenda) {
        QDateEdit* d = NovaData(nome, QString::fromUtf8(legenda), 8, topo());
        return d;
    };
    // Each edit takes its row at the moment it is made, so the order of the calls from here on is
    // the order down the panel, and an optional edit left out leaves no empty row.
    Dtp_Data1 = data("Dtp_Data1", "Data inicial ........");
    Dtp_Data2 = data("Dtp_Data2", "Data final ..........");
    const auto codigo = [&](TipoCodigoRel tipo, const char* nome, const char* legenda, int tamanho, const char* botao,
                            const char* rotulo) {
        return NovoCodigo(tipo, nome, QString::fromUtf8(legenda), 8, topo(), 90, tamanho, botao, rotulo);
    };
    // One edit serves both kinds of panel, with its own lookup in each. The column it filters
    // comes from `colunaRepresentante` in the conditions, so a report that asks for the manager
    // here must name the manager's column there.
    Edt_CdCom = painel.gerente ? codigo(TipoCodigoRel::Gerente, "Edt_CdCom", "Gerente..............", 3, "BtnCdCom1", "LblComis")
                               : codigo(TipoCodigoRel::RepresentanteVendas, "Edt_CdCom", "Representante...", 3, "BtnCdCom1",
                                        "LblComis");
    LblComis = RotuloDe(Edt_CdCom);
    RestringeAoSair(Edt_CdCom);
    if (painel.usuario) {
        // As long as a user's name, which the lookup may give; the sales keep 10 characters of it.
        Edt_Usuario = NovoEdit("Edt_Usuario", QStringLiteral("Usuário.............."), 8, topo(), 90, 15);
        ForcaMaiusculas(Edt_Usuario);
        NovoBotao("BitBtn1", Edt_Usuario, [] { return BuscaCodigoRel(TipoCodigoRel::Usuario); }, nullptr);
        ConfereUsuarioAoSair(Edt_Usuario);
    }
    Edt_clienteini = codigo(TipoCodigoRel::ClienteAtivo, "Edt_clienteini", "Cliente ...............", kDigitosCodigoNumerado,
                            "BtnfornecIni", "LblDsClienteIni");
    LblDsClienteIni = RotuloDe(Edt_clienteini);
    // The billing reports name the client by its fantasy name, active or not, in the plain box.
    if (FiltroCodigoRel* f = Filtro(Edt_clienteini)) {
        f->campo = QStringLiteral("FANTASIA");
        f->filtroCampo.clear();
        f->filtroValor.clear();
        f->bipa = false;
    }
    Edt_EstEntr = codigo(TipoCodigoRel::Estado, "Edt_EstEntr", "Estado ...............", 2, "BtnEstOutro1", "LblUfOutros1");
    LblUfOutros1 = RotuloDe(Edt_EstEntr);
    // Without these two filters the pointers stay null, and both the description and the
    // conditions pass over them.
    if (painel.cidadeBairro) {
        Edt_CidEntr = codigo(TipoCodigoRel::Cidade, "Edt_CidEntr", "Cidade ..............", kDigitosCodigoNumerado,
                             "BtnCidOutro1", "LblCidadeOutros1");
        LblCidadeOutros1 = RotuloDe(Edt_CidEntr);
        Edt_BaiEntr = codigo(TipoCodigoRel::Bairro, "Edt_BaiEntr", "Bairro ...............", kDigitosCodigoNumerado,
                             "BtnBaiOutro1", "LblBaiOutros1");
        LblBaiOutros1 = RotuloDe(Edt_BaiEntr);
    }
    Edt_CdRat = codigo(TipoCodigoRel::Ramo, "Edt_CdRat", "Ramo de atividade", 3, "BtnRamo1", "LblRamo");
    LblRamo = RotuloDe(Edt_CdRat);
    Edt_CfOp1 = codigo(TipoCodigoRel::Cfop, "Edt_CfOp1", "CFOP .................", 8, "BitBtn2", "LblOperacao1");
    LblOperacao1 = RotuloDe(Edt_CfOp1);
    // The order of the checks is not that of the screen: the CFOP comes first and the district
    // before the city. The district and city entries are null on a panel made without them.
    OrdemDaConferencia({Edt_CfOp1, Edt_CdCom, Edt_clienteini, Edt_EstEntr, Edt_BaiEntr, Edt_CidEntr, Edt_CdRat});
    // Done after the last edit, because the height comes from the rows used so far. The panel
    // starts at 69, and the window ends where the panel does.
    Panel1->setGeometry(0, 69, 665, TopoDaLinha(linha_) + 8);
    resize(665, 69 + Panel1->height());
}

TFiltroFaturamento::~TFiltroFaturamento() = default;

// Hands out the next free cell and uses it up, so calling it just to look at the position would
// leave a hole. The first cell is at x 8, the second at 8 + 320 = 328, and the third is back at 8,
// 46 lower; each is 320 - 12 = 308 wide.
QRect TFiltroFaturamento::ProximaCelula(int altura)
{
    // Below the edits, two to a row.
    const int coluna = celulas_ % 2;
    const int linha = celulas_ / 2;
    ++celulas_;
    const QRect r(8 + coluna * kFaturamentoLarguraCelula, TopoDaLinha(linha_) + 4 + linha * kFaturamentoAlturaCelula,
                  kFaturamentoLarguraCelula - 12, altura);
    // The panel only grows, and the window with it by the same amount. A cell 40 high placed at
    // 300 has its bottom at 339, so a shorter panel becomes 349 high.
    if (Panel1->height() < r.bottom() + 10) {
        Panel1->resize(Panel1->width(), r.bottom() + 10);
        resize(width(), 69 + Panel1->height());
    }
    return r;
}

// The answers are read by position: 0 is "Sim" and 1 is "Não", and `escolhida` follows the same
// numbering.
TRadioGroup* TFiltroFaturamento::NovoSimNao(const char* nome, const QString& titulo, int escolhida)
{
    return NovasOpcoes(nome, titulo, {QStringLiteral("Sim"), QStringLiteral("Não")}, escolhida);
}

// Makes a group of choices in one line at the next cell. The order of creation decides the place,
// so adding a group between two others moves the later ones.
TRadioGroup* TFiltroFaturamento::NovasOpcoes(const char* nome, const QString& titulo, const QStringList& opcoes, int escolhida)
{
    auto* g = new TRadioGroup(titulo, opcoes, Panel1);
    g->setObjectName(QString::fromLatin1(nome));
    g->EmLinha();
    g->setGeometry(ProximaCelula(kFaturamentoAlturaCelula - 6));
    g->setItemIndex(escolhida);
    Controla(g);
    return g;
}

// Takes a cell from the same grid as the groups of choices, so both kinds can be mixed two to a
// row. The edit is set 12 below the top of its cell.
QLineEdit* TFiltroFaturamento::NovoEditLinha(const char* nome, const QString& legenda, int tamanho, bool numerico)
{
    const QRect r = ProximaCelula(21);
    QLineEdit* e = NovoEdit(nome, legenda, r.x(), r.y() + 12, 60, tamanho);
    if (numerico)
        AceitaSoNumeros(e, false);
    return e;
}

// Both dates go back to today at each showing, so a period typed earlier isn't kept. The position
// and the focus are set after the base's own handling, so that they are the ones that remain.
void TFiltroFaturamento::FormShow()
{
    Dtp_Data1->setDate(QDate::currentDate());
    Dtp_Data2->setDate(QDate::currentDate());
    TFiltroRelatorio::FormShow();
    move(105, 113);
    Dtp_Data1->setFocus();
}

// Closes the lookups the panel may have opened before the base handles the event. The main window,
// the data module and each query are tested for null first, so the window can close even where one
// of them doesn't exist.
void TFiltroFaturamento::closeEvent(QCloseEvent* event)
{
    if (Frm_principal)
        protegido([&] { Frm_principal->FechaTabelasAuxiliares(); });
    if (DmQuiroval)
        for (Query* q : {DmQuiroval->Qr_Fornec, DmQuiroval->Qr_Func, DmQuiroval->Qr_Estado, DmQuiroval->Qr_Bairro,
                         DmQuiroval->Qr_Cidade})
            if (q)
                q->close();
    TFiltroRelatorio::closeEvent(event);
}

// Gathers the panel's edits in the order they are printed. The terminal edit belongs to the
// report, not to the panel, so it comes as an argument and may be null.
QString TFiltroFaturamento::DescricaoPadrao(const QLineEdit* terminal) const
{
    return DescricaoFaturamento({{Edt_CdCom, "Representante = "},
                                 {Edt_Usuario, "Usuário = ", "  "},
                                 {terminal, "Terminal = ", "  "},
                                 {Edt_clienteini, "Cliente = "},
                                 {Edt_EstEntr, "Estado = "},
                                 {Edt_CidEntr, "Cidade = "},
                                 {Edt_BaiEntr, "Bairro = "},
                                 {Edt_CdRat, "Ramo de atividade = "}},
                                Dtp_Data1->date(), Dtp_Data2->date());
}

// Appends to `sql` and `parametros` without clearing them, so a caller may have put its own join
// and parameters there first. The statement needs a where clause already open and must have both
// CABVENDAS and CLIENTES in its from list. A state edit holding "SP" adds " and CLIENTES.ESTRES =
// :ESTADO" and binds ESTADO to "SP".
void TFiltroFaturamento::CondicoesVendas(const CondicoesFaturamento& c, QString& sql, QVariantMap& parametros) const
{
    if (c.tboleto)
        sql += QStringLiteral(" and CABVENDAS.TBOLETO = 'V'");
    // The store and the period are always part of the conditions, whatever the edits hold;
    // `between` takes in both end dates.
    sql += QStringLiteral(" and CABVENDAS.CDLOJA = :CDLOJA and CABVENDAS.DTVND between :DATA1 and :DATA2");
    parametros.insert(QStringLiteral("CDLOJA"), LojaAtual());
    parametros.insert(QStringLiteral("DATA1"), Dtp_Data1->date());
    parametros.insert(QStringLiteral("DATA2"), Dtp_Data2->date());
    // Every filter a bound parameter: the typed text never reaches the statement.
    const auto filtro = [&](const QLineEdit* edit, const QString& condicao, const char* nome, bool numerico) {
        if (!edit)
            return;
        const QString v = edit->text().trimmed();
        if (v.isEmpty())
            return;
        // Condition and parameter are added together, so the statement has no placeholder without
        // a value and the map no value without a placeholder.
        sql += condicao;
        // Numeric codes are bound as numbers, so "0012" searches for 12; text that isn't a whole
        // number would be bound as 0.
        parametros.insert(QString::fromLatin1(nome), numerico ? QVariant(v.toLongLong()) : QVariant(v));
    };
    if (c.representante)
        filtro(Edt_CdCom, QStringLiteral(" and %1 = :CDCOM").arg(c.colunaRepresentante), "CDCOM", false);
    // A name longer than the sales' column matches no sale rather than failing the statement.
    filtro(Edt_Usuario, QStringLiteral(" and CABVENDAS.USUARIOCAD = cast(:USUARIO as varchar(15))"), "USUARIO", false);
    filtro(c.terminal, QStringLiteral(" and CABVENDAS.TERMINAL = :TERMINAL"), "TERMINAL", false);
    filtro(Edt_clienteini, QStringLiteral(" and CABVENDAS.CDCLIE = :CDCLIE"), "CDCLIE", true);
    filtro(Edt_EstEntr, QStringLiteral(" and CLIENTES.ESTRES = :ESTADO"), "ESTADO", false);
    filtro(Edt_CidEntr, QStringLiteral(" and CLIENTES.CIDRES = :CIDADE"), "CIDADE", true);
    filtro(Edt_BaiEntr, QStringLiteral(" and CLIENTES.BAIRES = :BAIRRO"), "BAIRRO", true);
    filtro(Edt_CdRat, QStringLiteral(" and CLIENTES.CDRAT = :RAMO"), "RAMO", false);
    if (c.cfop)
        filtro(Edt_CfOp1, QStringLiteral(" and CABVENDAS.CFOP = :CFOP"), "CFOP", false);
    // Two ways to tell a sale with an electronic invoice: by a filled CFOP or by an invoice number
    // above zero, as the report chooses.
    if (c.soComNfe)
        sql += c.nfePeloCfop ? QStringLiteral(" and CABVENDAS.CFOP is not null and CABVENDAS.CFOP <> ''")
                             : QStringLiteral(" and CABVENDAS.NFE is not null and CABVENDAS.NFE > 0");
    // In SQL a null compared with `<>` is not true, so a sale whose FECHAMENTO is null would be
    // missing from the open ones. That is why a listing can ask for NormalizaFechamento first. Any
    // other value of `fechamento` adds no condition.
    if (c.fechamento == FechamentoVendas::EmAberto)
        sql += QStringLiteral(" and CABVENDAS.FECHAMENTO <> 'X'");
    else if (c.fechamento == FechamentoVendas::Fechadas)
        sql += QStringLiteral(" and CABVENDAS.FECHAMENTO = 'X'");
}

// Asked again when the listing starts, before anything is cleared or queried, so the result
// doesn't hang on the user having left the edit.
bool TFiltroFaturamento::RestricaoNaListagem()
{
    return RepresentanteAutorizado(Edt_CdCom);
}

// Turns null into the empty string, so that the open sales can be found with a plain comparison.
// `gravou` is set only after the update has run, and takes the result of the commit where there is
// a main window; a false makes Lista stop.
bool TFiltroFaturamento::NormalizaFechamento()
{
    bool gravou = false;
    protegido([&] {
        Query* q = DmQuiroval->IBQAux3;
        q->close();
        q->setSql(QStringLiteral("update CABVENDAS set FECHAMENTO = '' where FECHAMENTO is null"));
        q->execSql();
        gravou = !Frm_principal || Frm_principal->GravaBanco();
    });
    return gravou;
}

// Counts the sales of one representative under the panel's filters, with one query for each
// printed line. It uses an auxiliary query of the data module while the report's own queries are
// still being read, so IBQAux2 must not be the source of one of the report's bands.
int TFiltroFaturamento::VendasDoRepresentante(const QString& cdcom, const CondicoesFaturamento& c) const
{
    CondicoesFaturamento semTerminal = c;
    // The representative is already fixed by :CDCOMLINHA, a name apart from the panel's :CDCOM.
    // The terminal and the invoice test are dropped too, so the count covers the representative's
    // sales on whatever terminal, with or without an invoice.
    semTerminal.representante = false;
    semTerminal.terminal = nullptr;
    semTerminal.soComNfe = false;
    QString sql = QStringLiteral("select count(*) from COMIS, CLIENTES, CABVENDAS "
                                 "where CABVENDAS.CDCOM = COMIS.CDCOM and CABVENDAS.CDCLIE = CLIENTES.CDCLIE "
                                 "and CABVENDAS.CDCOM = :CDCOMLINHA");
    QVariantMap parametros{{QStringLiteral("CDCOMLINHA"), cdcom}};
    CondicoesVendas(semTerminal, sql, parametros);
    Query* q = DmQuiroval->IBQAux2;
    q->close();
    q->setSql(sql);
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        q->setParam(it.key(), it.value());
    q->open();
    const int n = q->eof() ? 0 : q->field(0).asInteger();
    q->close();
    return n;
}

// `condicoes` must be empty or begin with " and"; `ordem`, when given, replaces the default and
// has to bring its own " order by". By manager, COMIS is joined through CDGER, so NOMECOMIS is
// then the manager's name and COMISSAOGERENTE comes along. The joins are inner: a sale without a
// matching COMIS or CLIENTES row isn't listed.
QString TFiltroFaturamento::SqlVendas(const QString& condicoes, const QString& ordem, bool porGerente)
{
    return QStringLiteral("select COMIS.NOMECOMIS, ")
           + (porGerente ? QStringLiteral("COMIS.COMISSAOGERENTE, ") : QString())
           + SqlBaseComissaoVenda(QStringLiteral("CABVENDAS")) + QStringLiteral(" as BASECOMISSAO, ")
           + QStringLiteral("CABVENDAS.*, CLIENTES.NOME as CLIENTE, CLIENTES.BAIRES, "
                            "CLIENTES.CIDRES, CLIENTES.ESTRES, CLIENTES.CDRAT from COMIS, CLIENTES, CABVENDAS where ")
           + (porGerente ? QStringLiteral("CABVENDAS.CDGER") : QStringLiteral("CABVENDAS.CDCOM"))
           + QStringLiteral(" = COMIS.CDCOM and CABVENDAS.CDCLIE = CLIENTES.CDCLIE")
           + condicoes
           + (ordem.isEmpty() ? QStringLiteral(" order by CABVENDAS.DTVND, CABVENDAS.NBOLETO") : ordem);
}

// Grouping by code as well as name keeps two representatives of the same name apart. With
// `porTerminal` the terminal joins the selection, the grouping and the order, so someone who sold
// on two terminals gets two lines.
QString TFiltroFaturamento::SqlRepresentantes(const QString& condicoes, bool porTerminal)
{
    const QString terminal = porTerminal ? QStringLiteral(", CABVENDAS.TERMINAL") : QString();
    return QStringLiteral("select COMIS.CDCOM, COMIS.NOMECOMIS") + terminal
           + QStringLiteral(", sum(CABVENDAS.TOTBOLETO) as TOTALVENDA, ")
           // Each sale's commission on the one base, to the cent, as a sale line prints it.
           + SqlSomaPercentualPorLinhaVenda(SqlBaseComissaoVenda(QStringLiteral("CABVENDAS")), QStringLiteral("CABVENDAS.PERCCOMIS"))
           + QStringLiteral(" as COMISSAO from CABVENDAS, COMIS, CLIENTES "
                            "where CABVENDAS.CDCOM = COMIS.CDCOM and CABVENDAS.CDCLIE = CLIENTES.CDCLIE")
           + condicoes + QStringLiteral(" group by COMIS.NOMECOMIS, COMIS.CDCOM") + terminal
           + QStringLiteral(" order by COMIS.NOMECOMIS") + terminal;
}

// Runs a prepared listing. The steps that can refuse come first, so a refusal leaves the sums and
// the labels as they were. The text report is used when the listing has one, otherwise the
// preview; the query of the means is opened only if the listing has it and the representatives'
// query opened.
void TFiltroFaturamento::Lista(const ListagemFaturamento& l)
{
    if (!RestricaoNaListagem())
        return;
    if (l.normaliza && !NormalizaFechamento())
        return;
    somas_.Zera();
    l.titulo->setText(l.textoTitulo);
    const ConsultaRel c{l.sqlVendas, l.parametrosVendas, l.textoDescricao};
    ListaRelatorio(*l.vendas, c, l.texto ? *l.texto : *l.previa, l.empresa, l.descricao, l.texto != nullptr,
                   QStringLiteral("Não foram encontrados registros. Verifique."), [&] {
                       return AbreSecaoRelatorio(*l.representantes, l.sqlRepresentantes, l.parametrosRepresentantes)
                              && (!l.meios || AbreSecaoRelatorio(*l.meios, l.sqlMeios, l.parametrosMeios));
                   });
}

void TFiltroFaturamento::VendaImpressa(Query& vendas)
{
    somas_.Venda(vendas.fieldByName(QStringLiteral("TOTBOLETO")).asFloat());
}

// Closing the sales also clears them, so this runs once per footer, and whatever else the footer
// shows from the sums must be read before it.
void TFiltroFaturamento::RodapeVendasImpresso(report::Label* total, report::Label* numero, report::Label* media)
{
    const SomasFaturamento::Rodape r = somas_.FechaVendas();
    total->setText(r.total);
    numero->setText(r.numero);
    media->setText(r.media);
}

// Takes the share from the sums and the number of sales from a query of its own, since the grouped
// row carries only amounts.
void TFiltroFaturamento::RepresentanteImpresso(Query& representantes, report::Label* participacao, report::Label* vendas,
                                               const CondicoesFaturamento& c)
{
    participacao->setText(somas_.Representante(representantes.fieldByName(QStringLiteral("TOTALVENDA")).asFloat(),
                                               representantes.fieldByName(QStringLiteral("COMISSAO")).asFloat()));
    vendas->setText(br::number(VendasDoRepresentante(representantes.fieldByName(QStringLiteral("CDCOM")).asString(), c), 0));
}

void TFiltroFaturamento::RodapeRepresentantesImpresso(report::Label* valores, report::Label* comissoes)
{
    valores->setText(somas_.TextoValores());
    comissoes->setText(somas_.TextoComissoes());
}

// Adds the representatives after the sales; `texto` gives the tighter layout without rules or
// bold. The returned footer lets SecaoMeios put its titles there. `condicoes` is a function,
// called at each line, so the count follows the choices as they stand at printing and not at the
// building of the layout.
TFiltroFaturamento::RodapeRepresentantes TFiltroFaturamento::SecaoRepresentantes(
    report::Report& relatorio, Query& representantes, bool terminal, bool texto, std::function<CondicoesFaturamento()> condicoes)
{
    report::Section& secao = relatorio.addSection(representantes);
    report::Band& linha = secao.detail(texto ? 16 : 18);
    linha.name = QStringLiteral("BandaVendedores");
    if (terminal)
        linha.addField(QStringLiteral("TERMINAL"), 0, 0, 70);
    // With the terminal the name starts 80 further right and is 80 narrower, so it ends at 410
    // either way and the amounts keep their place.
    linha.addField(QStringLiteral("NOMECOMIS"), terminal ? 80 : 0, 0, terminal ? 330 : 410);
    linha.addField(QStringLiteral("TOTALVENDA"), 420, 0, 120).format(QStringLiteral(",0.00")).alignRight();
    linha.addField(QStringLiteral("COMISSAO"), 560, 0, 120).format(QStringLiteral(",0.00")).alignRight();
    auto* participacao = &linha.addLabel(QString(), 700, 0, 100);
    participacao->alignRight().named(texto ? QStringLiteral("LblPerc1") : QStringLiteral("LblPerc"));
    auto* vendas = &linha.addLabel(QString(), 860, 0, 80);
    vendas->alignRight().named(texto ? QStringLiteral("lblvnd1") : QStringLiteral("lblvnd"));
    // The query is captured by reference and the labels as pointers, so the query and the report
    // must both outlive the printing.
    linha.beforePrint = [this, &representantes, participacao, vendas, condicoes](report::Band&, bool&) {
        RepresentanteImpresso(representantes, participacao, vendas, condicoes());
    };
    report::Band& rodape = secao.footer(texto ? 20 : 30);
    rodape.name = QStringLiteral("FooterVendedores");
    const int topo = texto ? 2 : 8;
    if (!texto)
        rodape.addHLine(0, 2);
    rodape.addLabel(QStringLiteral("Totais R$"), 0, topo).bold(!texto);
    RodapeRepresentantes r{&rodape, &rodape.addLabel(QString(), 400, topo, 140), nullptr};
    r.comissoes = &rodape.addLabel(QString(), 540, topo, 140);
    r.valores->alignRight().bold(!texto);
    r.comissoes->alignRight().bold(!texto);
    rodape.beforePrint = [this, r](report::Band&, bool&) { RodapeRepresentantesImpresso(r.valores, r.comissoes); };
    // Cleared only after the footer has printed its totals, so that the next run of the section
    // starts from zero.
    rodape.afterPrint = [this](report::Band&, bool) { somas_.ZeraRepresentantes(); };
    return r;
}

// Needs the footer returned by SecaoRepresentantes, which has to be called first: the titles of
// this section are printed at the bottom of that band rather than in one of their own.
void TFiltroFaturamento::SecaoMeios(report::Report& relatorio, Query& meios, const RodapeRepresentantes& representantes,
                                    bool texto)
{
    report::Band& cabecalho = *representantes.banda;
    if (texto) {
        // The footer was made 20 high; without the new height the titles at 24 would fall outside
        // it.
        cabecalho.height = 44;
        cabecalho.addLabel(QStringLiteral("Meios Pgto"), 0, 24);
        cabecalho.addLabel(QStringLiteral("% de participacao"), 560, 24);
    } else {
        // Raised from 30 to 60, to hold the two rules at 28 and 56 with the titles between them.
        cabecalho.height = 60;
        cabecalho.addHLine(0, 28);
        cabecalho.addLabel(QStringLiteral("Meios de Pagamento"), 0, 34).bold().fontSize(12);
        cabecalho.addLabel(QStringLiteral("% de participação"), 560, 34).bold();
        cabecalho.addHLine(0, 56);
    }

    report::Section& secao = relatorio.addSection(meios);
    report::Band& meio = secao.detail(texto ? 16 : 18);
    meio.name = QStringLiteral("bandaMeiosPgto");
    meio.addField(QStringLiteral("DESCRMEIO"), 0, 0, 400);
    meio.addField(QStringLiteral("TOTAL"), 400, 0, 140).format(QStringLiteral(",0.00")).alignRight();
    auto* participacao = &meio.addLabel(QString(), 560, 0, 120);
    participacao->alignRight().named(texto ? QStringLiteral("LblPercmeio1") : QStringLiteral("LblPercmeio"));
    meio.beforePrint = [this, &meios, participacao](report::Band&, bool&) {
        participacao->setText(somas_.Meio(meios.fieldByName(QStringLiteral("TOTAL")).asFloat()));
    };

    report::Band& rodape = secao.footer(texto ? 20 : 30);
    rodape.name = QStringLiteral("FooterMeios");
    const int topo = texto ? 2 : 8;
    if (!texto)
        rodape.addHLine(0, 2);
    rodape.addLabel(QStringLiteral("Total R$"), 0, topo).bold(!texto);
    auto* soma = &rodape.addLabel(QString(), 400, topo, 140);
    soma->alignRight().bold(!texto);
    if (!texto)
        rodape.addHLine(0, 26);
    // Reads the sum at printing time, when the lines above have been added; on building the layout
    // it would still be zero.
    rodape.beforePrint = [this, soma](report::Band&, bool&) { soma->setText(FormataValorVenda(CentavosVenda(somas_.meios))); };
    // The sum and the base go only after the total is printed; by then no later line needs a
    // share.
    rodape.afterPrint = [this](report::Band&, bool) { somas_.ZeraMeios(); };
}

// Lays out the commission preview: header, sale line and sales footer. The caller gets the labels
// it has to fill at each line and the band on which to hang its handler. `campoTaxa` names the
// query's field for the percentage, so one layout serves different rates.
TFiltroFaturamento::PreviaComissao TFiltroFaturamento::MontaPreviaComissao(report::Report& relatorio, Query& vendas,
                                                                           const char* tituloNome,
                                                                           const char* campoTaxa, bool campoNome)
{
    PreviaComissao p;
    p.cabecalho = MontaCabecalhoFaturamento(relatorio, {{"Data", 0, 70}, {"Nº Venda", 76, 70}, {"Nº ", 140, 70}, {"Talão", 140, 86},
                                                        {"N.F", 190, 70}, {"NF-e", 240, 70}, {"CFOP", 296, 70}, {"Cliente", 350, 70},
                                                        {tituloNome, 560, 70}, {"Valor", 760, 70}, {"Venda", 760, 86},
                                                        {"Comissão", 860, 70}, {"%", 860, 86}, {" R$", 930, 86}});

    report::Band& venda = LinhaVendas(relatorio, vendas, 21,
                                      {{"DTVND", 0, 72}, {"NBOLETO", 76, 56, ColunaVenda::Direita}, {"NPEDTALAO", 140, 46},
                                       {"NF", 190, 46, ColunaVenda::Direita}, {"NFE", 240, 52}, {"CFOP", 296, 50},
                                       {"CLIENTE", 350, 206}});
    if (campoNome) {
        ColunasVenda(venda, {{"NOMECOMIS", 560, 196}});
    } else {
        // With no name field the column is an empty label, which the caller fills line by line;
        // with `campoNome` the pointer isn't assigned here.
        p.nome = &venda.addLabel(QString(), 560, 0, 196);
        p.nome->named(QStringLiteral("LblRepresentante"));
    }
    ColunasVenda(venda, {{"TOTBOLETO", 760, 90, ColunaVenda::Valor}, {campoTaxa, 856, 50, ColunaVenda::Valor}});
    // Out to the right margin, where the rules end, not past it.
    p.comissao = &venda.addLabel(QString(), 910, 0, 70);
    p.comissao->alignRight().named(QStringLiteral("LblComissao"));
    p.venda = &venda;

    // The figures of the footer end under their columns: the total at 720 + 130 = 850, as the
    // sale's value at 760 + 90, and the commission at 860 + 120 = 980, as the line's at 910 + 70.
    RodapeVendasPrevia(relatorio, 720, 130, false, true);
    return p;
}

// Counts the sale, prints its commission and adds the printed amount to the footer's sum. The text
// is read back after its thousands points are removed: "1.234,56" becomes "1234,56" and adds
// 123456 cents. Text that can't be read as a number adds nothing.
void TFiltroFaturamento::VendaComComissaoImpressa(Query& vendas, double taxa, report::Label* comissao)
{
    VendaImpressa(vendas);
    // The commission on the sale's base (its goods after discounts, without freight, less its returns).
    comissao->setText(FormataValorVenda(PercentualDaVenda(taxa, vendas.fieldByName(QStringLiteral("BASECOMISSAO")).asFloat())));
    // The total is the sum of the amounts as rounded on the lines.
    somas_.comissoesVendas += SomasFaturamento::Centavos(br::leNumero(RemoveCaractere(comissao->text(), QStringLiteral("."))).value_or(0));
}

// Fills what the listings have in common; the queries are still to be added. The description is
// composed here from the edits as they stand, so a listing must be made anew for each run and not
// kept between runs.
TFiltroFaturamento::ListagemFaturamento TFiltroFaturamento::NovaListagem(const CabecalhoFaturamento& cabecalho,
                                                                         const QString& titulo, report::Report& previa,
                                                                         const QLineEdit* terminal) const
{
    ListagemFaturamento l;
    l.empresa = cabecalho.empresa;
    l.titulo = cabecalho.titulo;
    l.descricao = cabecalho.descricao;
    l.textoTitulo = titulo;
    l.textoDescricao = DescricaoPadrao(terminal);
    l.previa = &previa;
    return l;
}

// Each query of the listing has its own parameter map, so the sections can use different
// conditions under the same parameter names.
void TFiltroFaturamento::ConsultaVendas(ListagemFaturamento& l, Query& q, const CondicoesFaturamento& c, const QString& ordem,
                                        bool porGerente) const
{
    QString condicoes;
    CondicoesVendas(c, condicoes, l.parametrosVendas);
    l.vendas = &q;
    l.sqlVendas = SqlVendas(condicoes, ordem, porGerente);
}

// Takes the conditions apart from those of the sales; a report that wants both sections to cover
// the same sales must pass the same `c` to both.
void TFiltroFaturamento::ConsultaRepresentantes(ListagemFaturamento& l, Query& q, const CondicoesFaturamento& c,
                                                bool porTerminal) const
{
    QString condicoes;
    CondicoesVendas(c, condicoes, l.parametrosRepresentantes);
    l.representantes = &q;
    l.sqlRepresentantes = SqlRepresentantes(condicoes, porTerminal);
}

void TFiltroFaturamento::ConsultaMeios(ListagemFaturamento& l, Query& q, const CondicoesFaturamento& c) const
{
    CondicoesFaturamento todos = c;
    // Changed on a copy, so the caller's conditions stay as they were. The means are summed
    // without the test on TBOLETO.
    todos.tboleto = false;
    QString condicoes;
    CondicoesVendas(todos, condicoes, l.parametrosMeios);
    l.meios = &q;
    l.sqlMeios = SqlMeiosFaturamento(condicoes);
}

// The caller owns the query and must keep it as long as the report whose bands read it. The data
// module has to exist already, as its connection is used without a test.
std::unique_ptr<Query> TFiltroFaturamento::NovaConsulta(const char* nome)
{
    auto q = std::make_unique<Query>(DmQuiroval->DbQuiroval);
    q->setObjectName(QString::fromLatin1(nome));
    return q;
}

void TFiltroFaturamento::PreparaRelatorio(report::Report& relatorio, const QString& titulo)
{
    relatorio.documentTitle = titulo;
    relatorio.paper = report::Paper::Letter;
    relatorio.orientation = report::Orientation::Landscape;
    // Clears the sums at the start of each printing, so a second run of the same report doesn't
    // add to what the first one left.
    relatorio.beforePrint = [this](report::Report&, bool&) { somas_.Zera(); };
}

// The footer closes the sales and also carries the titles of the representatives' section. Their
// positions 420, 560, 700 and 860 are those of the fields in SecaoRepresentantes, so a column
// moved in one place must be moved in the other.
void TFiltroFaturamento::RodapeVendasPrevia(report::Report& relatorio, int xTotal, int larguraTotal, bool terminal,
                                            bool comissao)
{
    report::Band& rodape = relatorio.main().footer(84);
    rodape.name = QStringLiteral("FooterVendas");
    rodape.addHLine(0, 2);
    rodape.addLabel(QStringLiteral("Total "), 0, 8).bold();
    rodape.addLabel(QStringLiteral("Número de vendas :"), 80, 8).bold();
    auto* numero = &rodape.addLabel(QString(), 230, 8, 50);
    rodape.addLabel(QStringLiteral("Média de vendas R$"), 330, 8).bold();
    auto* media = &rodape.addLabel(QString(), 480, 8, 100);
    auto* total = &rodape.addLabel(QString(), xTotal, 8, larguraTotal);
    report::Label* comissoes = comissao ? &rodape.addLabel(QString(), 860, 8, 120) : nullptr;
    for (report::Label* l : {numero, media, total, comissoes})
        if (l)
            l->alignRight().bold();
    rodape.addHLine(0, 28);
    rodape.addLabel(QStringLiteral("Representantes"), 0, 34).bold().fontSize(12);
    // The same shift of 80 that the name has on the representatives' lines when the terminal is
    // shown.
    const int recuo = terminal ? 80 : 0;
    if (terminal)
        rodape.addLabel(QStringLiteral("Terminal"), 0, 62).bold();
    rodape.addLabel(QStringLiteral("Nome"), recuo, 62).bold();
    for (auto [texto, x] : {std::pair{"Valor (R$)", 420}, {"Comissão (R$)", 560}, {"% de participação", 700}, {"Nº de vendas", 860}})
        rodape.addLabel(QString::fromUtf8(texto), x, 62).bold();
    // The labels are captured as copies of the pointers, because the local variables are gone by
    // the time the band prints.
    rodape.beforePrint = [=, this](report::Band&, bool&) {
        // Must come before RodapeVendasImpresso, which closes the sales and sets this sum to zero;
        // the other way round the commission total would print as zero.
        if (comissoes)
            comissoes->setText(FormataValorVenda(CentavosVenda(somas_.comissoesVendas)));
        RodapeVendasImpresso(total, numero, media);
    };
}
