/*
 * Prints a price list by product group for the current store. The constructor creates the filters
 * and then lays out the report once, leaving labels and items whose content or visibility changes
 * later. Each click refills the store header, has Monta turn the filters into SQL and parameters,
 * shows or hides the supplier items and hands the query to ListaRelatorio. The detail band reads
 * Qr_Relatorio and the price choice row by row, so both must stay alive as long as the report
 * does.
 */
#include "reports/Unt_RelPrecosProdutos.h"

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

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>

TFrm_RelPrecosProdutos* Frm_RelPrecosProdutos = nullptr;

// The query is created in the initialiser list because MontaRelatorio, called at the end of the
// body, binds the detail band to it.
TFrm_RelPrecosProdutos::TFrm_RelPrecosProdutos(QWidget* parent)
    : TFiltroRelatorio(parent), Qr_Relatorio(std::make_unique<Query>(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval))
{
    setObjectName(QStringLiteral("Frm_RelPrecosProdutos"));
    setWindowTitle(QStringLiteral("Relatório de produtos com preços classificados por grupo"));
    resize(1000, 330);
    TFrame11->Label1->setText(QStringLiteral("Relatório produtos com preços  "));
    Panel1->setGeometry(0, 69, 1000, 261);
    int linha = 0;
    // Each call returns the next row's top and moves on: 8, 36, 64, 92. The order of the
    // NovoCodigo calls is therefore the order on screen, and each may call y() only once.
    const auto y = [&linha] { return 8 + 28 * linha++; };
    Edt_MercIni = NovoCodigo(TipoCodigoRel::Produto, "Edt_MercIni", QStringLiteral("Produto"), 8, y(), 120, kDigitosCodigoProduto, "BtnMercIni",
                             "LblDsProduto");
    Edt_Grupo = NovoCodigo(TipoCodigoRel::Grupo, "Edt_Grupo", QStringLiteral("Grupo"), 8, y(), 50, 3, "BtnGrupo", "LblDsGrupo1");
    // This list's group check is the register's own: a beep and "O grupo não foi cadastrado.".
    FiltroCodigoRel* grupo = Filtro(Edt_Grupo);
    grupo->mensagem = QStringLiteral("O grupo não foi cadastrado.");
    grupo->semTrim = false;
    grupo->bipa = grupo->caixaSimples = true;
    Edt_SGrupo = NovoCodigo(TipoCodigoRel::SubGrupo, "Edt_SGrupo", QStringLiteral("Sub-Grupo"), 8, y(), 50, 3, "BtnSubgrupo",
                            "LblDescSubGrupo", [] {
                                BuscaTelaCampo b = BuscaCodigoRel(TipoCodigoRel::SubGrupo);
                                b.titulo = QStringLiteral("Sub Grupos");
                                return b;
                            });
    Edt_FornecIni = NovoCodigo(TipoCodigoRel::Fornecedor, "Edt_FornecIni", QStringLiteral("Fornecedor"), 8, y(), 90,
                               kDigitosCodigoFornecedor, "BtnfornecIni", "LblDsFornecedor");
    // The description labels are looked up through their edits, so this must come after the four
    // filters exist. LblDsFornecedor is read again when the list is run.
    LblDsProduto = RotuloDe(Edt_MercIni);
    LblDsGrupo1 = RotuloDe(Edt_Grupo);
    LblDescSubGrupo = RotuloDe(Edt_SGrupo);
    LblDsFornecedor = RotuloDe(Edt_FornecIni);

    RgPreco = CriaEscolhaPrecoLista(Panel1);
    RgPreco->setGeometry(8, 128, 560, 110);
    const QStringList simNao{QStringLiteral("Sim"), QStringLiteral("Não")};
    RgFornec = new TRadioGroup(QStringLiteral("Imprimir fornecedor"), simNao, Panel1);
    RgFornec->setObjectName(QStringLiteral("RgFornec"));
    RgFornec->setGeometry(720, 4, 270, 44);
    RgFornec->EmLinha();
    // Index 1 is "Não", so suppliers are left off the list until the user asks for them.
    RgFornec->setItemIndex(1);
    RgOrdem = new TRadioGroup(QStringLiteral("Ordem do relatório"),
                               {QStringLiteral("Código do material"), QStringLiteral("Descrição"), QStringLiteral("Fornecedor/Descrição")},
                               Panel1);
    RgOrdem->setObjectName(QStringLiteral("RgOrdem"));
    RgOrdem->setGeometry(720, 52, 270, 78);
    RgOrdem->setItemIndex(0);
    RgProdutos = new TRadioGroup(QStringLiteral("Escolha qual tabela de produtos a imprimir"),
                                  {QStringLiteral("Produtos venda "), QStringLiteral("Uso e consumo ")}, Panel1);
    RgProdutos->setObjectName(QStringLiteral("RgProdutos"));
    RgProdutos->setGeometry(720, 134, 270, 60);
    RgProdutos->setItemIndex(0);
    MontaRelatorio();
}

TFrm_RelPrecosProdutos::~TFrm_RelPrecosProdutos()
{
    // Another instance may already have taken over the global, which is then left alone.
    if (Frm_RelPrecosProdutos == this)
        Frm_RelPrecosProdutos = nullptr;
}

void TFrm_RelPrecosProdutos::FormShow()
{
    move(105, 113);
    TFiltroRelatorio::FormShow();
    Edt_MercIni->setFocus();
}

void TFrm_RelPrecosProdutos::closeEvent(QCloseEvent* event)
{
    // These lookup queries belong to the data module and outlive the form, so they are closed here
    // by hand; a null one is skipped.
    for (Query* q : {DmQuiroval->Qr_Fornec, DmQuiroval->Qr_Produtos, DmQuiroval->Qr_Grupos, DmQuiroval->Qr_SGrupos})
        if (q)
            q->close();
    TFiltroRelatorio::closeEvent(event);
}

// Builds the statement and its parameter map side by side. An empty result means a code could not
// be read as a number, and the caller then prints nothing.
std::optional<ConsultaRel> TFrm_RelPrecosProdutos::Monta()
{
    if (!CodigosNumericosLegiveis())
        return std::nullopt;
    // Only index 1 selects type 'O'; the first option, and equally no selection, gives 'P'.
    QVariantMap p{{QStringLiteral("LOJA"), LojaAtual()},
                  {QStringLiteral("TIPO"), RgProdutos->ItemIndex() == 1 ? QStringLiteral("O") : QStringLiteral("P")}};
    // One line per product and colour stocked in the store.
    QString sql = QStringLiteral("select distinct ") + ColunasPrecoLista() +
                  QStringLiteral(", MERLOJ.LOJA, MERLOJ.COR, MERCAD.CDUND, MERCAD.CUSTO, MERCAD.CDMRCFRN, MERCAD.CDGRUPO,"
                                 " MERCAD.CDSGRUP, MERCAD.OBS1, GRUPO.DESCRGRUPO, FORNEC.FANTASIAFORNEC, UNIDADE.DESCRUND\n"
                                 "from MERCAD join MERLOJ on MERLOJ.CDMRC = MERCAD.CDMRC\n"
                                 "left join GRUPO on GRUPO.CDGRUPO = MERCAD.CDGRUPO\n"
                                 "left join FORNEC on FORNEC.CDFRN = MERCAD.CDFRN\n"
                                 "left join UNIDADE on UNIDADE.CDUND = MERCAD.CDUND\n"
                                 "where MERLOJ.LOJA = :LOJA and MERLOJ.STATUS = 'A' and MERCAD.TIPOPRODUTO = :TIPO"
                                 " and MERCAD.STATUS = 'A'");
    // Each entry ties an edit to its condition and parameter name. The fragments begin with " and"
    // and extend the where clause, so they must be added before the order by below.
    AplicaCondicoesRel({{Edt_MercIni, " and MERCAD.CDMRC = :PRODUTO", "PRODUTO"},
                        {Edt_Grupo, " and MERCAD.CDGRUPO = :GRUPO", "GRUPO"},
                        {Edt_SGrupo, " and MERCAD.CDSGRUP = :SUBGRUPO", "SUBGRUPO"},
                        {Edt_FornecIni, " and MERCAD.CDFRN = :FORNECEDOR", "FORNECEDOR", true}},
                       sql, p);
    // Kept in the order of the RgOrdem captions, since the item index picks the entry directly. A
    // new caption needs its entry here, because std::max guards only against -1 and not against an
    // index past the end.
    const char* ordens[] = {"MERCAD.CDMRC", "MERCAD.DESCRMERC", "FORNEC.FANTASIAFORNEC, MERCAD.DESCRMERC"};
    // The report breaks on CDGRUPO, so the rows of a group have to arrive together; the code after
    // the description keeps apart two groups that share a name. Index 2, for example, orders by
    // DESCRGRUPO, CDGRUPO, FANTASIAFORNEC, DESCRMERC and COR, the colour fixing the sequence of a
    // product's own lines.
    sql += QStringLiteral("\norder by GRUPO.DESCRGRUPO, MERCAD.CDGRUPO, %1, MERLOJ.COR")
               .arg(QString::fromLatin1(ordens[std::max(0, RgOrdem->ItemIndex())]));
    return ConsultaRel{sql, p, {}};
}

void TFrm_RelPrecosProdutos::CabecalhoDaLoja()
{
    // The left joins keep the store's row even when its district or city code has no match; only
    // those names then come out blank. The aliases keep the joined names apart from the columns
    // brought in by LOJA.*.
    const QVariantMap loja = BuscaLinha(DmQuiroval->DbQuiroval,
                                        QStringLiteral("select LOJA.*, BAIRRO.BAIRRO as NOMEBAIRRO, CIDADE.CIDADE as NOMECIDADE"
                                                       " from LOJA left join BAIRRO on BAIRRO.CODBAI = LOJA.CODBAI"
                                                       " left join CIDADE on CIDADE.CODCID = LOJA.CODCID where LOJA.CDLOJA = :LOJA"),
                                        {{QStringLiteral("LOJA"), LojaAtual()}});
    // A column absent from the map reads as an empty string, so a store without a row leaves the
    // fixed captions with nothing after them.
    const auto v = [&loja](const char* coluna) { return loja.value(QString::fromLatin1(coluna)).toString(); };
    QStringList endereco;
    for (const char* c : {"ENDERECO", "NUMERO", "COMPLEMENTO"})
        endereco << v(c).trimmed();
    LblEndereco->setText(endereco.join(QLatin1Char(' ')));
    LblBairro->setText(v("NOMEBAIRRO") + QStringLiteral(" CEP ") + v("CEP") + QStringLiteral(" - ") + v("NOMECIDADE") +
                       QStringLiteral(" - ") + v("ESTADO"));
    LblTelefone->setText(QStringLiteral(" Telefone: ") + FormataTelefone(v("TELEFONE")) + QStringLiteral(" Fax:") +
                         FormataTelefone(v("FAX")) + QStringLiteral("  ") + QStringLiteral(" CNPJ: ") + FormataCnpj(v("CGC")) +
                         QStringLiteral("   I.E.: ") + v("INSCEST"));
}

// The header is filled before the filters are checked, which does no harm when Monta declines: the
// labels are simply rewritten on the next run.
void TFrm_RelPrecosProdutos::TFrame11TbListarClick()
{
    protegido([&] {
        CabecalhoDaLoja();
        const std::optional<ConsultaRel> c = Monta();
        if (!c)
            return;
        // The label keeps its text between runs, so it is blanked explicitly when no supplier code
        // is typed; otherwise the previous supplier would head a list of all of them.
        LblFornecedor->setText(Edt_FornecIni->text().trimmed().isEmpty() ? QString() : LblDsFornecedor->text());
        // fornecedor_ holds both the column heading and the detail expression, so the two appear
        // and vanish together. Visibility persists in the layout and is set again for each run.
        for (report::Item* i : fornecedor_)
            i->visible = RgFornec->ItemIndex() == 0;
        ListaRelatorio(*Qr_Relatorio, *c, QuickRep1, QrLblEmpresa, nullptr);
    });
}

// Runs once, from the constructor. It must not be repeated on the same report, since it adds bands
// and also appends to fornecedor_.
void TFrm_RelPrecosProdutos::MontaRelatorio()
{
    report::Report& r = QuickRep1;
    r.documentTitle = QStringLiteral("Relatório de produtos com preço classificados por grupo");
    r.paper = report::Paper::Letter;
    r.orientation = report::Orientation::Landscape;
    r.font.setPointSizeF(8);
    Query& q = *Qr_Relatorio;

    report::Band& cab = r.pageHeader(140);
    cab.name = QStringLiteral("Cabecalho");
    QrLblEmpresa = &cab.addLabel(QString(), 0, 2);
    QrLblEmpresa->fullWidth().alignCenter().bold().fontSize(11);
    cab.addLabel(QStringLiteral("Data"), 0, 2);
    cab.addSystemData(report::SysKind::Date, 36, 2);
    cab.addLabel(QStringLiteral("Hora"), 0, 18);
    cab.addSystemData(report::SysKind::Time, 36, 18);
    cab.addLabel(QStringLiteral("Página :"), 860, 2);
    cab.addSystemData(report::SysKind::PageNumber, 910, 2);
    cab.addLabel(QStringLiteral("Relatório de produtos com preço classificados por grupo"), 0, 20).fullWidth().alignCenter().bold();
    LblEndereco = &cab.addLabel(QString(), 0, 38);
    LblEndereco->fullWidth().alignCenter();
    LblBairro = &cab.addLabel(QString(), 0, 54);
    LblBairro->fullWidth().alignCenter();
    LblTelefone = &cab.addLabel(QString(), 0, 70);
    LblTelefone->fullWidth().alignCenter();
    LblFornecedor = &cab.addLabel(QString(), 0, 90);
    LblFornecedor->bold();
    cab.addHLine(0, 108);
    struct Coluna {
        const char* titulo;
        double x, largura;
    };
    // One table positions both headings and detail fields, which keeps them aligned. Each column
    // starts 4 units after the previous one ends: "Embal." at 99 is 60 wide and ends at 159, so
    // "Descrição" starts at 163. Widening one column means shifting those to its right.
    const Coluna codigo{"Código", 0, 95}, embalagem{"Embal.", 99, 60}, descricao{"Descrição", 163, 330},
        unidade{"Unidade", 497, 90}, referencia{"Referência", 591, 110}, fornecedor{"Fornecedor", 705, 150},
        preco{"Pr. Venda", 859, 100};
    for (const Coluna* c : {&codigo, &embalagem, &descricao, &unidade, &referencia, &fornecedor, &preco}) {
        auto& l = cab.addLabel(QString::fromUtf8(c->titulo), c->x, 114, c->largura);
        l.bold();
        // Columns are recognised by address, not by caption, so a title can be reworded freely.
        // The price heading goes right to sit over its right-aligned figures.
        if (c == &preco)
            l.alignRight();
        if (c == &fornecedor)
            fornecedor_.push_back(&l);
    }
    cab.addHLine(0, 132);

    // The break compares the group code while the header prints the description; it relies on the
    // ordering set in Monta.
    auto& porGrupo = r.addGroup(QStringLiteral("CDGRUPO"));
    report::Band& cabGrupo = porGrupo.header(18);
    cabGrupo.name = QStringLiteral("GrupoGrupo");
    cabGrupo.addField(QStringLiteral("DESCRGRUPO"), 0, 2, 600).bold();

    report::Band& det = r.detail(q, 15);
    det.name = QStringLiteral("Detalhe");
    det.addField(QStringLiteral("CDMRC"), codigo.x, 0, codigo.largura);
    det.addField(QStringLiteral("COR"), embalagem.x, 0, embalagem.largura);
    det.addField(QStringLiteral("DESCRMERC"), descricao.x, 0, descricao.largura);
    det.addField(QStringLiteral("DESCRUND"), unidade.x, 0, unidade.largura);
    det.addField(QStringLiteral("CDMRCFRN"), referencia.x, 0, referencia.largura);
    // Without a supplier the product's remark stands in its place.
    fornecedor_.push_back(&det.addExpression([&q] {
        // A name made only of spaces counts as missing too, because the test trims it; the name
        // itself is printed untrimmed.
        const QString nome = q.fieldByName(QStringLiteral("FANTASIAFORNEC")).asString();
        return nome.trimmed().isEmpty() ? q.fieldByName(QStringLiteral("OBS1")).asString() : nome;
    }, fornecedor.x, 0, fornecedor.largura));
    // The price choice is read for each printed row, not when the layout is built, so changing
    // RgPreco needs no new layout.
    det.addExpression([this, &q] { return PrecoDaLinha(q, RgPreco->ItemIndex()); }, preco.x, 0, preco.largura).alignRight();
}
