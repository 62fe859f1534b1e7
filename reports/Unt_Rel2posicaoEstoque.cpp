/*
 * Builds a filter window and a price list layout once, in the constructor, and reuses both for
 * each listing. A listing refreshes the store's telephone line, turns the filters into SQL with
 * named parameters, shows or hides the supplier column and hands query and layout to
 * ListaRelatorio. The layout is bound to Qr_Relatorio by field name, so a column renamed in the
 * SQL must be renamed in the bands too. The price option is read while lines print, not when the
 * layout is built.
 */
#include "reports/Unt_Rel2posicaoEstoque.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GrupoRadio.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UnitUtil.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/Query.h"
#include "reports/ListasPrecos.h"
#include "reports/BandasRelatoriosEstoque.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>

TFrm_Rel2posicaoestoque* Frm_Rel2posicaoestoque = nullptr;

TFrm_Rel2posicaoestoque::TFrm_Rel2posicaoestoque(QWidget* parent)
    : TFiltroRelatorio(parent), Qr_Relatorio(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval))
{
    setObjectName(QStringLiteral("Frm_Rel2posicaoestoque"));
    setWindowTitle(QStringLiteral("Listagem de precos"));
    resize(1000, 330);
    TFrame11->Label1->setText(QStringLiteral("Relatório Produtos com preço "));
    Panel1->setGeometry(0, 69, 1000, 261);
    int linha = 0;
    // Each call gives the next row, 28 lower: 8, 36, 64, 92. The order of the NovoCodigo calls is
    // therefore the order of the fields on the screen.
    const auto y = [&linha] { return 8 + 28 * linha++; };
    Edt_MercIni = NovoCodigo(TipoCodigoRel::Produto, "Edt_MercIni", QStringLiteral("Produto"), 8, y(), 120, kDigitosCodigoProduto, "BtnMercIni",
                             "LblDsProduto");
    Filtro(Edt_MercIni)->mensagem = QStringLiteral("O produto não foi cadastrado");
    Edt_Grupo = NovoCodigo(TipoCodigoRel::Grupo, "Edt_Grupo", QStringLiteral("Grupo"), 8, y(), 50, 3, "BtnGrupo", "LblDescGrupo");
    Edt_sgrupo = NovoCodigo(TipoCodigoRel::SubGrupo, "Edt_sgrupo", QStringLiteral("SubGrupo"), 8, y(), 50, 3, "BtnSubgrupo",
                            "LblDescSGrupo");
    Edt_FornecIni = NovoCodigo(TipoCodigoRel::Fornecedor, "Edt_FornecIni", QStringLiteral("Fornecedor"), 8, y(), 90,
                               kDigitosCodigoFornecedor, "BtnfornecIni", "LblDsFornecedor");
    LblDsProduto = RotuloDe(Edt_MercIni);
    LblDescGrupo = RotuloDe(Edt_Grupo);
    LblDescSGrupo = RotuloDe(Edt_sgrupo);
    LblDsFornecedor = RotuloDe(Edt_FornecIni);
    LblAviso = new QLabel(QStringLiteral("Aguarde, o relatório está sendo emitido ..."), Panel1);
    LblAviso->setObjectName(QStringLiteral("LblAviso"));
    LblAviso->setGeometry(580, 236, 400, 20);
    LblAviso->hide();

    RgPreco = CriaEscolhaPrecoLista(Panel1);
    RgPreco->setGeometry(8, 128, 560, 110);
    RgFornecedor = new TRadioGroup(QStringLiteral("Imprimir fornecedor"), {QStringLiteral("Sim"), QStringLiteral("Não")}, Panel1);
    RgFornecedor->setObjectName(QStringLiteral("RgFornecedor"));
    RgFornecedor->setGeometry(720, 4, 270, 44);
    RgFornecedor->EmLinha();
    RgFornecedor->setItemIndex(0);
    rgordem1 = new TRadioGroup(QStringLiteral("Ordem do relatório"),
                                {QStringLiteral("Código do material"), QStringLiteral("Descrição"), QStringLiteral("Fornecedor/Descrição")},
                                Panel1);
    rgordem1->setObjectName(QStringLiteral("rgordem1"));
    rgordem1->setGeometry(720, 52, 270, 78);
    rgordem1->setItemIndex(0);
    // To be called once per window: it appends to fornecedor_ without clearing it.
    MontaRelatorio();
}

TFrm_Rel2posicaoestoque::~TFrm_Rel2posicaoestoque()
{
    // The global is cleared only if it still points here, so destroying one window does not drop
    // the pointer to another.
    if (Frm_Rel2posicaoestoque == this)
        Frm_Rel2posicaoestoque = nullptr;
}

void TFrm_Rel2posicaoestoque::FormShow()
{
    move(105, 113);
    TFiltroRelatorio::FormShow();
    // Set after the base class has handled the show, so that the product field ends up with the
    // focus.
    Edt_MercIni->setFocus();
}

void TFrm_Rel2posicaoestoque::closeEvent(QCloseEvent* event)
{
    // These lookup queries belong to the data module and outlive the window, so they are closed
    // here rather than destroyed; a null pointer is skipped.
    for (Query* q : {DmQuiroval->Qr_Fornec, DmQuiroval->Qr_Produtos, DmQuiroval->Qr_Grupos, DmQuiroval->Qr_SGrupos})
        if (q)
            q->close();
    TFiltroRelatorio::closeEvent(event);
}

// Turns the current filters into the query text and its parameters. Returns no value when the
// codes do not pass CodigosNumericosLegiveis, and the caller then lists nothing.
std::optional<ConsultaRel> TFrm_Rel2posicaoestoque::Monta()
{
    if (!CodigosNumericosLegiveis())
        return std::nullopt;
    // A product may have several active MERLOJ rows, and distinct folds those that agree in the
    // selected columns. The left joins keep products without a group, sub-group or supplier, with
    // null descriptions; a supplier filter tests FORNEC.CDFRN and so drops the products without a
    // supplier.
    QVariantMap p{{QStringLiteral("LOJA"), LojaAtual()}};
    // One line per product with an active stock row in the store, whatever the product's status.
    QString sql = QStringLiteral("select distinct ") + ColunasPrecoLista() +
                  QStringLiteral(", GRUPO.DESCRGRUPO, SUBGRUPO.DESCRSGRUPO, FORNEC.FANTASIAFORNEC\n"
                                 "from MERCAD join MERLOJ on MERLOJ.CDMRC = MERCAD.CDMRC\n"
                                 "left join GRUPO on GRUPO.CDGRUPO = MERCAD.CDGRUPO\n"
                                 "left join SUBGRUPO on SUBGRUPO.CDSGRUPO = MERCAD.CDSGRUP\n"
                                 "left join FORNEC on FORNEC.CDFRN = MERCAD.CDFRN\n"
                                 "where MERLOJ.LOJA = :LOJA and MERLOJ.STATUS = 'A'");
    AplicaCondicoesRel({{Edt_MercIni, " and MERCAD.CDMRC = :PRODUTO", "PRODUTO"},
                        {Edt_Grupo, " and MERCAD.CDGRUPO = :GRUPO", "GRUPO"},
                        {Edt_sgrupo, " and MERCAD.CDSGRUP = :SUBGRUPO", "SUBGRUPO"},
                        {Edt_FornecIni, " and FORNEC.CDFRN = :FORNECEDOR", "FORNECEDOR", true}},
                       sql, p);
    // The entries follow the options of rgordem1 by position, so both lists must change together.
    // An index of -1, nothing chosen, becomes 0. Group and sub-group come first in the sort to
    // keep their lines together: option 2 orders by GRUPO.DESCRGRUPO, SUBGRUPO.DESCRSGRUPO,
    // FORNEC.FANTASIAFORNEC, MERCAD.DESCRMERC.
    const char* ordens[] = {"MERCAD.CDMRC", "MERCAD.DESCRMERC", "FORNEC.FANTASIAFORNEC, MERCAD.DESCRMERC"};
    sql += QStringLiteral("\norder by GRUPO.DESCRGRUPO, SUBGRUPO.DESCRSGRUPO, %1")
               .arg(QString::fromLatin1(ordens[std::max(0, rgordem1->ItemIndex())]));
    return ConsultaRel{sql, p, {}};
}

void TFrm_Rel2posicaoestoque::TFrame11TbListarClick()
{
    LblAviso->show();
    // Lets the notice be painted before the query blocks the event loop. User input is held back,
    // so a second click cannot start another listing from inside this one.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    protegido([&] {
        // Read at each listing, since the layout is built only once while the current store is
        // asked for anew. A missing TELEFONE or FAX value reads as an empty text.
        const QVariantMap loja = BuscaLinha(DmQuiroval->DbQuiroval, QStringLiteral("select TELEFONE, FAX from LOJA where CDLOJA = :LOJA"),
                                            {{QStringLiteral("LOJA"), LojaAtual()}});
        LblTelefone->setText(QStringLiteral("Telefone: ") + FormataTelefone(loja.value(QStringLiteral("TELEFONE")).toString()) +
                             QStringLiteral(" Fax:") + FormataTelefone(loja.value(QStringLiteral("FAX")).toString()));
        const std::optional<ConsultaRel> c = Monta();
        // Leaves only the lambda, so the notice is still hidden below.
        if (!c)
            return;
        // The list holds both the column title and its field, which have to appear or vanish
        // together. Only index 0, "Sim", shows them.
        for (report::Item* i : fornecedor_)
            i->visible = RgFornecedor->ItemIndex() == 0;
        ListaRelatorio(*Qr_Relatorio, *c, QuickRep1, QrLblEmpresa, nullptr, false,
                       QStringLiteral("Não foram encontrados resultados para a pesquisa"));
    });
    LblAviso->hide();
}

void TFrm_Rel2posicaoestoque::MontaRelatorio()
{
    report::Report& r = QuickRep1;
    r.documentTitle = QStringLiteral("Listagem de preços");
    r.paper = report::Paper::Letter;
    r.font.setPointSizeF(8);
    Query& q = *Qr_Relatorio;

    report::Band& cab = r.pageHeader(60);
    cab.name = QStringLiteral("Cabecalho");
    cab.addLabel(QStringLiteral("Data :"), 0, 2);
    cab.addSystemData(report::SysKind::Date, 40, 2);
    QrLblEmpresa = &cab.addLabel(QString(), 0, 2);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(11);
    cab.addLabel(QStringLiteral("Página :"), 620, 2);
    cab.addSystemData(report::SysKind::PageNumber, 670, 2);
    LblTelefone = &cab.addLabel(QString(), 0, 20);
    LblTelefone->fullWidth().alignCenter();
    cab.addLabel(QStringLiteral("Hora: "), 0, 36);
    cab.addSystemData(report::SysKind::Time, 40, 36);
    cab.addLabel(QStringLiteral("Listagem de preços"), 0, 36).fullWidth().alignCenter().bold().fontSize(10);
    cab.addHLine(0, 56);

    // The titles are put on the sub-group header, so they come again with each sub-group. Their x
    // positions and widths repeat those of the detail fields below: 0, 99, 433 and 617.
    report::Band& cabSubgrupo = *GruposESubgruposRel(r, q).cabecalhoSubgrupo;
    cabSubgrupo.addLabel(QStringLiteral("Produto"), 0, 20, 95).bold();
    cabSubgrupo.addLabel(QStringLiteral("Descrição do produto"), 99, 20, 330).bold();
    fornecedor_.push_back(&cabSubgrupo.addLabel(QStringLiteral("Fornecedor"), 433, 20, 180).bold());
    cabSubgrupo.addLabel(QStringLiteral("Pr. Venda"), 617, 20, 100).alignRight().bold();

    report::Band& det = r.detail(q, 15);
    det.name = QStringLiteral("Detalhe");
    det.addField(QStringLiteral("CDMRC"), 0, 0, 95);
    det.addField(QStringLiteral("DESCRMERC"), 99, 0, 330);
    fornecedor_.push_back(&det.addField(QStringLiteral("FANTASIAFORNEC"), 433, 0, 180));
    // Evaluated for each line, so the option chosen at listing time counts although the layout
    // dates from the constructor. The captured q refers to the query owned by this window, not to
    // a local object, and stays valid after this method returns.
    det.addExpression([this, &q] { return PrecoDaLinha(q, RgPreco->ItemIndex()); }, 617, 0, 100).alignRight();
}
