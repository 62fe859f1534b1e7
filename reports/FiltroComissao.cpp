/*
 * Builds the filter panel of the commission reports and supplies the pieces from which a derived
 * report assembles its layout and its run. ListaComissao checks the representative and then calls
 * the report's own function, which can use MostraComissao to add the conditions, open the query
 * and show the result. CabecalhoComissao sets the two header labels that MostraComissao hands on,
 * so the header has to be built before the run. The choice between analytic and synthetic is read
 * while printing, which lets one layout serve both forms.
 */
#include "reports/FiltroComissao.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GrupoRadio.h"
#include "core/ItensDoDocumento.h"
#include "core/MAIN.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/UntFrameRelatorios.h"
#include "core/senha.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFiltroComissao::TFiltroComissao(const QString& nome, const QString& legendaRelatorio, QWidget* parent)
    : TFiltroRelatorio(parent)
{
    setObjectName(nome);
    resize(665, 225);
    Panel1->setGeometry(0, 69, 665, 156);
    Dtp_Data1 = NovaData("Dtp_Data1", QStringLiteral("Data inicial ......."), 8, 10);
    Dtp_Data2 = NovaData("Dtp_Data2", QStringLiteral("Data final .........."), 8, 38);
    Edt_CdCom1 = NovoEdit("Edt_CdCom1", QStringLiteral("Representante ..."), 8, 66, 50, 3);
    ForcaMaiusculas(Edt_CdCom1);
    LblDsVendedor1 = NovoRotulo("LblDsVendedor1", Edt_CdCom1);
    // The lookup names the representative; leaving the edit checks nothing.
    BtnCdCom1 = NovoBotao("BtnCdCom1", Edt_CdCom1, TipoCodigoRel::RepresentanteSimples, LblDsVendedor1);
    RestringeAoSair(Edt_CdCom1);
    // Analitico depends on the order of these captions: position 1 has to remain the synthetic
    // form.
    RgRelatorio = new TRadioGroup(legendaRelatorio, {QStringLiteral("Analítico"), QStringLiteral("Sintético")}, Panel1);
    RgRelatorio->setObjectName(QStringLiteral("RgRelatorio"));
    RgRelatorio->setGeometry(8, 96, 300, 50);
    RgRelatorio->EmLinha();
    RgRelatorio->setItemIndex(0);
    QuickRep1.paper = report::Paper::Letter;
    QuickRep1.orientation = report::Orientation::Landscape;
}

TFiltroComissao::~TFiltroComissao() = default;

void TFiltroComissao::FormShow()
{
    Dtp_Data1->setDate(QDate::currentDate());
    Dtp_Data2->setDate(QDate::currentDate());
    LblDsVendedor1->clear();
    move(105, 113);
    Dtp_Data1->setFocus();
}

void TFiltroComissao::closeEvent(QCloseEvent* event)
{
    // The main window and the representative query may both be absent, hence the two tests. The
    // base class handles the event last, after the tables are closed.
    if (Frm_principal)
        protegido([&] { Frm_principal->FechaTabelasAuxiliares(); });
    if (DmQuiroval->Qr_Func)
        DmQuiroval->Qr_Func->close();
    TFiltroRelatorio::closeEvent(event);
}

bool TFiltroComissao::Analitico() const
{
    // Anything but position 1 counts as analytic, including no choice at all.
    return RgRelatorio->ItemIndex() != 1;
}

QString TFiltroComissao::Descricao() const
{
    return (Analitico() ? QStringLiteral("Analitico no periodo ") : QStringLiteral("Sintético no periodo "))
           + br::date(Dtp_Data1->date()) + QStringLiteral(" a ") + br::date(Dtp_Data2->date());
}

bool TFiltroComissao::CondicoesComissao(QString& sql, QVariantMap& parametros, const char* colunaData) const
{
    // Starts with "and", so the caller's text must already hold its where. The column name becomes
    // part of the SQL and must be a constant; the values are bound. "between" includes both the
    // first and the last day.
    sql += QStringLiteral(" and CABVENDAS.TBOLETO = 'V' and CABVENDAS.CDLOJA = :LOJA and %1 between :DATA1 and :DATA2")
               .arg(QLatin1String(colunaData));
    parametros.insert(QStringLiteral("LOJA"), LojaAtual());
    parametros.insert(QStringLiteral("DATA1"), Dtp_Data1->date());
    parametros.insert(QStringLiteral("DATA2"), Dtp_Data2->date());
    // A blank edit adds no condition and lists every representative.
    const QString codigo = Edt_CdCom1->text().trimmed();
    if (!codigo.isEmpty()) {
        sql += QStringLiteral(" and CABVENDAS.CDCOM = :CDCOM");
        parametros.insert(QStringLiteral("CDCOM"), codigo);
    }
    // Only the clients the user may see, and nothing when that cannot be read.
    ConsultaRel clientes{sql, parametros};
    // Works on a copy, taken over only on success. On failure `sql` and `parametros` already hold
    // the store, period and representative conditions but not the clients' restriction, so the
    // caller must not run them; MostraComissao drops its own copy.
    if (!clientes.ClientesVisiveis())
        return false;
    sql = clientes.sql;
    parametros = clientes.parametros;
    return true;
}

report::Band& TFiltroComissao::CabecalhoComissao(const QString& titulo, double altura)
{
    // The company and the description stay empty here and are filled at each run through the two
    // kept pointers, which need the band to keep its labels in place as others are added. The
    // lines stand at 4, 26 and 48, so `altura` must leave room below 48.
    report::Band& cab = QuickRep1.pageHeader(altura);
    cab.name = QStringLiteral("QRBand1");
    QrLblEmpresa = &cab.addLabel(QString(), 0, 4);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(14);
    cab.addLabel(titulo, 0, 26).fullWidth().alignCenter().bold().fontSize(14);
    QrLblParametros = &cab.addLabel(QString(), 0, 48);
    QrLblParametros->fullWidth().alignCenter().bold().fontSize(9);
    cab.addLabel(QStringLiteral("Data "), 0, 4);
    cab.addSystemData(report::SysKind::Date, 36, 4);
    cab.addLabel(QStringLiteral("Hora"), 0, 20);
    cab.addSystemData(report::SysKind::Time, 36, 20);
    cab.addLabel(QStringLiteral("Página :"), 900, 4);
    cab.addSystemData(report::SysKind::PageNumber, 960, 4);
    return cab;
}

void TFiltroComissao::AssinaturasComissao(report::Band& rodape, double topo)
{
    const char* linhas[] = {"Data  ___/____/_____", "Conta Corrente: ________________________________ ",
                            "Liquido: ______________________________________ ", "De acordo : ____________________________________"};
    // Lines stand 26 apart: from the 30 used by RodapeRepresentante they fall at 30, 56, 82 and
    // 108, within that footer's height of 140. A fifth line, at 134, would need a taller footer.
    for (const char* l : linhas) {
        rodape.addLabel(QString::fromLatin1(l), 40, topo);
        topo += 26;
    }
}

QString TFiltroComissao::ValorComissao(double valor)
{
    return br::number(valor, 2, true);
}

QString TFiltroComissao::SqlItensVenda()
{
    // The type 'V' repeats the condition of CondicoesComissao, so a document of another type with
    // the same number does not bring its items in. ItensDaVenda binds :LOJA and :BOLETO for each
    // sale, and both names must match there.
    return QStringLiteral("select MERCAD.DESCRMERC, MERCVENDAS.* from MERCVENDAS join CABVENDAS on ")
           + JuncaoItensDoDocumento(DocumentoComItens::Venda, QStringLiteral("MERCVENDAS"), QStringLiteral("CABVENDAS"))
           + QStringLiteral(" join MERCAD on MERCAD.CDMRC = MERCVENDAS.CDMRC"
                            " where CABVENDAS.CDLOJA = :LOJA and CABVENDAS.NBOLETO = :BOLETO"
                            " and CABVENDAS.TBOLETO = 'V' order by MERCVENDAS.CDMRC, MERCVENDAS.ITEM");
}

void TFiltroComissao::ListaComissao(const std::function<bool()>& monta, const std::function<void()>& prepara)
{
    protegido([&] {
        // Comes first, so that neither `prepara` nor the query runs for a representative the user
        // may not list. The return leaves only the inner function.
        if (!RepresentanteAutorizado(Edt_CdCom1))
            return;
        // Optional: calling an empty std::function would throw.
        if (prepara)
            prepara();
        monta();
    });
}

bool TFiltroComissao::MostraComissao(Query& q, Query& itens, QString sql, const char* colunaData, const char* ordem)
{
    QVariantMap p;
    if (!CondicoesComissao(sql, p, colunaData))
        return false;
    // `ordem` is appended as it stands and must bring its own leading space and "order by".
    sql += QLatin1String(ordem);
    // Items still open from an earlier run are closed before their text is set again. They are not
    // opened here: ItensDaVenda does that sale by sale.
    itens.close();
    return ListaRelatorio(q, ConsultaRel{sql, p, Descricao()}, QuickRep1, QrLblEmpresa, QrLblParametros, false,
                          QStringLiteral("Não foram encontrados registros."), [&] {
                              itens.setSql(SqlItensVenda());
                              return true;
                          });
}

report::Group& TFiltroComissao::GrupoRepresentante(report::Report& r, double alturaCabecalho)
{
    // The group follows changes of CDCOM, so the query has to be ordered by representative first;
    // otherwise one representative would be split over several groups and pages.
    report::Group& grupo = r.addGroup(QStringLiteral("CDCOM"));
    grupo.name = QStringLiteral("GrupoVendedor");
    grupo.forceNewPage = true;
    grupo.header(alturaCabecalho).name = QStringLiteral("GrupoVendedor");
    return grupo;
}

report::Section& TFiltroComissao::ItensDaVenda(report::Report& r, Query& q, Query& itens, bool soAnalitico)
{
    report::Section& secao = r.main().addSubDetail(itens);
    // Called for each sale line. The items are closed before the test, so in the synthetic form
    // they stay closed instead of showing those of an earlier sale. Both queries are held by
    // reference and must outlive the report.
    secao.openForMaster = [this, &q, &itens, soAnalitico](DataSet&) {
        itens.close();
        if (soAnalitico && !Analitico())
            return;
        itens.setParam(QStringLiteral("LOJA"), q.fieldByName(QStringLiteral("CDLOJA")).asString());
        itens.setParam(QStringLiteral("BOLETO"), q.fieldByName(QStringLiteral("NBOLETO")).asInteger());
        itens.open();
    };
    return secao;
}

void TFiltroComissao::TitulosItens(report::Band& linha, const char* nome,
                                   std::initializer_list<std::pair<const char*, double>> titulos)
{
    report::Band& filho = linha.child(20);
    filho.name = QString::fromLatin1(nome);
    for (const auto& [texto, x] : titulos)
        filho.addLabel(QString::fromUtf8(texto), x, 2).bold();
    // Decided at printing time, so changing the choice between two runs needs no new layout.
    filho.beforePrint = [this](report::Band&, bool& imprime) { imprime = Analitico(); };
}

std::pair<report::Label*, report::Label*> TFiltroComissao::TotaisComissaoLinha(report::Band& banda, const char* legenda,
                                                                               const ColunasTotaisComissao& c)
{
    banda.addLabel(QString::fromUtf8(legenda), c.legenda, 4).bold();
    // Both labels start empty and the caller fills them. They are returned as value, then
    // commission; since both have the same type, swapping them would go unnoticed by the compiler.
    report::Label* valor = &banda.addLabel(QString(), c.valor, 4, c.larguraValor);
    report::Label* comissao = &banda.addLabel(QString(), c.comissao, 4, c.larguraComissao);
    for (report::Label* l : {valor, comissao})
        l->alignRight().bold();
    return {valor, comissao};
}

std::pair<report::Label*, report::Label*> TFiltroComissao::RodapeRepresentante(report::Group& grupo,
                                                                               const ColunasTotaisComissao& colunas)
{
    report::Band& rodape = grupo.footer(140);
    rodape.name = QStringLiteral("FooterVendedor");
    rodape.frame.top = true;
    const auto totais = TotaisComissaoLinha(rodape, "Total do representante ", colunas);
    AssinaturasComissao(rodape, 30);
    return totais;
}

std::pair<report::Label*, report::Label*> TFiltroComissao::SumarioComissao(report::Report& r, const char* nome,
                                                                           const ColunasTotaisComissao& colunas)
{
    report::Band& sumario = r.summary(30);
    sumario.name = QString::fromLatin1(nome);
    sumario.forceNewPage = true;
    return TotaisComissaoLinha(sumario, "Total Geral", colunas);
}
