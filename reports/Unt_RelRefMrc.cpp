/*
 * Prints products by supplier reference through a work table, REFMRC, that holds a set of rows per
 * user. The list button calls PreencheRefMrc, which selects the store's products with Qr_Relatorio
 * and passes ListaRelatorio a step that refills the user's rows. That step keeps one product per
 * reference, then reopens Qr_RefMrc on the stored rows. The report is bound to Qr_RefMrc from the
 * constructor on, so it prints the stored rows and not the product query.
 */
#include "reports/Unt_RelRefMrc.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GrupoRadio.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UntFrameRelatorios.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/Savepoint.h"
#include "reports/FiltroEstoque.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>

TFrm_RelRefMrc* Frm_RelRefMrc = nullptr;

namespace {

QString RefMrcUsuario()
{
    // The deletion, the inserts and the final select all use this name, which keeps the rows of
    // different users apart in REFMRC.
    return Frm_principal ? Frm_principal->UsuarioAtual() : QString();
}

} // namespace

// Both queries are created before the body, since MontaRelatorio at its end binds the report to
// Qr_RefMrc.
TFrm_RelRefMrc::TFrm_RelRefMrc(QWidget* parent)
    : TFiltroRelatorio(parent),
      Qr_Relatorio(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval)),
      Qr_RefMrc(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval))
{
    setObjectName(QStringLiteral("Frm_RelRefMrc"));
    setWindowTitle(QStringLiteral("Relatório de produtos por referência"));
    resize(700, 250);
    TFrame11->Label1->setText(QStringLiteral("Produtos por referência  "));
    Panel1->setGeometry(0, 69, 700, 181);

    // The product, group and supplier lookups take the focus into their edit first.
    Edt_MercIni = NovoCodigo(TipoCodigoRel::Produto, "Edt_MercIni", QStringLiteral("Produto ...................."), 8, 8, 120,
                             kDigitosCodigoProduto, "BtnMercIni", "LblDsProduto", [this] {
                                 Edt_MercIni->setFocus();
                                 return BuscaProdutosEstoque(ProdutosBuscaEstoque::Ativos);
                             });
    Edt_Grupo = NovoCodigo(TipoCodigoRel::Grupo, "Edt_Grupo", QStringLiteral("Grupo ......................."), 8, 36, 50, 3,
                           "BtnGrupoIni", "LblDsGrupo1", [this] {
                               Edt_Grupo->setFocus();
                               return BuscaCodigoRel(TipoCodigoRel::Grupo);
                           });
    // Changes the filter entry that NovoCodigo has just made for this edit, so it has to come
    // after that call. The other three codes keep the settings they were created with.
    FiltroCodigoRel* grupo = Filtro(Edt_Grupo);
    grupo->mensagem = QStringLiteral("O grupo não foi cadastrado.");
    grupo->bipa = grupo->caixaSimples = true;
    Edt_SGrupo = NovoCodigo(TipoCodigoRel::SubGrupo, "Edt_SGrupo", QStringLiteral("Sub-Grupo ................"), 8, 64, 50, 3,
                            "BtnSGrupoClick", "LblDescSubGrupo", [] {
                                // Takes the shared subgroup lookup and changes only its title.
                                BuscaTelaCampo b = BuscaCodigoRel(TipoCodigoRel::SubGrupo);
                                b.titulo = QStringLiteral("Sub Grupos");
                                return b;
                            });
    // Group codes are compared with their case: what is typed stays as typed.
    MantemCaixa(Edt_Grupo);
    MantemCaixa(Edt_SGrupo);
    Edt_FornecIni = NovoCodigo(TipoCodigoRel::Fornecedor, "Edt_FornecIni", QStringLiteral("Fornecedor ..............."), 8, 92,
                               90, kDigitosCodigoFornecedor, "BtnfornecIni", "LblDsFornecedor", [this] {
                                   Edt_FornecIni->setFocus();
                                   return BuscaCodigoRel(TipoCodigoRel::Fornecedor);
                               });
    LblDsProduto = RotuloDe(Edt_MercIni);
    LblDsGrupo1 = RotuloDe(Edt_Grupo);
    LblDescSubGrupo = RotuloDe(Edt_SGrupo);
    LblDsFornecedor = RotuloDe(Edt_FornecIni);
    BtnMercIni = BotaoDe(Edt_MercIni);
    BtnGrupoIni = BotaoDe(Edt_Grupo);
    // Holds the subgroup's button, although its name reads like a handler's.
    BtnSGrupoClick = BotaoDe(Edt_SGrupo);
    BtnfornecIni = BotaoDe(Edt_FornecIni);

    RgOrdem = new TRadioGroup(QStringLiteral("Ordem do relatório"),
                               {QStringLiteral("Código do material"), QStringLiteral("Descrição"), QStringLiteral("Fornecedor/Descrição")},
                               Panel1);
    RgOrdem->setObjectName(QStringLiteral("RgOrdem"));
    RgOrdem->setGeometry(8, 122, 460, 44);
    RgOrdem->EmColunas(3);
    // Starts on "Descrição". PreencheRefMrc tests the index by number, so the captions and its
    // order clauses have to stay in the same sequence.
    RgOrdem->setItemIndex(1);

    MontaRelatorio();
}

TFrm_RelRefMrc::~TFrm_RelRefMrc()
{
    // The global pointer may already name another form, so it is cleared only when it is this one.
    if (Frm_RelRefMrc == this)
        Frm_RelRefMrc = nullptr;
}

void TFrm_RelRefMrc::FormShow()
{
    for (QLabel* l : {LblDsProduto, LblDsGrupo1, LblDescSubGrupo, LblDsFornecedor})
        l->clear();
    move(105, 113);
    Edt_MercIni->setFocus();
}

void TFrm_RelRefMrc::closeEvent(QCloseEvent* event)
{
    if (Frm_principal)
        Frm_principal->FechaTabelasAuxiliares();
    // These queries belong to the shared data module and not to this form, so they are closed but
    // not deleted; one that was not created is passed over.
    for (Query* q : {DmQuiroval->Qr_Fornec, DmQuiroval->Qr_Produtos, DmQuiroval->Qr_Grupos})
        if (q)
            q->close();
    TFiltroRelatorio::closeEvent(event);
}

// Returns false when a numeric code cannot be read; otherwise the result is that of
// ListaRelatorio. The product query is built first, and the refill is handed over as a function
// working on its rows.
bool TFrm_RelRefMrc::PreencheRefMrc()
{
    if (!CodigosNumericosLegiveis())
        return false;
    QVariantMap p{{QStringLiteral("LOJA"), LojaAtual()}};
    // The store table can hold a product once per colour, and distinct folds those rows into one.
    // The left joins keep products that have no group or supplier. The active status tested here
    // is that of the store's row, not the product's.
    QString sql = QStringLiteral(
        "select distinct MERCAD.CDMRC, MERCAD.DESCRMERC, MERCAD.CDGRUPO, MERCAD.CDMRCFRN, MERCAD.PRVENDA1, GRUPO.DESCRGRUPO,"
        " FORNEC.FANTASIAFORNEC\n"
        "from MERLOJ join MERCAD on MERCAD.CDMRC = MERLOJ.CDMRC\n"
        "left join GRUPO on GRUPO.CDGRUPO = MERCAD.CDGRUPO\n"
        "left join FORNEC on FORNEC.CDFRN = MERCAD.CDFRN\n"
        "where MERCAD.TIPOPRODUTO = 'P' and MERLOJ.LOJA = :LOJA and MERLOJ.STATUS = 'A'");
    // The conditions start with " and", so they are added after the where clause and before the
    // order by.
    AplicaCondicoesRel({{Edt_MercIni, " and MERCAD.CDMRC = :PRODUTO", "PRODUTO"},
                        {Edt_Grupo, " and MERCAD.CDGRUPO = :GRUPO", "GRUPO"},
                        {Edt_SGrupo, " and MERCAD.CDSGRUP = :SUBGRUPO", "SUBGRUPO"},
                        {Edt_FornecIni, " and MERCAD.CDFRN = :FORNECEDOR", "FORNECEDOR", true}},
                       sql, p);
    const int ordem = RgOrdem->ItemIndex();
    // The order decides which product stands for a shared reference. If products 10 "Zinco" and 20
    // "Arame" of one group share a reference, index 0 keeps 10 and index 1 keeps 20. The sort
    // columns also appear in the select list, as standard SQL asks with distinct; that is why the
    // supplier's name is selected. The product code settles ties.
    sql += ordem == 0   ? QStringLiteral("\norder by GRUPO.DESCRGRUPO, MERCAD.CDMRC")
           : ordem == 1 ? QStringLiteral("\norder by GRUPO.DESCRGRUPO, MERCAD.DESCRMERC, MERCAD.CDMRC")
                        : QStringLiteral("\norder by GRUPO.DESCRGRUPO, FORNEC.FANTASIAFORNEC, MERCAD.DESCRMERC, MERCAD.CDMRC");
    // The products found become the user's references, which the report prints.
    const auto preenche = [&] {
        // The deletion stands only with the whole refill: a failed insert leaves the user's rows as they were.
        Query& q = *Qr_Relatorio;
        // Read once, so that the rows deleted, written and read back belong to the same user.
        const QString usuario = RefMrcUsuario();
        EmSavepoint(DmQuiroval->IBTransactionQuiroval, QStringLiteral("REFMRC_USUARIO"), [&] {
            Query& rm = *Qr_RefMrc;
            // A previous listing leaves this query open on its select, so it is closed before it
            // takes the delete statement.
            rm.close();
            rm.setSql(QStringLiteral("delete from REFMRC where USUARIO = :USUARIO"));
            rm.setParam(QStringLiteral("USUARIO"), usuario);
            rm.execSql();
            // Set once, before the loop; each pass only changes the parameters and executes it
            // again.
            rm.setSql(QStringLiteral("insert into REFMRC (CDMRCFRN, DESCRMERC, CDGRP, PRVENDA1, USUARIO)"
                                     " values (:CDMRCFRN, :DESCRMERC, :CDGRP, :PRVENDA1, :USUARIO)"));
            // The first product met in the chosen order stands for its reference; no reference is the empty one.
            QSet<QString> escritas;
            // Goes back to the first row, since the choice of product per reference depends on
            // walking the rows from the top.
            for (q.first(); !q.eof(); q.next()) {
                const QString referencia = q.fieldByName(QStringLiteral("CDMRCFRN")).asString();
                if (escritas.contains(referencia))
                    continue;
                // Of three products with the references A, B and A, only the first two are
                // written. Products without a reference share one entry in the set, so a single
                // row stands for them all.
                escritas.insert(referencia);
                rm.setParam(QStringLiteral("CDMRCFRN"), referencia);
                rm.setParam(QStringLiteral("DESCRMERC"), q.fieldByName(QStringLiteral("DESCRMERC")).asString());
                const Field& grupo = q.fieldByName(QStringLiteral("CDGRUPO"));
                // A missing group is stored as null and not as an empty code; the same goes for
                // the price below, which would otherwise turn into a value such as 0.
                rm.setParam(QStringLiteral("CDGRP"), grupo.isNull() ? QVariant() : QVariant(grupo.asString()));
                const Field& preco = q.fieldByName(QStringLiteral("PRVENDA1"));
                rm.setParam(QStringLiteral("PRVENDA1"), preco.isNull() ? QVariant() : preco.value());
                rm.setParam(QStringLiteral("USUARIO"), usuario);
                rm.execSql();
            }
        });
        // A failure reported here ends the step before the report's rows are selected. Without a
        // main form the call is skipped and the step goes on.
        if (Frm_principal && !Frm_principal->GravaBanco())
            return false;

        Qr_RefMrc->close();
        // The same query object now reads back what it wrote, because the report is bound to it.
        // Rows have to arrive sorted by CDGRP: the report starts a group when that field changes,
        // so unsorted rows would repeat group headings.
        Qr_RefMrc->setSql(QStringLiteral("select REFMRC.CDGRP, REFMRC.CDMRCFRN, REFMRC.DESCRMERC, REFMRC.PRVENDA1, GRUPO.DESCRGRUPO\n"
                                         "from REFMRC left join GRUPO on GRUPO.CDGRUPO = REFMRC.CDGRP\n"
                                         "where REFMRC.USUARIO = :USUARIO\n"
                                         "order by REFMRC.CDGRP, REFMRC.CDMRCFRN"));
        Qr_RefMrc->setParam(QStringLiteral("USUARIO"), usuario);
        Qr_RefMrc->open();
        return true;
    };
    // Qr_Relatorio runs the product query, while QuickRep1 takes its lines from Qr_RefMrc, which
    // preenche opens. The lambda captures local variables by reference, so it must not be kept
    // beyond this call.
    return ListaRelatorio(*Qr_Relatorio, ConsultaRel{sql, p, {}}, QuickRep1, QrLblEmpresa, nullptr, false,
                          QStringLiteral("Não foram encontrados registros."), preenche);
}

void TFrm_RelRefMrc::TFrame11TbListarClick()
{
    // Copies the supplier's name from the form before the report is made; with no supplier named
    // there, the heading stays blank after "Fornecedor :".
    QRLabel1->setText(LblDsFornecedor->text());
    protegido([&] { PreencheRefMrc(); });
}

void TFrm_RelRefMrc::MontaRelatorio()
{
    report::Report& r = QuickRep1;
    r.documentTitle = QStringLiteral("Relatório de produtos por referência");
    r.paper = report::Paper::Letter;
    r.font.setPointSizeF(8);
    // Bound to the query on the stored rows, so the field names below are those of the REFMRC
    // select, such as CDGRP and not CDGRUPO.
    Query& q = *Qr_RefMrc;

    report::Band& cab = r.pageHeader(92);
    cab.name = QStringLiteral("QRBand1");
    cab.addLabel(QStringLiteral("Data"), 0, 2);
    cab.addSystemData(report::SysKind::Date, 36, 2);
    cab.addLabel(QStringLiteral("Hora"), 0, 18);
    cab.addSystemData(report::SysKind::Time, 36, 18);
    QrLblEmpresa = &cab.addLabel(QString(), 0, 2);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(11);
    cab.addLabel(QStringLiteral("Página :"), 640, 2);
    cab.addSystemData(report::SysKind::PageNumber, 690, 2);
    cab.addLabel(QStringLiteral("Relatório de produtos por referência classificados por grupo"), 0, 22)
        .fullWidth().alignCenter().bold().fontSize(10);
    cab.addLabel(QStringLiteral("Fornecedor :"), 0, 42).bold();
    // Kept as a pointer because the supplier is known only when the list button is pressed.
    QRLabel1 = &cab.addLabel(QString(), 70, 42, 400);
    cab.addHLine(0, 62);
    cab.addLabel(QStringLiteral("Descrição"), 0, 68).bold();
    cab.addLabel(QStringLiteral("Referência"), 440, 68).bold();
    // Shares its position and width with the PRVENDA1 field of the detail band, so that heading
    // and prices line up on the right.
    cab.addLabel(QStringLiteral("Pr. Venda"), 640, 68, 100).bold().alignRight();
    cab.addHLine(0, 86);

    // Breaks on the group's code and prints its description, so two groups with the same
    // description still get separate headings.
    auto& grupo = r.addGroup(QStringLiteral("CDGRP"));
    grupo.name = QStringLiteral("QRGroup1");
    report::Band& cabGrupo = grupo.header(20);
    cabGrupo.name = QStringLiteral("QRGroup1");
    cabGrupo.addLabel(QStringLiteral("Grupo :"), 0, 3).bold();
    // Comes from a left join, so rows whose code has no match in GRUPO have no description to
    // print here.
    cabGrupo.addField(QStringLiteral("DESCRGRUPO"), 50, 3, 400).bold();

    report::Band& det = r.detail(q, 16);
    det.name = QStringLiteral("QRBand2");
    det.addField(QStringLiteral("DESCRMERC"), 0, 0, 436);
    det.addField(QStringLiteral("CDMRCFRN"), 440, 0, 190);
    // Prices print with a thousands separator and two decimals.
    det.addField(QStringLiteral("PRVENDA1"), 640, 0, 100).format(QStringLiteral(",0.00")).alignRight();
}
