/*
 * Prints the type T sales of the current store in a period, narrowed by up to seven optional
 * filters. The constructor builds the filter fields, registers their checks and lays out the
 * report once. Each listing goes through Monta, which turns the filled fields into one condition
 * text and one parameter map and uses them in three queries: the sales, the totals per
 * representative and the totals per payment means. The bands read those queries while printing and
 * add their figures to member totals, which the footers print and then clear.
 */
#include "sales/Unt_RelBoletoVendas1.h"

#include "core/ClientesRepresentante.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/UntFrameRelatorios.h"
#include "core/senha.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "partners/TelaForn.h"
#include "platform/Dialogs.h"
#include "sales/RegrasVendas.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrm_RelBoletoVendas1* Frm_RelBoletoVendas1 = nullptr;

namespace {

// A total gains a printed figure exactly.
void SomaRelBoletoVendas(Decimal& total, const Decimal& mais)
{
    // plus gives no value when the sum does not fit; the run is then stopped by an exception, with
    // total unchanged, rather than printing a wrong figure.
    const std::optional<Decimal> soma = total.plus(mais);
    if (!soma)
        throw ErroDeEntrada(QStringLiteral("O total passa do que o relatório imprime."));
    total = *soma;
}

// One filter of the three queries: its edit, the condition it adds and the parameter it binds.
struct FiltroRelBoletoVendas {
    QLineEdit* edit;
    const char* condicao;
    const char* parametro;
    // True binds the value as a whole number, false as text; it has to suit the column compared.
    bool numerico;
    const char* rotulo;   // its piece of the parameters text
};

} // namespace

// The queries are built on DmQuiroval's connection, so the data module must exist before this
// screen.
TFrm_RelBoletoVendas1::TFrm_RelBoletoVendas1(QWidget* parent)
    : TFiltroRelatorio(parent),
      Qr_Boleto(std::make_unique<Query>(DmQuiroval->DbQuiroval)),
      Qr_Vendedores(std::make_unique<Query>(DmQuiroval->DbQuiroval)),
      Qr_Meio(std::make_unique<Query>(DmQuiroval->DbQuiroval))
{
    setObjectName(QStringLiteral("Frm_RelBoletoVendas1"));
    setWindowTitle(QStringLiteral("Vendas de terceiros"));
    resize(665, 360);
    TFrame11->Label1->setText(QStringLiteral("Vendas "));
    QFont f = TFrame11->Label1->font();
    f.setPointSize(12);
    TFrame11->Label1->setFont(f);
    Panel1->setGeometry(0, 69, 665, 291);
    // The frame's own date pickers, so that a period ending before it starts is refused.
    Dtp_Data1 = NovaData("Dtp_Data1", QStringLiteral("Data inicial"), 8, 8);
    Dtp_Data2 = NovaData("Dtp_Data2", QStringLiteral("Data final"), 8, 36);
    // Rows 0 and 1 are taken by the two dates. Each call to edit uses one row and moves on, 28
    // pixels apart: the representative lands at 8 + 28 * 2 = 64 and the branch of activity, on row
    // 8, at 232. The order of the calls is therefore the order on screen.
    int linha = 2;
    const auto edit = [&](const char* nome, const char* legenda, int tamanho) {
        return NovoEdit(nome, QString::fromUtf8(legenda), 8, 8 + 28 * linha++, 90, tamanho);
    };
    Edt_CdCom = edit("Edt_CdCom", "Representante", 3);
    Edt_CdFrn = edit("Edt_CdFrn", "Fornecedor", kDigitosCodigoFornecedor);
    Edt_clienteini = edit("Edt_clienteini", "Cliente", 9);
    Edt_EstEntr = edit("Edt_EstEntr", "Estado", 2);
    Edt_CidEntr = edit("Edt_CidEntr", "Cidade", kDigitosCodigoNumerado);
    Edt_baiEntr = edit("Edt_baiEntr", "Bairro", kDigitosCodigoNumerado);
    Edt_CdRat = edit("Edt_CdRat", "Ramo de atividade", 10);
    ForcaMaiusculas(Edt_CdCom);
    RestringeAoSair(Edt_CdCom);
    ForcaMaiusculas(Edt_EstEntr);
    // These are the four filters that Monta binds as whole numbers, so the two lists must stay in
    // step.
    for (QLineEdit* e : {Edt_CdFrn, Edt_clienteini, Edt_CidEntr, Edt_baiEntr})
        AceitaSoNumeros(e, true);
    LblComis = NovoRotulo("LblComis", Edt_CdCom);
    LblFornecedor = NovoRotulo("LblFornecedor", Edt_CdFrn);
    LblCliente = NovoRotulo("LblCliente", Edt_clienteini);
    LblEstado = NovoRotulo("LblEstado", Edt_EstEntr);
    LblCidade = NovoRotulo("LblCidade", Edt_CidEntr);
    LblBairro = NovoRotulo("LblBairro", Edt_baiEntr);
    LblRamo = NovoRotulo("LblRamo", Edt_CdRat);
    QPushButton* btnComis = NovoBotao("BtnComis", Edt_CdCom, [] {
        BuscaTelaCampo b = BuscaCodigoRel(TipoCodigoRel::Representante);
        b.colunas = {{QStringLiteral("cdCom"), QStringLiteral("Código")}, {QStringLiteral("NomeComis"), QStringLiteral("Nome do representante"), 820}};
        return b;
    }, LblComis);
    QPushButton* btnFornec = NovoBotao("BtnFornecedor", Edt_CdFrn, [] {
        BuscaTelaCampo b = BuscaFornecedoresDocumento(SelecaoFornec::Todos, ColunasBuscaFornec::Documentos);
        b.ordem = QStringLiteral(" order by CDFRN");
        b.tituloPesquisa.clear();
        return b;
    }, LblFornecedor);
    QPushButton* btnCliente = NovoBotao("BtnCliente", Edt_clienteini, TipoCodigoRel::ClienteAtivo, LblCliente);
    QPushButton* btnEstado = NovoBotao("BtnEstado", Edt_EstEntr, TipoCodigoRel::Estado, LblEstado);
    QPushButton* btnCidade = NovoBotao("BtnCidade", Edt_CidEntr, TipoCodigoRel::Cidade, LblCidade);
    QPushButton* btnBairro = NovoBotao("BtnBairro", Edt_baiEntr, TipoCodigoRel::Bairro, LblBairro);
    QPushButton* btnRamo = NovoBotao("BtnRamo", Edt_CdRat, TipoCodigoRel::Ramo, LblRamo);

    // The check's order: representative, firm, client, state, district, city, branch of activity.
    const auto filtro = [this](QLineEdit* e, QPushButton* b, QLabel* r, const char* campo, const char* chave,
                               const char* tabela, bool numerico, const char* mensagem, bool bipa = false) {
        AdicionaFiltro({e, b, r, QString::fromLatin1(campo), QString::fromLatin1(chave), QString::fromLatin1(tabela), numerico,
                        QString::fromUtf8(mensagem), bipa});
    };
    filtro(Edt_CdCom, btnComis, LblComis, "NomeComis", "CDCOM", "Comis", false, "O código do representante não foi encontrado.");
    filtro(Edt_CdFrn, btnFornec, LblFornecedor, "FantasiaFornec", "CdFrn", "Fornec", true,
           "O código do fornecedor não foi encontrado.");
    filtro(Edt_clienteini, btnCliente, LblCliente, "Fantasia", "CdClie", "Clientes", true, "O cliente não foi cadastrado.", true);
    filtro(Edt_EstEntr, btnEstado, LblEstado, "DescrEst", "CdEst", "Estado", false, "O código do estado não foi encontrado.");
    filtro(Edt_baiEntr, btnBairro, LblBairro, "Bairro", "CodBai", "Bairro", true, "O código do bairro não foi encontrado.");
    filtro(Edt_CidEntr, btnCidade, LblCidade, "Cidade", "CodCid", "Cidade", true, "O código da cidade não foi encontrado.");
    filtro(Edt_CdRat, btnRamo, LblRamo, "DescrRat", "CdRat", "Ramo", false, "O código do ramo de atividade não foi encontrado.");
    conferidos_ = {Edt_CdCom, Edt_CdFrn, Edt_clienteini, Edt_EstEntr, Edt_CidEntr, Edt_baiEntr, Edt_CdRat};
    // Comes last because the bands are tied to the three queries. It must run once only: another
    // call would add the bands and sections again.
    MontaRelatorio();
}

TFrm_RelBoletoVendas1::~TFrm_RelBoletoVendas1()
{
    if (Frm_RelBoletoVendas1 == this)
        Frm_RelBoletoVendas1 = nullptr;
}

void TFrm_RelBoletoVendas1::FormShow()
{
    move(105, 113);
    TFiltroRelatorio::FormShow();
    Dtp_Data1->setFocus();
}

void TFrm_RelBoletoVendas1::closeEvent(QCloseEvent* event)
{
    if (Frm_principal)
        protegido([&] { Frm_principal->FechaTabelasAuxiliares(); });
    // These two queries belong to the data module and outlive the screen, so they are closed and
    // not deleted; either may be null.
    for (Query* q : {DmQuiroval->Qr_Fornec, DmQuiroval->Qr_Func})
        if (q)
            q->close();
    TFiltroRelatorio::closeEvent(event);
}

// Describes the run's filters for the report. Empty ones are left out, and each piece ends in a
// point with no space after it: representative 12 and state SP give "Representante = 12.Estado =
// SP.Periodo " followed by the two dates.
QString TFrm_RelBoletoVendas1::TextoParametros() const
{
    const std::pair<const QLineEdit*, const char*> pecas[] = {
        {Edt_CdCom, "Representante = "}, {Edt_CdFrn, "Fornecedor = "}, {Edt_clienteini, "Cliente = "},
        {Edt_EstEntr, "Estado = "},      {Edt_CidEntr, "Cidade = "},   {Edt_baiEntr, "Bairro = "},
        {Edt_CdRat, "Ramo de atividade = "}};
    QString texto;
    for (const auto& [edit, rotulo] : pecas)
        if (!edit->text().trimmed().isEmpty())
            texto += QString::fromUtf8(rotulo) + edit->text().trimmed() + QLatin1Char('.');
    return texto + QStringLiteral("Periodo ") + br::date(Dtp_Data1->date()) + QStringLiteral(" a ") + br::date(Dtp_Data2->date());
}

// Returns false without listing when a filter's code fails its check or when the client
// restriction cannot be built. Otherwise the answer is that of ListaRelatorio.
bool TFrm_RelBoletoVendas1::Monta()
{
    if (!DescricoesF2())
        return false;
    // The conditions use the aliases v and Clientes, so each of the three queries has to define
    // both. A filter on Clientes also drops the sales without a client row, since their state,
    // city, district and branch of activity are null there.
    const FiltroRelBoletoVendas filtros[] = {
        {Edt_CdCom, " and v.CDCOM = :CDCOM", "CDCOM", false, nullptr},
        {Edt_CdFrn, " and v.CDFRN = :CDFRN", "CDFRN", true, nullptr},
        {Edt_clienteini, " and v.CDCLIE = :CDCLIE", "CDCLIE", true, nullptr},
        {Edt_EstEntr, " and Clientes.ESTRES = :ESTRES", "ESTRES", false, nullptr},
        {Edt_CidEntr, " and Clientes.CIDRES = :CIDRES", "CIDRES", true, nullptr},
        {Edt_baiEntr, " and Clientes.BAIRES = :BAIRES", "BAIRES", true, nullptr},
        {Edt_CdRat, " and Clientes.CDRAT = :CDRAT", "CDRAT", false, nullptr},
    };
    // This piece opens with "where" and the filters with "and", so it must stay first. Both dates
    // are included, and they are compared with the sale's date in all three queries: an instalment
    // due after the period still counts if its sale falls inside it.
    QStringList condicoes{QStringLiteral(" where v.CDLOJA = :CDLOJA and v.TBOLETO = 'T' and v.DTVND between :DATA1 and :DATA2")};
    QVariantMap parametros{{QStringLiteral("CDLOJA"), Frm_principal ? Frm_principal->CodigoEmpresa() : QString()},
                           {QStringLiteral("DATA1"), Dtp_Data1->date()},
                           {QStringLiteral("DATA2"), Dtp_Data2->date()}};
    for (const FiltroRelBoletoVendas& f : filtros) {
        const QString valor = f.edit->text().trimmed();
        if (valor.isEmpty())
            continue;
        // A client typed as 42 adds " and v.CDCLIE = :CDCLIE" and binds the number 42; a blank
        // field adds neither. What is typed in a filter reaches the SQL only as a bound value, not
        // as part of its text.
        condicoes << QString::fromLatin1(f.condicao);
        parametros.insert(QString::fromLatin1(f.parametro), f.numerico ? QVariant(valor.toLongLong()) : QVariant(valor));
    }
    // Only the user's clients, and none when the user's representative cannot be read.
    if (!RestringeLinhasClientes(condicoes, parametros))
        return false;
    // Taken only now, after RestringeLinhasClientes had its chance to add to the list. Each piece
    // must bring its own leading space, as nothing is put between them.
    const QString onde = condicoes.join(QString());
    // The inner join leaves out sales whose representative is not in COMIS, which is what the
    // message for an empty result explains; the left join keeps sales without a client row.
    const QString vendas = QStringLiteral(" from CABVENDAST v join COMIS on COMIS.CDCOM = v.CDCOM "
                                          "left join CLIENTES Clientes on Clientes.CDCLIE = v.CDCLIE ");
    const QStringList sqlBoleto{
        QStringLiteral("select COMIS.NOMECOMIS, v.*, FORNEC.FANTASIAFORNEC, Clientes.NOME as CLIENTE, Clientes.BAIRES, "
                       "Clientes.CIDRES, Clientes.ESTRES, Clientes.CDRAT")
            + vendas + QStringLiteral("left join FORNEC on FORNEC.CDFRN = v.CDFRN") + onde
            + QStringLiteral(" order by v.DTVND, v.NBOLETO")};
    // The database adds up these commissions, whereas the sales band works out each one with
    // PercentualDaVenda. The two sets of totals agree only while SqlSomaPercentualVenda rounds in
    // the same way, sale by sale.
    const QString sqlVendedores =
        QStringLiteral("select COMIS.NOMECOMIS, sum(v.TOTBOLETO) as TOTALVENDA, ")
        + SqlSomaPercentualVenda(QStringLiteral("v.TOTBOLETO"), QStringLiteral("v.PERCCOMIS")) + QStringLiteral(" as COMISSAO, ")
        + SqlSomaPercentualVenda(QStringLiteral("v.TOTBOLETO"), QStringLiteral("v.PERC")) + QStringLiteral(" as COMISSAOVND")
        + vendas + onde + QStringLiteral(" group by COMIS.NOMECOMIS order by COMIS.NOMECOMIS");
    // The instalments count whether or not their sale has a representative.
    const QString sqlMeio =
        QStringLiteral("select MEIOPGTO.DESCRMEIO, sum(p.VALOR) as TOTAL from PARCVENDAST p "
                       "join CABVENDAST v on v.NBOLETO = p.NBOLETO and v.CDLOJA = p.CDLOJA "
                       "left join CLIENTES Clientes on Clientes.CDCLIE = v.CDCLIE "
                       "left join MEIOPGTO on MEIOPGTO.CDMPG = p.CDMPG")
        + onde + QStringLiteral(" group by MEIOPGTO.DESCRMEIO order by MEIOPGTO.DESCRMEIO");
    // One parameter map serves the three queries because they share the same conditions; the
    // payment query joins CLIENTES for those conditions alone, as it prints nothing from that
    // table.
    const ConsultaRel c{sqlBoleto.join(QString()), parametros, TextoParametros()};
    return ListaRelatorio(*Qr_Boleto, c, QuickRep1, QrLblEmpresa, LblParametros, false,
                          QStringLiteral("Não foram encontrados registros. Para este relatório é necessário que as vendas tenham "
                                         "um representante associado. Verifique."),
                          [&] {
                              return AbreSecaoRelatorio(*Qr_Vendedores, sqlVendedores, parametros)
                                     && AbreSecaoRelatorio(*Qr_Meio, sqlMeio, parametros);
                          });
}

void TFrm_RelBoletoVendas1::TFrame11TbListarClick()
{
    protegido([&] { Monta(); });
}

// Reads no data: it sets the positions and leaves callbacks that fill in the figures at print
// time. The callbacks keep this and the addresses of labels, so the labels must live as long as
// the report.
void TFrm_RelBoletoVendas1::MontaRelatorio()
{
    QuickRep1.documentTitle = QStringLiteral("Vendas de terceiros");
    QuickRep1.paper = report::Paper::Letter;
    QuickRep1.orientation = report::Orientation::Landscape;
    // Every run (preview or print) starts its totals from zero.
    QuickRep1.beforePrint = [this](report::Report&, bool&) {
        // The footers clear their totals too, but a run stopped before a footer would leave
        // figures behind for the next one.
        totalVendas_ = totalComissao_ = totalComissaoRepr_ = totalMeios_ = Decimal(0, 2);
        for (Decimal& t : totalRepresentantes_)
            t = Decimal(0, 2);
    };

    report::Band& cab = QuickRep1.pageHeader(96);
    cab.name = QStringLiteral("QRBand1");
    QrLblEmpresa = &cab.addLabel(QString(), 0, 4);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(12);
    cab.addLabel(QStringLiteral("Vendas de terceiros"), 0, 24).fullWidth().alignCenter().bold().fontSize(12);
    LblParametros = &cab.addLabel(QString(), 0, 44, 900);
    cab.addLabel(QStringLiteral("Data"), 0, 4);
    cab.addSystemData(report::SysKind::Date, 36, 4);
    cab.addLabel(QStringLiteral("Hora"), 0, 22);
    cab.addSystemData(report::SysKind::Time, 36, 22);
    cab.addLabel(QStringLiteral("Página :"), 900, 4);
    cab.addSystemData(report::SysKind::PageNumber, 960, 4);
    cab.addHLine(0, 62);
    // The columns end inside the landscape Letter page's right margin.
    for (auto [texto, x, y] : {std::tuple{"Data", 0, 66}, {"Nº Venda", 80, 66}, {"Cliente", 150, 66}, {"Vendedor", 350, 66},
                               {"Fornecedor", 484, 66}, {"Valor", 618, 66}, {"Venda", 618, 80}, {"%", 708, 66},
                               {"Comissão", 748, 66}, {"Venda R$", 748, 80}, {"%", 838, 66}, {"Comissão", 878, 66},
                               {"Repr. R$", 878, 80}})
        cab.addLabel(QString::fromUtf8(texto), x, y).bold();

    // The sales.
    report::Band& venda = QuickRep1.detail(*Qr_Boleto, 16);
    venda.name = QStringLiteral("bandavendas");
    // Each column starts where its heading does, with a gap of 4 before the next: the value runs
    // from 618 to 704, the percentage from 708 to 744, and the last commission ends at 964.
    venda.addField(QStringLiteral("DTVND"), 0, 0, 76);
    venda.addField(QStringLiteral("NBOLETO"), 80, 0, 66);
    venda.addField(QStringLiteral("CLIENTE"), 150, 0, 196);
    venda.addField(QStringLiteral("NOMECOMIS"), 350, 0, 130);
    venda.addField(QStringLiteral("FANTASIAFORNEC"), 484, 0, 130);
    venda.addField(QStringLiteral("TOTBOLETO"), 618, 0, 86).format(QStringLiteral(",0.00")).alignRight();
    venda.addField(QStringLiteral("PERCCOMIS"), 708, 0, 36).format(QStringLiteral(",0.00")).alignRight();
    auto* comissao = &venda.addLabel(QString(), 748, 0, 86);
    comissao->alignRight();
    venda.addField(QStringLiteral("PERC"), 838, 0, 36).format(QStringLiteral(",0.00")).alignRight();
    auto* comissaoRepr = &venda.addLabel(QString(), 878, 0, 86);
    comissaoRepr->alignRight();
    // Adds to the totals as well as writing the two commission labels, so it has to run exactly
    // once for each sale printed.
    venda.beforePrint = [this, comissao, comissaoRepr](report::Band&, bool&) {
        Query& q = *Qr_Boleto;
        const Decimal total = q.fieldByName(QStringLiteral("TOTBOLETO")).asDecimal();
        // A percentage not above 0 takes nothing.
        const auto comissaoDe = [&q, &total](const char* campo) {
            // Both commissions are taken on the full sale total; the representative's is not cut
            // out of the firm's. units() carries the sign whatever the scale, so a percentage of 0
            // or -1 gives 0,00 and does not reach PercentualDaVenda.
            const Decimal p = q.fieldByName(QLatin1String(campo)).asDecimal();
            return p.units() > 0 ? PercentualDaVenda(p, total) : Decimal(0, 2);
        };
        const Decimal daEmpresa = comissaoDe("PERCCOMIS");
        const Decimal doRepresentante = comissaoDe("PERC");
        comissao->setText(FormataValorVenda(daEmpresa));
        comissaoRepr->setText(FormataValorVenda(doRepresentante));
        // The totals add the values and the commissions as written, to the cent.
        SomaRelBoletoVendas(totalVendas_, total);
        SomaRelBoletoVendas(totalComissao_, daEmpresa);
        SomaRelBoletoVendas(totalComissaoRepr_, doRepresentante);
    };
    report::Band& rodapeVendas = QuickRep1.main().footer(60);
    rodapeVendas.name = QStringLiteral("RodapeVendas");
    rodapeVendas.addHLine(0, 2);
    rodapeVendas.addLabel(QStringLiteral("Total "), 484, 6).bold();
    auto* somaVendas = &rodapeVendas.addLabel(QString(), 618, 6, 86);
    auto* somaComissao = &rodapeVendas.addLabel(QString(), 748, 6, 86);
    auto* somaComissaoRepr = &rodapeVendas.addLabel(QString(), 878, 6, 86);
    for (report::Label* l : {somaVendas, somaComissao, somaComissaoRepr})
        l->alignRight().bold();
    rodapeVendas.addLabel(QStringLiteral("Representantes"), 0, 26).bold().fontSize(12);
    // These headings belong to the next section, whose columns start at the same 0, 370, 520 and
    // 720.
    for (auto [texto, x] : {std::pair{"Nome", 0}, {"Valor (R$)", 370}, {"Comissão empresa  (R$)", 520},
                            {"Comissão representante  (R$)", 720}})
        rodapeVendas.addLabel(QString::fromUtf8(texto), x, 44).bold();
    // The totals are read through this when the footer prints; at layout time they would not hold
    // the run's sums yet. Clearing them waits for afterPrint for the same reason.
    rodapeVendas.beforePrint = [=, this](report::Band&, bool&) {
        somaVendas->setText(FormataValorVenda(totalVendas_));
        somaComissao->setText(FormataValorVenda(totalComissao_));
        somaComissaoRepr->setText(FormataValorVenda(totalComissaoRepr_));
    };
    rodapeVendas.afterPrint = [this](report::Band&, bool) { totalVendas_ = totalComissao_ = totalComissaoRepr_ = Decimal(0, 2); };

    // The totals per representative.
    report::Section& vendedores = QuickRep1.addSection(*Qr_Vendedores);
    report::Band& vendedor = vendedores.detail(16);
    vendedor.name = QStringLiteral("BandaVendedores");
    vendedor.addField(QStringLiteral("NOMECOMIS"), 0, 0, 366);
    // One index runs through the column names, the positions, totalRepresentantes_ and the
    // footer's labels: 0 is the sales value, 1 the firm's commission, 2 the representative's. A
    // new column has to be added to all of them and to each loop's limit of 3.
    const char* colunasVendedor[] = {"TOTALVENDA", "COMISSAO", "COMISSAOVND"};
    const double xVendedor[] = {370, 520, 720};
    for (int i = 0; i < 3; ++i)
        vendedor.addField(QLatin1String(colunasVendedor[i]), xVendedor[i], 0, 140).format(QStringLiteral(",0.00")).alignRight();
    // The array is captured by value, as the local one is gone when the report prints; the
    // literals it points to remain.
    vendedor.beforePrint = [this, colunasVendedor](report::Band&, bool&) {
        for (int i = 0; i < 3; ++i)
            SomaRelBoletoVendas(totalRepresentantes_[i], Qr_Vendedores->fieldByName(QLatin1String(colunasVendedor[i])).asDecimal());
    };
    report::Band& rodapeVendedores = vendedores.footer(46);
    rodapeVendedores.name = QStringLiteral("RodapeVendedores");
    rodapeVendedores.addHLine(0, 2);
    rodapeVendedores.addLabel(QStringLiteral("Totais R$"), 0, 6).bold();
    QList<report::Label*> somasVendedor;
    for (int i = 0; i < 3; ++i) {
        somasVendedor << &rodapeVendedores.addLabel(QString(), xVendedor[i], 6, 140);
        somasVendedor.last()->alignRight().bold();
    }
    // Title of the payment section, placed in this footer so that it prints just above that
    // section's lines.
    rodapeVendedores.addLabel(QStringLiteral("Meios de Pagamento"), 0, 26).bold().fontSize(12);
    rodapeVendedores.beforePrint = [this, somasVendedor](report::Band&, bool&) {
        for (int i = 0; i < 3; ++i)
            somasVendedor[i]->setText(FormataValorVenda(totalRepresentantes_[i]));
    };
    rodapeVendedores.afterPrint = [this](report::Band&, bool) {
        for (Decimal& t : totalRepresentantes_)
            t = Decimal(0, 2);
    };

    // The totals per payment means.
    report::Section& meios = QuickRep1.addSection(*Qr_Meio);
    report::Band& meio = meios.detail(16);
    meio.name = QStringLiteral("BandaMeios");
    // An instalment whose means is not registered still comes through the left join, under an
    // empty description.
    meio.addField(QStringLiteral("DESCRMEIO"), 0, 0, 366);
    meio.addField(QStringLiteral("TOTAL"), 370, 0, 140).format(QStringLiteral(",0.00")).alignRight();
    // This sum may differ from the sales total: it adds instalment values, not TOTBOLETO, and
    // includes sales without a representative.
    meio.beforePrint = [this](report::Band&, bool&) { SomaRelBoletoVendas(totalMeios_, Qr_Meio->fieldByName(QStringLiteral("TOTAL")).asDecimal()); };
    report::Band& rodapeMeios = meios.footer(24);
    rodapeMeios.name = QStringLiteral("RodapeMeios");
    rodapeMeios.addHLine(0, 2);
    rodapeMeios.addLabel(QStringLiteral("Total R$"), 0, 6).bold();
    auto* somaMeios = &rodapeMeios.addLabel(QString(), 370, 6, 140);
    somaMeios->alignRight().bold();
    rodapeMeios.beforePrint = [this, somaMeios](report::Band&, bool&) { somaMeios->setText(FormataValorVenda(totalMeios_)); };
    rodapeMeios.afterPrint = [this](report::Band&, bool) { totalMeios_ = Decimal(0, 2); };
}
