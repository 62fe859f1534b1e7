/*
 * Adds one product line to a consignment return that may draw on several notes, or alters one. The
 * lookup puts the product in the code box and its consignment in a hidden label. Edt_CodigoExit
 * moves that consignment into Edt_Origem and fills the remaining boxes from the outstanding item.
 * Btn1_SalvarGrpClick reads the item again, writes the row into the editor's table and has the
 * editor recompute its total. The lookup, the fill and the save share one SQL condition, so all
 * three agree on what is outstanding, and they take the destination from the editor that Editor()
 * returns.
 */
#include "consign/Unt_DetalhesMercdevConsig1.h"

#include "consign/DevolucaoConsignacao.h"
#include "consign/Unt_CabDevConsignacao1.h"
#include "core/ConcluiEdicao.h"
#include "core/DTMQUIROVAL.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameSalvaESai.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "db/BrLocale.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QToolButton>

#include <cmath>
#include <optional>

TFrm_DetalhesMercDevConsig1* Frm_DetalhesMercDevConsig1 = nullptr;

namespace {

// With no main window the store is an empty string. It is still bound as :LOJA, so the queries run
// with an empty store code.
QString LojaMercDevConsig1()
{
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
}

void AvisoMercDevConsig1(const QString& texto)
{
    AvisoUsuario(texto, QStringLiteral("OK"), QStringLiteral("I"));
}

// The consignments a several-note return may take from: sent by the destination to the current
// store (never to another location), the item still outstanding.
const QString kItensPendentesMercDevConsig1 = QStringLiteral(
    "from CONSIG_ITENS, CABCONSIG, MERCAD where CABCONSIG.NDOCUM = cast(CONSIG_ITENS.NDOCUM as integer) "
    "and MERCAD.CDMRC = CONSIG_ITENS.CDMRC and CABCONSIG.LOJAORIG = :DESTINO and CABCONSIG.LOJADEST = :LOJA "
    "and abs(coalesce(CONSIG_ITENS.QUANTIDADE, 0) - coalesce(CONSIG_ITENS.QTDE_DEVOL, 0)) > 0.000001");

// One row of the outstanding query. icms and nf stay QVariant so that a null from the database can
// still be told from zero; Edt_CodigoExit shows a null ICMS as an empty box.
struct ItemPendenteMercDevConsig1 {
    double restante = 0;
    double custo = 0;
    QString cfop;
    QVariant icms;
    QVariant nf;
};

// The outstanding consignment item (consignment, product) of those consignments; none otherwise.
std::optional<ItemPendenteMercDevConsig1> PendenteMercDevConsig1(const QString& destino, int consignacao, const QString& produto)
{
    Query q(DmQuiroval->DbQuiroval, DmQuiroval->DbQuiroval.defaultTransaction());
    // The five columns are read by position below, so the select list and the field(0) to field(4)
    // calls must change together.
    q.setSql(QStringLiteral("select coalesce(CONSIG_ITENS.QUANTIDADE, 0) - coalesce(CONSIG_ITENS.QTDE_DEVOL, 0), "
                            "CONSIG_ITENS.CUSTO, CONSIG_ITENS.CFOP, CONSIG_ITENS.ICMS, CABCONSIG.NF ")
             + kItensPendentesMercDevConsig1
             + QStringLiteral(" and CONSIG_ITENS.NDOCUM = :NDOCUM and CONSIG_ITENS.CDMRC = :CDMRC"));
    q.setParam(QStringLiteral("DESTINO"), destino);
    q.setParam(QStringLiteral("LOJA"), LojaMercDevConsig1());
    // Bound as text because CONSIG_ITENS holds the consignment number as text, which is also why
    // the shared condition casts it to integer before comparing it with CABCONSIG.
    q.setParam(QStringLiteral("NDOCUM"), QString::number(consignacao));
    q.setParam(QStringLiteral("CDMRC"), produto);
    q.open();
    // No row covers several cases at once: an unknown consignment, another store or destination, a
    // product that is not on it, or an item already settled. For example, 5 sent and 5 returned
    // leave 0, which is not above 0.000001.
    if (q.eof())
        return std::nullopt;
    ItemPendenteMercDevConsig1 i;
    i.restante = q.field(0).asFloat();
    i.custo = q.field(1).asFloat();
    i.cfop = q.field(2).asString().trimmed();
    i.icms = q.field(3).value();
    i.nf = q.field(4).value();
    return i;
}

} // namespace

TFrm_DetalhesMercDevConsig1::TFrm_DetalhesMercDevConsig1(QWidget* parent) : TFrm_DetalhesMercDevConsig(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesMercDevConsig1"));
    Edt_Nf = CriaCaixa(this, QStringLiteral("N.F."), "Edt_Nf", 410, 52, 130, 15);
    AceitaSoNumeros(Edt_Nf);
    Edt_Origem = CriaCaixa(this, QStringLiteral("Origem"), "Edt_Origem", 560, 52, 130, 15);
    AceitaSoNumeros(Edt_Origem);
    Edt_PrUnit = CriaCaixa(this, QStringLiteral("Custo unitário"), "Edt_PrUnit", 710, 52, 100, 0, false);
    Edt_PrUnit->setText(QStringLiteral("0,00"));
    AceitaSoNumeros(Edt_PrUnit, true);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->hide();
    // The tab order of the Part: product, outstanding, quantity, N.F., origin, unit cost, batch.
    setTabOrder(Edt_Qtde, Edt_Nf);
    // Each call places its second box right after its first, so the calls must follow the chain
    // from Edt_Qtde to Edt_Lote. Swapping them would give another order.
    setTabOrder(Edt_Nf, Edt_Origem);
    setTabOrder(Edt_Origem, Edt_PrUnit);
    setTabOrder(Edt_PrUnit, Edt_Lote);
    for (QWidget* w : std::initializer_list<QWidget*>{Edt_Nf, Edt_Origem, Edt_PrUnit})
        w->installEventFilter(this);
    setWindowTitle(QStringLiteral("Inclusão da produtos da devolução"));
    resize(830, 200);
    // The button frame ends at 148 + 49 = 197, just inside the window height of 200 set above.
    // Change the two together.
    TFrame21->setGeometry(0, 148, 830, 49);
}

TFrm_DetalhesMercDevConsig1::~TFrm_DetalhesMercDevConsig1()
{
    // The global is cleared only if it still points to this dialog, so destroying one instance
    // cannot drop the pointer to another.
    if (Frm_DetalhesMercDevConsig1 == this)
        Frm_DetalhesMercDevConsig1 = nullptr;
}

// May return null when no several-note editor is open. The lookup, the exit and the save each test
// for that before using it.
TFrm_CabDevConsignacao* TFrm_DetalhesMercDevConsig1::Editor() const
{
    return Frm_CabDevConsignacao1;
}

// The shared values go through PreencheAlteracao first, then the boxes this dialog adds are
// filled. The code box and its button are disabled, so an alteration keeps its product.
// Consignment 0 stands for none and shows as an empty box.
void TFrm_DetalhesMercDevConsig1::PreencheAlteracao1(const QString& produto, double quantidade, double restante,
                                                     const QString& lote, const QVariant& icms, const QString& cfop, double preco,
                                                     const QVariant& nf, int consignacao)
{
    PreencheAlteracao(produto, quantidade, restante, lote, icms, cfop, preco);
    Edt_Nf->setText(nf.isNull() ? QString() : nf.toString());
    Edt_Origem->setText(consignacao ? QString::number(consignacao) : QString());
    Edt_PrUnit->setText(br::number(preco, 2));
    Edt_codigo->setEnabled(false);
    BtnMerc->setEnabled(false);
}

void TFrm_DetalhesMercDevConsig1::mnuPPTbl_ContaClick()
{
    Edt_codigo->setFocus();
    TFrm_CabDevConsignacao* editor = Editor();
    const QString destino = editor ? editor->Destino() : QString();
    const QVariantMap parametros{{QStringLiteral("DESTINO"), destino}, {QStringLiteral("LOJA"), LojaMercDevConsig1()}};
    // Asks for a single row, just to learn whether there is anything to pick, so the user gets a
    // message instead of an empty lookup. Without an editor the destination bound here is an empty
    // string.
    if (BuscaLinha(DmQuiroval->DbQuiroval, QStringLiteral("select first 1 CONSIG_ITENS.CDMRC ") + kItensPendentesMercDevConsig1,
                   parametros)
            .isEmpty()) {
        AvisoMercDevConsig1(QStringLiteral("Não existem produtos cadastrados no local de destino."));
        return;
    }
    const QString campos = QStringLiteral("CONSIG_ITENS.CDMRC, MERCAD.DESCRMERC, CABCONSIG.NF, CABCONSIG.NFE, "
                                          "CONSIG_ITENS.QUANTIDADE, CONSIG_ITENS.QTDE_DEVOL, CABCONSIG.NDOCUM, "
                                          "CONSIG_ITENS.CUSTO, CABCONSIG.LOJAORIG, CABCONSIG.LOJADEST");
    // The search condition is cut from the shared text, starting at its first lower-case "where",
    // so the opening query and later searches filter alike. Writing that word otherwise in the
    // constant, or putting it earlier, would break the cut.
    const QString condicao = kItensPendentesMercDevConsig1.mid(kItensPendentesMercDevConsig1.indexOf(QStringLiteral("where")));
    // The members are filled by position, so the order must follow the struct. NDOCUM stands in
    // the description's place after the key CDMRC, and that is how a consignment number reaches a
    // label meant for descriptions.
    BuscaTelaCampo b{DmQuiroval->Qr_ConsigItens,
                     QStringLiteral("select ") + campos + QLatin1Char(' ') + kItensPendentesMercDevConsig1,
                     QStringLiteral("CONSIG_ITENS, CABCONSIG, MERCAD"),
                     campos,
                     condicao,
                     QStringLiteral(" order by CONSIG_ITENS.CDMRC"),
                     {{QStringLiteral("CDMRC"), QStringLiteral("Código")},
                      {QStringLiteral("DESCRMERC"), QStringLiteral("Descrição"), 300},
                      {QStringLiteral("NF"), QStringLiteral("N.F.")},
                      {QStringLiteral("NFE"), QStringLiteral("NF-e")},
                      {QStringLiteral("QUANTIDADE"), QStringLiteral("Qt.Env.")},
                      {QStringLiteral("QTDE_DEVOL"), QStringLiteral("Qt.Dev.")},
                      {QStringLiteral("NDOCUM"), QStringLiteral("Documento")},
                      {QStringLiteral("CUSTO"), QStringLiteral("Pr.Venda Unit.")},
                      {QStringLiteral("LOJAORIG"), QStringLiteral("Origem")},
                      {QStringLiteral("LOJADEST"), QStringLiteral("Destino")}},
                     QStringLiteral("CDMRC"),
                     QStringLiteral("NDOCUM"),
                     QStringLiteral("Produtos"),
                     {},
                     false,
                     {},
                     QStringLiteral("Pesquisa em produtos"),
                     parametros};
    // The row's product goes to the code box and its consignment to the hidden holder.
    Label2->clear();
    // Label2 is emptied just before the search, so a consignment from an earlier pick cannot be
    // taken for the result of this one.
    AbreBusca(b, Edt_codigo, Label2);
    Edt_codigo->setFocus();
}

// Returns false only when the product check refuses the code. An empty code, a missing editor or
// an item that is not outstanding all return true, and the save does the strict checking.
bool TFrm_DetalhesMercDevConsig1::Edt_CodigoExit()
{
    const QString produto = Edt_codigo->text().trimmed();
    if (produto.isEmpty())
        return true;
    QString descricao;
    if (!ConfereProdutoAtivo(produto, &descricao))
        return false;
    LblDescricao->setText(descricao);
    // A consignment picked in the lookup replaces what Edt_Origem holds. Without a pick, a number
    // typed by the user stays.
    if (!Label2->text().isEmpty())
        Edt_Origem->setText(Label2->text());
    TFrm_CabDevConsignacao* editor = Editor();
    // toInt gives 0 for an empty or unreadable text, so 0 means that no consignment is known and
    // only the description has been filled.
    const int consignacao = Edt_Origem->text().trimmed().toInt();
    if (!editor || consignacao == 0)
        return true;
    // The note is looked up by consignment number alone, apart from the outstanding test. A
    // consignment that exists but has nothing left for this product still shows its note.
    const QVariantMap cab = BuscaLinha(DmQuiroval->DbQuiroval, QStringLiteral("select NF from CABCONSIG where NDOCUM = :N"),
                                       {{QStringLiteral("N"), consignacao}});
    if (!cab.isEmpty())
        Edt_Nf->setText(cab.value(QStringLiteral("NF")).isNull() ? QString() : cab.value(QStringLiteral("NF")).toString());
    // When nothing is outstanding the boxes keep what they had, and no message appears until the
    // save.
    if (const auto item = PendenteMercDevConsig1(editor->Destino(), consignacao, produto)) {
        // The whole outstanding quantity is proposed, fractions kept.
        Edt_Restante->setText(br::number(item->restante, 2));
        Edt_Qtde->setText(br::number(item->restante, 2));
        Edt_PrUnit->setText(br::number(item->custo, 2));
        // The cost goes to two boxes with different precision: 3.14159 shows with two decimals in
        // Edt_PrUnit and four in edt_custo. The save takes its price from Edt_PrUnit.
        edt_custo->setText(br::number(item->custo, 4, false));
        Edt_CfOp->setText(item->cfop);
        Edt_Icms->setText(item->icms.isNull() ? QString() : br::general(dbvalue::toDouble(item->icms)));
        LblOperacao->setText(BuscaCampo(QStringLiteral("DESCROP"), QStringLiteral("CFOP"), QStringLiteral("OPFISCAL"),
                                        DmQuiroval->DbQuiroval, item->cfop));
    }
    return true;
}

// Returns true only after the row is posted and the dialog told to close. Each refusal returns
// false before the editor's row is requested, so it leaves the list as it was.
bool TFrm_DetalhesMercDevConsig1::Btn1_SalvarGrpClick()
{
    TFrm_CabDevConsignacao* editor = Editor();
    if (!editor)
        return false;
    const QString produto = Edt_codigo->text().trimmed();
    if (produto.isEmpty()) {
        AvisoMercDevConsig1(QStringLiteral("o código do produto está vazio."));
        Edt_codigo->setFocus();
        return false;
    }
    {
        // The flag is up only while the product is checked. The rollback object restores its
        // earlier value on both ways out of this block, the early return included.
        const QScopedValueRollback<bool> checando(avisando_, true);
        if (!ConfereProdutoAtivo(produto, nullptr))
            return false;
    }
    // A code typed without a pick has no consignment: only an outstanding item of a consignment
    // from the destination to this store may be returned.
    const int consignacao = Edt_Origem->text().trimmed().toInt();
    // The item is read from the database again at this moment, because the boxes may hold values
    // from an earlier read or typed by hand. Consignment 0 skips the query and is refused like an
    // item not found.
    const auto pendente = consignacao ? PendenteMercDevConsig1(editor->Destino(), consignacao, produto) : std::nullopt;
    if (!pendente) {
        AvisoMercDevConsig1(QStringLiteral("Consignação inexistente ou já atendida."));
        Edt_Origem->setFocus();
        return false;
    }
    const std::optional<double> q = QuantidadeAceita();
    if (!q)
        return false;
    const std::optional<double> preco = LeNumeroDoCampo(Edt_PrUnit);
    if (!preco)
        return false;
    // Requested only after the quantity and price were accepted. From here to post() there is no
    // early return, so a row is not left half filled by a refused value.
    MemTable* linha = LinhaDoEditor(*editor);
    if (!linha)
        return false;
    MemTable& t = *linha;
    t.fieldByName(QStringLiteral("CdMrc")) = produto;
    t.fieldByName(QStringLiteral("DescrMerc")) = LblDescricao->text().left(60);
    // The text is read before the box is changed. With an empty note the box ends up showing 0,
    // while the row gets a null NF because nf is still empty.
    const QString nf = Edt_Nf->text().trimmed();
    if (nf.isEmpty())
        Edt_Nf->setText(QStringLiteral("0"));
    t.fieldByName(QStringLiteral("NF")) = nf.isEmpty() ? QVariant() : QVariant(nf.toInt());
    // The consignment is stored twice, as a number in NDOCUM1 and as text in nDocum. Both must be
    // written from the same value.
    t.fieldByName(QStringLiteral("NDOCUM1")) = consignacao;
    t.fieldByName(QStringLiteral("nDocum")) = QString::number(consignacao);
    t.fieldByName(QStringLiteral("QTDE_DEVOL")) = *q;
    t.fieldByName(QStringLiteral("Preco")) = *preco;
    t.fieldByName(QStringLiteral("ICMS")) = IcmsDaCaixa();
    t.fieldByName(QStringLiteral("CFOP")) = Edt_CfOp->text().trimmed();
    t.post();
    // Comes after post(), so that the total is computed with the new row already in the table.
    editor->Totaliza();
    fechando_ = true;
    close();
    return true;
}
