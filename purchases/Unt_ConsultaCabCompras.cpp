/*
 * Lists purchases with the current one's items below, and works in two modes. Opened from the menu
 * it shows the current store and can include, delete and print. Opened through the supplier hook
 * it loads one supplier's purchases first, and only if there are some turns into a consultation
 * without those actions. Deleting checks for a refusal, asks, then reverses and commits in the
 * list's transaction. Printing fills labels from the current row and opens shared queries for the
 * items and instalments, whose totals build up while the bands print.
 */
#include "purchases/Unt_ConsultaCabCompras.h"

#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/LinhasDaLista.h"
#include "core/LinhasDoDocumento.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/UnitUtil.h"
#include "core/UsuarioFez.h"
#include "core/ValorDaLinha.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "finance/TitulosPagar.h"
#include "partners/TelaForn.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "purchases/LancamentoCompras.h"
#include "purchases/RegrasPedidosFornecedor.h"
#include "purchases/Unt_DetalhesCabCompras.h"
#include "stock/LancamentoEstoque.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QTableView>

TFrm_ConsultaCabCompras* Frm_ConsultaCabCompras = nullptr;

namespace {

// The trailing space lets a where clause be appended directly. The store is left-joined, so a
// purchase with an unknown store still appears; the supplier is an inner join, so one with no
// supplier row does not.
const QString kSelectCompras = QStringLiteral(
    "select CABCOMPRAS.*, FORNEC.RAZAO, LOJA.FANTASIA from CABCOMPRAS join FORNEC on FORNEC.CDFRN = CABCOMPRAS.CDFRN "
    "left join LOJA on LOJA.CDLOJA = CABCOMPRAS.CDLOJA ");

} // namespace

// Prepares the texts, columns and item grid; the loading is started by whoever creates the list,
// through AbreDaLoja or CarregaDoFornecedor. DmQuiroval must exist, because its Qr_CabCompras is
// passed to the base by reference.
TFrm_ConsultaCabCompras::TFrm_ConsultaCabCompras(QWidget* parent)
    : TListaDaLoja(*DmQuiroval->Qr_CabCompras, QStringLiteral("CDLOJA"), parent)
{
    setObjectName(QStringLiteral("Frm_ConsultaCabCompras"));
    Tabela = QStringLiteral("CABCOMPRAS, LOJA, FORNEC");
    // Newest issue date first, with the note number deciding between purchases of the same day.
    SqlLista = kSelectCompras + QStringLiteral("where CABCOMPRAS.CDLOJA = :CDLOJA "
                                               "order by CABCOMPRAS.DTEMISSAO desc, CABCOMPRAS.NDOCUM desc");
    // Left open after "order by " for the column of a title click. CarregaDoFornecedor replaces it
    // with a text that also filters by supplier.
    SqlOrdenada = kSelectCompras + QStringLiteral("where CABCOMPRAS.CDLOJA = :CDLOJA order by ");
    TituloBarra = QStringLiteral("Compras realizadas ");
    Colunas = {{QStringLiteral("RAZAO"), QStringLiteral("Fornecedor")},
               {QStringLiteral("NPEDIDO"), QStringLiteral("Pedido Nº 1")},
               {QStringLiteral("NPEDIDO2"), QStringLiteral("Pedido Nº 2")},
               {QStringLiteral("NPEDIDO3"), QStringLiteral("Pedido nº 3")},
               {QStringLiteral("NDOCUM"), QStringLiteral("Nota Fiscal")},
               {QStringLiteral("DTEMISSAO"), QStringLiteral("Emissão")},
               {QStringLiteral("DTENTR"), QStringLiteral("Entrada")},
               {QStringLiteral("CFOP"), QStringLiteral("CFOP")},
               {QStringLiteral("SUBTOTALNF"), QStringLiteral("Total dos produtos")},
               {QStringLiteral("DESCONTO"), QStringLiteral("Desconto")},
               {QStringLiteral("IPI"), QStringLiteral("IPI")},
               {QStringLiteral("FRETE"), QStringLiteral("Frete")},
               {QStringLiteral("TOTALNOTA"), QStringLiteral("Total da nota")},
               {QStringLiteral("USUARIOCAD"), QStringLiteral("Incluído por")},
               {QStringLiteral("DATACAD"), QStringLiteral("Em")},
               {QStringLiteral("CDCUSTO"), QStringLiteral("Centro de custo")},
               {QStringLiteral("PAGAR"), QStringLiteral("Contas a Pagar")},
               {QStringLiteral("CHV_NFE"), QStringLiteral("Chave de acesso NF-e")},
               {QStringLiteral("VLPIS"), QStringLiteral("Valor do Pis")},
               {QStringLiteral("VLCOFINS"), QStringLiteral("Valor do Cofins")},
               {QStringLiteral("VLPISST"), QStringLiteral("Valor do PIS ST")},
               {QStringLiteral("VLCOFINSST"), QStringLiteral("Valor do Cofins ST")}};
    // Two fields are needed, as a note number is unique just within its supplier: note 100 may
    // exist for two of them.
    CampoChave = QStringLiteral("CDFRN;NDOCUM");
    CampoDescricao = QStringLiteral("NDOCUM");
    TabelaDocumento = QStringLiteral("CABCOMPRAS");
    // RAZAO is the one listed column that comes from FORNEC; the others are fields of CABCOMPRAS.
    // A column added from another table needs its entry here.
    TabelaDaColuna = {{QStringLiteral("RAZAO"), QStringLiteral("FORNEC")}};
    TextoAjuda = QStringLiteral(
        "Esta tela é para o cadastro de compras. As compras podem ser usadas em conjunto com os pedidos de compra. Porém "
        "pode-se cadastrar uma compra sem escolher um pedido de compra.\r\rCaso selecione um pedido, quando tiver gravado a "
        "compra, o pedido sairá do estado pendente para o estado de atendido e com isso ele não mais poderá ser "
        "selecionado em outra compra.\r\rAo gravar uma compra, o programa  somará no estoque os produtos comprados. Além "
        "disso gerará no contas a pagar as parcelas que você cadastrou na compra com o valor de cada uma, se for "
        "pagamento á vista gerará apenas um lançamento no contas a pagar. \r\rAs contas a pagar quando forem pagas ao "
        "fornecedor tem que ser imediatamente quitadas no contas a pagar, não se esqueçam disso. A parte financeira só "
        "funcionará se tudo for informado.");
    GridAltura = 300;
    TFrameBase1->TbAlterar->hide();

    LblStatus = new QLabel(this);
    LblStatus->setObjectName(QStringLiteral("LblStatus"));
    LblStatus->setGeometry(8, 364, 660, 18);
    LblStatus->hide();
    // The function reads the row that is current when a command is used, not when the window is
    // built. A purchase is identified by store, supplier and note together; a supplier text that
    // is not a number becomes 0 through toInt.
    ComandosChave = InstalaComandosChaveNfe(*this, QPoint(672, 360), [this] {
        DocumentoEmitido d{NotaEmitida::Compra, TextoNaLinhaDaLista(*this, QStringLiteral("CDLOJA"))};
        d.fornecedor = TextoNaLinhaDaLista(*this, QStringLiteral("CDFRN")).toInt();
        d.nota = TextoNaLinhaDaLista(*this, QStringLiteral("NDOCUM"));
        return d;
    });
    // The supplier's own authorised files come in through the purchase's XML import.
    ComandosChave.Btn_XmlAutorizados->hide();

    // Filters by note and by supplier, since the note number alone could bring another supplier's
    // items. The left join keeps items whose product is no longer registered.
    qry_Mercad = NovaConsulta("qry_Mercad",
                              QStringLiteral("select m.*, d.DESCRMERC from MERCCOMPRAS m left join MERCAD d on d.CDMRC = m.CDMRC "
                                             "where m.NDOCUM = :NDOCUM and m.CDFRN = :CDFRN order by m.ITEM"));
    ColunaValorDaLinha(*qry_Mercad, "Total", "PRUNIT", "DESCONTO", "QUANTFAT", {}, 4);
    // This changes the display only; the values keep the decimals they were read or calculated
    // with.
    for (const char* campo : {"PRUNIT", "DESCONTO", "Total"})
        qry_Mercad->setDisplayFormat(QLatin1String(campo), QStringLiteral(",0.00"));
    // Fourteen fields and fourteen titles, matched by position, so both lists must change
    // together. The last argument is the function that reloads the items for the list's current
    // purchase.
    DBGrid1 = CriaLinhasDaLista(this, Qr_Lista, qry_Mercad, "DBGrid1", QRect(1, 388, 912, 190),
                                {"NDOCUM", "NPEDIDO", "CDMRC", "COR", "DESCRMERC", "QUANTFAT", "PRUNIT", "DESCONTO", "Total",
                                 "PERCICMS", "PERCIPI", "MUDA", "MUDAVENDA", "CFOP"},
                                {QStringLiteral("Compra nº"), QStringLiteral("Pedido nº"), QStringLiteral("Referência"),
                                 QStringLiteral("Embalagem"), QStringLiteral("Descrição"), QStringLiteral("Qtde"),
                                 QStringLiteral("Preço da compra"), QStringLiteral("Desconto"), QStringLiteral("Total R$"),
                                 QStringLiteral("ICMS %"), QStringLiteral("Ipi %"), QStringLiteral("Alterar preço de compra ?"),
                                 QStringLiteral("Alterar preço de venda ?"), QStringLiteral("CFOP")},
                                ModeloItens, [this] { CarregaItens(); });
    // The first three are shared queries of the data module and remain after this window is gone,
    // so they are listed for closing along with the window's own item query.
    ConsultasAoFechar = {DmQuiroval->Qr_MeioPg, DmQuiroval->Qr_Conta, DmQuiroval->Qr_CabPedForn, qry_Mercad};
}

TFrm_ConsultaCabCompras::~TFrm_ConsultaCabCompras()
{
    // Compared first because the global may already point to a newer list, which this destructor
    // must not disconnect.
    if (Frm_ConsultaCabCompras == this)
        Frm_ConsultaCabCompras = nullptr;
}

// Loads one supplier's purchases from all stores, newest first, and returns whether there are any.
// ParametrosLista then holds CDFRN, and that key is what later tells CondicaoDaPesquisa to keep
// the supplier filter. SQL and parameters are replaced together before the load, as the text no
// longer has the :CDLOJA placeholder.
bool TFrm_ConsultaCabCompras::CarregaDoFornecedor(int fornecedor)
{
    SqlLista = kSelectCompras + QStringLiteral("where CABCOMPRAS.CDFRN = :CDFRN order by CABCOMPRAS.DTEMISSAO desc");
    ParametrosLista = {{QStringLiteral("CDFRN"), fornecedor}};
    CarregaLista();
    // A later title click keeps the supplier, with the current store.
    SqlOrdenada = kSelectCompras + QStringLiteral("where CABCOMPRAS.CDLOJA = :CDLOJA and CABCOMPRAS.CDFRN = :CDFRN order by ");
    return !Qr_Lista->isEmpty();
}

// Turns the window into a consultation. Hiding the buttons is not enough, since keys and direct
// calls reach the same actions; the Consulta flag is therefore tested again in the key handler and
// in the include, delete and print methods.
void TFrm_ConsultaCabCompras::ModoConsulta(const QString& fantasia)
{
    Consulta = true;
    setWindowTitle(QStringLiteral("Compras realizadas de: ") + fantasia);
    for (TBotaoPainel* b : {TFrameBase1->TbIncluir, TFrameBase1->TbAlterar, TFrameBase1->TbExcluir, TFrameBase1->Tblistar})
        b->hide();
    // Moved across the bar because the buttons beside it are gone. showEvent repeats the move.
    TFrameBase1->TbFechar->move(800, TFrameBase1->TbFechar->y());
}

// Reloads the item grid for the current purchase. Closing first leaves the grid empty when the
// list is closed or has no rows, rather than holding the items of the previous purchase.
void TFrm_ConsultaCabCompras::CarregaItens()
{
    qry_Mercad->close();
    if (!Qr_Lista->active() || Qr_Lista->eof())
        return;
    qry_Mercad->setParam(QStringLiteral("NDOCUM"), Qr_Lista->fieldByName(QStringLiteral("NDOCUM")).asString());
    qry_Mercad->setParam(QStringLiteral("CDFRN"), Qr_Lista->fieldByName(QStringLiteral("CDFRN")).value());
    qry_Mercad->open();
}

// ------------------------------------------------------------------ the title click

QString TFrm_ConsultaCabCompras::CondicaoDaPesquisa() const
{
    // The tables are named with commas in Tabela, so their joins are written in this condition;
    // leaving one out would multiply the rows. Unlike the list's own left join, the equality with
    // LOJA drops a purchase whose store is not registered.
    QString c = QStringLiteral("where CABCOMPRAS.CDLOJA = LOJA.CDLOJA and CABCOMPRAS.CDFRN = FORNEC.CDFRN "
                               "and CABCOMPRAS.CDLOJA = :CDLOJA");
    // Present after CarregaDoFornecedor, absent in the store's list. The placeholder is added only
    // together with its parameter, so the text and the bound values stay in step.
    if (ParametrosLista.contains(QStringLiteral("CDFRN")))
        c += QStringLiteral(" and CABCOMPRAS.CDFRN = :CDFRN");
    return c;
}

// Brings the same fields as kSelectCompras, so the grid's columns are still filled after a search.
// Naming CABCOMPRAS.* instead of a bare * avoids repeated names, such as CDFRN, from the joined
// tables.
QString TFrm_ConsultaCabCompras::CamposDaPesquisa() const
{
    return QStringLiteral("FORNEC.RAZAO, CABCOMPRAS.*, LOJA.FANTASIA");
}

// ------------------------------------------------------------------ keys and buttons

void TFrm_ConsultaCabCompras::Dbg_GridKeyDown(int tecla, Qt::KeyboardModifiers modificadores)
{
    // In consultation these three keys are swallowed here and do not reach the base; other keys,
    // such as the arrows, still pass on.
    if (Consulta && (tecla == Qt::Key_Insert || tecla == Qt::Key_Delete || tecla == Qt::Key_Shift))
        return;
    TListaDaLoja::Dbg_GridKeyDown(tecla, modificadores);
}

// Overridden with an empty body so that a call to it does not reach the base's version, in
// addition to the button being hidden.
void TFrm_ConsultaCabCompras::TFrameBase1TbAlterarClick()
{
    // A stored purchase is never altered: the list deletes it with its reversal.
}

void TFrm_ConsultaCabCompras::TFrameBase1TbIncluirClick()
{
    if (Consulta)
        return;
    IncluiCompra();
}

// A free function, so a purchase can be entered without the list being open. That is why the store
// comes from a static method and both globals are tested for null before use.
void IncluiCompra()
{
    auto* f = Frm_DetalhesCabCompras = new TFrm_DetalhesCabCompras;
    f->PreparaInclusao(TListaDaLoja::LojaAtual(), DmQuiroval ? DmQuiroval->Qr_CabCompras : nullptr);
    // The entry form does not print by itself: it calls back to the list, which prints its current
    // row. With no list open the call does nothing.
    f->ImprimeCompra = [](TFrm_DetalhesCabCompras&) {
        if (Frm_ConsultaCabCompras)
            Frm_ConsultaCabCompras->TFrameBase1TbListarClick();
    };
    ui::modal(f);   // the entry frees itself when it closes
}

// ------------------------------------------------------------------ the delete

void TFrm_ConsultaCabCompras::TFrameBase1TbExcluirClick()
{
    // The consultation deletes nothing, and an empty list has no row to read.
    if (Consulta || ListaVazia())
        return;
    Query& c = *Qr_Lista;
    // Everything the deletion needs is copied from the row now. The question and the status update
    // come in between, and the list is reopened afterwards, so later steps use these copies and
    // not the cursor.
    const int fornecedor = c.fieldByName(QStringLiteral("CDFRN")).asInteger();
    const QString nota = c.fieldByName(QStringLiteral("NDOCUM")).asString().trimmed();
    const QString loja = c.fieldByName(QStringLiteral("CDLOJA")).asString().trimmed();
    const Field& frete = c.fieldByName(QStringLiteral("CDFRNFRETE"));
    // A purchase without a carrier has a null field here and passes 0.
    const int transportador = frete.isNull() ? 0 : frete.asInteger();
    const QString razao = c.fieldByName(QStringLiteral("RAZAO")).asString();
    const double total = c.fieldByName(QStringLiteral("TOTALNOTA")).asFloat();
    const CompraExcluida compra{fornecedor, nota, loja, transportador};
    Transaction& t = c.transaction();
    // Told before the question when it is already so; the deletion reads it again under its locks.
    QString recusa;
    // An empty refusal means the purchase may be deleted, but it would also be empty if the check
    // had failed. This flag separates the two: it is set after the check returns, so an exception
    // leaves it false and the method stops.
    bool lida = false;
    protegido([&] {
        recusa = RecusaExclusaoCompra(t, compra, false);
        lida = true;
    });
    if (!lida)
        return;
    if (!recusa.isEmpty()) {
        AvisoUsuario(recusa, QStringLiteral("OK"), QStringLiteral("I"));
        return;
    }
    // The deletion goes on only with a yes; until this point nothing has been written.
    if (!AvisoUsuario(QStringLiteral("Deseja excluir a compra do documento ") + nota + QStringLiteral(" do fornecedor ")
                          + razao + QStringLiteral(" ?"),
                      QStringLiteral("SN"), QStringLiteral("P")))
        return;
    LblStatus->setText(QStringLiteral("STATUS: Aguarde, o sistema está excluindo a compra e atualizando estoque !"));
    LblStatus->show();
    // The deletion below blocks the window, so the label would not be painted without this call.
    // User input is left out, so a second click or key cannot start another deletion from within
    // this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // If the deletion throws, its work is rolled back and the list is read again so that it shows
    // the stored state. The status label is hidden first, so it does not stay behind the error
    // message.
    try {
        ExcluiCompra(t, compra, razao, total, Frm_principal ? Frm_principal->Lblusuario->text() : QString());
    } catch (const std::exception& erro) {
        LblStatus->hide();
        DesfazTransacao(t, erro);
        ReabreLista();
        return;
    }
    GravaTransacao(t);
    // Read again after the commit, so the deleted purchase leaves the grid.
    ReabreLista();
    LblStatus->hide();
}

// ------------------------------------------------------------------ the print

bool TFrm_ConsultaCabCompras::PreparaImpressao()
{
    // Opens the instalments, items and supplier of the current purchase and fills the header and
    // tax labels. These labels are created by MontaRelatorio, which has to run before this. The
    // item and instalment queries are the ones the report's bands are bound to, so they must stay
    // open after the return.
    Query& c = *Qr_Lista;
    const QVariant fornecedor = c.fieldByName(QStringLiteral("CDFRN")).value();
    const QString nota = c.fieldByName(QStringLiteral("NDOCUM")).asString().trimmed();
    const QString loja = c.fieldByName(QStringLiteral("CDLOJA")).asString().trimmed();
    // Filtered by supplier, note and store together. The left join to MEIOPGTO keeps an instalment
    // without a registered payment method, and PARCELA prints them in sequence.
    AbreConsulta(*DmQuiroval->Qr_ParcCompras,
                 QStringLiteral("select p.*, m.DESCRMEIO from PARCCOMPRAS p left join MEIOPGTO m on m.CDMPG = p.CDMPG "
                                "join FORNEC f on f.CDFRN = p.CDFRN left join LOJA l on l.CDLOJA = p.CDLOJA "
                                "where p.CDFRN = :CDFRN and p.NDOCUM = :NDOCUM and p.CDLOJA = :CDLOJA order by p.PARCELA"),
                 {{QStringLiteral("CDFRN"), fornecedor}, {QStringLiteral("NDOCUM"), nota}, {QStringLiteral("CDLOJA"), loja}});
    try {
        AbreConsulta(*DmQuiroval->Qr_MercCompras,
                     QStringLiteral("select m.*, d.DESCRMERC, d.CDMRCFRN as CODFORNEC, l.FANTASIA from MERCCOMPRAS m "
                                    "left join MERCAD d on d.CDMRC = m.CDMRC left join LOJA l on l.CDLOJA = m.CDLOJA "
                                    "where m.NDOCUM = :NDOCUM and m.CDFRN = :CDFRN order by m.CDMRC"),
                     {{QStringLiteral("NDOCUM"), nota}, {QStringLiteral("CDFRN"), fornecedor}});
    } catch (const std::exception& erro) {
        // A purchase printed without its items would look complete: the failure is told instead.
        AvisoUsuario(QStringLiteral("Os produtos da compra não puderam ser lidos; a compra não será impressa.\n")
                         + QString::fromUtf8(erro.what()),
                     QStringLiteral("OK"), QStringLiteral("I"));
        // False tells the caller that the report is not ready, so it is not shown.
        return false;
    }
    Query& fornec = *DmQuiroval->Qr_Fornec;
    AbreConsulta(fornec, QStringLiteral("select * from FORNEC where CDFRN = :CDFRN"), {{QStringLiteral("CDFRN"), fornecedor}});

    auto campo = [&c](const char* nome) { return c.fieldByName(QLatin1String(nome)).asString().trimmed(); };
    auto doFornecedor = [&fornec](const char* nome) {
        // Looks the field up without requiring it: a column FORNEC does not have gives empty text,
        // as does a supplier that was not found.
        const Field* f = fornec.findField(QLatin1String(nome));
        return f && !fornec.eof() ? f->asString().trimmed() : QString();
    };
    Database& db = DmQuiroval->DbQuiroval;
    // Unlike the labels filled below, this one is not assigned in MontaRelatorio, so it may be
    // null.
    if (QrLblEmpresa)
        QrLblEmpresa->setText(Frm_principal ? Frm_principal->NomeEmpresa : QString());
    LblNota->setText(campo("NDOCUM"));
    // The purchase holds just the cost centre's code; its description is looked up in CENTROCUSTO
    // by that code.
    LblCentro->setText(BuscaCampo(QStringLiteral("DESCRCUSTO"), QStringLiteral("CDCUSTO"), QStringLiteral("CENTROCUSTO"), db,
                                  campo("CDCUSTO"))
                           .trimmed());
    LblPedido->setText(campo("NPEDIDO"));
    LblEmissao->setText(br::date(c.fieldByName(QStringLiteral("DTEMISSAO")).asDate()));
    LblPagar->setText(campo("PAGAR"));
    LblFornecedor->setText(campo("RAZAO"));
    LblCnpj->setText(doFornecedor("CGC"));
    LblInscricao->setText(doFornecedor("INSCEST"));
    LblIcms->setText(br::number(c.fieldByName(QStringLiteral("ICMS")).asFloat(), 2));
    LblEndereco->setText(doFornecedor("LOGRADOURO") + QLatin1Char(' ') + doFornecedor("ENDERECO") + QStringLiteral("  ")
                         + doFornecedor("NUMERO") + QStringLiteral("  ") + doFornecedor("COMPLEMENTO"));
    LblBairro->setText(BuscaCampoNumerico(QStringLiteral("BAIRRO"), QStringLiteral("CODBAI"), QStringLiteral("BAIRRO"), db,
                                          doFornecedor("CDBAI"))
                       + QStringLiteral("  ")
                       + BuscaCampoNumerico(QStringLiteral("CIDADE"), QStringLiteral("CODCID"), QStringLiteral("CIDADE"), db,
                                            doFornecedor("CDCID"))
                       + QStringLiteral("  ") + doFornecedor("CDUF") + QStringLiteral("    ") + QStringLiteral(" Cep : ")
                       + FormataCep(doFornecedor("CEP")));
    LblTelefone->setText(doFornecedor("TELEFONE"));
    QStringList prazos;
    // Field names PRAZO1 to PRAZO12 are built from the counter. The temporary byte array lasts
    // until the statement ends, so the pointer is valid while campo reads it.
    for (int i = 1; i <= 12; ++i)
        prazos << campo(QStringLiteral("PRAZO%1").arg(i).toLatin1().constData());
    LblPrazos->setText(prazos.join(QLatin1Char(' ')).trimmed());
    // The order must be the same as the captions in MontaRelatorio, since value and box are
    // matched by position: entry 4, SUBTOTALNF, goes under "Valor total dos produtos".
    const char* const valores[] = {"BASEICMS", "ICMS", "BASESUBST", "VALORSUBST", "SUBTOTALNF", "FRETE",
                                   "VALSEGURO", "OUTRASDESP", "IPI", "DESCONTO", "TOTALNOTA"};
    // Bounded by the labels created, eleven of them, the same count as the names above. Adding a
    // box there without a name here would read past the array.
    for (int i = 0; i < LblValoresNota.size(); ++i)
        LblValoresNota[i]->setText(br::number(c.fieldByName(QLatin1String(valores[i])).asFloat(), 2));
    return true;
}

// Tests the mode again because this is also called from outside the bar, by the print callback set
// in IncluiCompra.
void TFrm_ConsultaCabCompras::TFrameBase1TbListarClick()
{
    if (Consulta)
        return;
    TListaDaLoja::TFrameBase1TbListarClick();
}

// Builds the layout: a document header, one line per item, a footer with the totals and tax boxes,
// then a second section for the instalments. Header and tax labels get their text from
// PreparaImpressao, while line and total labels are set by the callbacks, which share the running
// sums kept in the object.
void TFrm_ConsultaCabCompras::MontaRelatorio()
{
    report::Report& r = QuickRep1;
    report::Band& cab = CabecalhoDocumento(QStringLiteral("Compra de Fornecedor"), report::Paper::A4, 250, 24);
    // Writes a caption at x and its value 110 units to the right, handing the value label back
    // through the reference: a caption at 260 has its value at 370.
    auto par = [&cab](const QString& titulo, double x, double y, report::Label*& valor) {
        valor = Rotulado(cab, titulo, x, y, x + 110);
    };
    par(QStringLiteral("Nota fiscal :"), 0, 64, LblNota);
    par(QStringLiteral("Centro de custo :"), 260, 64, LblCentro);
    par(QStringLiteral("Pedido :"), 520, 64, LblPedido);
    par(QStringLiteral("Data Emissão:"), 0, 82, LblEmissao);
    par(QStringLiteral("Contas a pagar :"), 260, 82, LblPagar);
    par(QStringLiteral("Fornecedor :"), 0, 100, LblFornecedor);
    par(QStringLiteral("C.N.P.J. :"), 0, 118, LblCnpj);
    par(QStringLiteral("Ins. Estadual :"), 260, 118, LblInscricao);
    par(QStringLiteral("Icms R$ "), 520, 118, LblIcms);
    par(QStringLiteral("Endereço :"), 0, 136, LblEndereco);
    // Without a caption of its own: it continues the address on the next line, so it starts at
    // 110, where the values of the first column begin.
    LblBairro = &cab.addLabel(QString(), 110, 154);
    par(QStringLiteral("Telefone :"), 0, 172, LblTelefone);
    par(QStringLiteral("Prazos (Dias) :"), 260, 172, LblPrazos);
    cab.addHLine(0, 200);
    const std::pair<const char*, double> titulos[] = {{"Ref.", 0},   {"Embalagem", 90}, {"Descrição", 170}, {"Código", 390},
                                                      {"Qtde", 462}, {"Preço", 516},    {"IPI", 584},       {"Total", 640}};
    // The titles hold accented letters in UTF-8, which a Latin-1 conversion would print as two
    // characters each.
    for (const auto& [texto, x] : titulos)
        cab.addLabel(QString::fromUtf8(texto), x, 206).bold();
    cab.addLabel(QStringLiteral("Unit R$"), 516, 222).bold();
    cab.addLabel(QStringLiteral("R$"), 584, 222).bold();
    cab.addHLine(0, 244);

    report::Band& linha = r.detail(*DmQuiroval->Qr_MercCompras, 18);
    linha.name = QStringLiteral("DetalheItens");
    linha.addField(QStringLiteral("CDMRC"), 0, 0, 88);
    linha.addField(QStringLiteral("COR"), 90, 0, 78);
    // A label rather than a field, because the description is cut to 30 characters before printing
    // to keep it on its single line.
    auto& descricao = linha.addLabel(QString(), 170, 0, 218);
    // The columns end at the right margin (716), the line's total last.
    linha.addField(QStringLiteral("CODFORNEC"), 390, 0, 70);
    linha.addField(QStringLiteral("QUANTFAT"), 462, 0, 50).alignRight();
    linha.addField(QStringLiteral("PRUNIT"), 516, 0, 64).format(QStringLiteral(",0.00")).alignRight();
    linha.addField(QStringLiteral("IPI"), 584, 0, 52).format(QStringLiteral(",0.00")).alignRight();
    LblTotalLinha = &linha.addLabel(QString(), 640, 0, 76);
    LblTotalLinha->alignRight();
    // Runs once for each item: it works out the line's total and adds to the two sums of the
    // footer. With price 10.00, discount 1.00, shared discount 0.50, freight 0.30 and unit freight
    // 0.20, the unit value is 9.00, and 3 units give 27.00.
    linha.beforePrint = [this, &descricao](report::Band&, bool&) {
        Query& i = *DmQuiroval->Qr_MercCompras;
        auto v = [&i](const char* c) { return ExatoDaLinha(i.fieldByName(QLatin1String(c))); };
        descricao.setText(i.fieldByName(QStringLiteral("DESCRMERC")).asString().left(30));
        // (price - discount - shared discount + freight + unit freight) x quantity, exact, rounded once.
        Decimal unitario = v("PRUNIT");
        for (const char* c : {"DESCONTO", "DESCONTORATEIO"}) {
            const Decimal menos = v(c);
            // Subtracts by adding the same number with its sign changed: 1.50 has 150 units at
            // scale 2 and becomes -150. plus returns an optional; when it holds no value, the unit
            // price stays as it was.
            unitario = unitario.plus(Decimal(-menos.units(), menos.scale())).value_or(unitario);
        }
        for (const char* c : {"FRETE", "FRETEUNIT"})
            unitario = unitario.plus(v(c)).value_or(unitario);
        // The discount argument is zero because both discounts have already been taken off the
        // unit value; passing DESCONTO here would subtract it twice.
        const Decimal total = ValorDaLinha(unitario, Decimal(0, 2), v("QUANTFAT"));
        SomaDaLinha(totalProdutos_, total);
        // The IPI is summed as stored in the item, without multiplying by quantity, and it is not
        // part of the line's total.
        SomaDaLinha(totalIpi_, v("IPI"));
        LblTotalLinha->setText(FormataValorDaLinha(total));
    };

    // Closes the item section, so it prints before the instalments that follow as a separate
    // section.
    report::Band& rodapeItens = r.main().footer(200);
    rodapeItens.name = QStringLiteral("RodapeItens");
    rodapeItens.frame.top = true;
    rodapeItens.addLabel(QStringLiteral("TOTAL DOS PRODUTOS (R$)"), 0, 4).bold();
    LblTotalIpi = &rodapeItens.addLabel(QString(), 584, 4, 52);
    LblTotalIpi->alignRight();
    LblTotalProdutos = &rodapeItens.addLabel(QString(), 640, 4, 76);
    LblTotalProdutos->alignRight();
    rodapeItens.addLabel(QStringLiteral("CÁLCULO DO IMPOSTO"), 0, 28).bold();
    const char* const rotulos[] = {"Báse de Cálculo do ICMS", "Valor do ICMS", "Base de Cálc ICMS Subst.",
                                   "Valor do ICMS Subst.", "Valor total dos produtos", "Valor do frete", "Valor do seguro",
                                   "Outras despesas", "Valor do IPI", "Desconto", "Valor total da nota"};
    // The list is filled again from the start so that position i is the box of caption i, as
    // PreparaImpressao expects.
    LblValoresNota.clear();
    // Five boxes across the band: their captions in a smaller face, so that the longest
    // ("Báse de Cálculo do ICMS") ends before the next one begins.
    for (int i = 0; i < 11; ++i) {
        // The remainder picks the column and the division the row. Box 7 is in column 2 of row 1,
        // at x 288 and y 80; box 10, the note's total, stands alone in the third row at x 0 and y
        // 114.
        const double x = (i % 5) * 144, y = 46 + (i / 5) * 34;
        rodapeItens.addLabel(QString::fromUtf8(rotulos[i]), x, y).fontSize(8);
        // Placed 14 units under its caption and 136 wide in a box of 144, which leaves a gap of 8
        // before the next value.
        report::Label& valor = rodapeItens.addLabel(QString(), x, y + 14, 136);
        valor.alignRight();
        if (i == 10)
            valor.bold();
        LblValoresNota << &valor;
    }
    rodapeItens.addLabel(QStringLiteral("VENCIMENTOS"), 0, 156).bold();
    const std::pair<const char*, double> colunas[] = {
        {"PARCELA", 0}, {"DT VENCIMENTO", 90}, {"MEIO DE PAGAMENTO", 220}, {"CONTA CORRENTE", 420}, {"VALOR", 640}};
    for (const auto& [texto, x] : colunas)
        rodapeItens.addLabel(QString::fromLatin1(texto), x, 178).bold();
    // The sums are complete once the item lines have printed, so the text is set at this moment
    // and not when the labels are prepared.
    rodapeItens.beforePrint = [this](report::Band&, bool&) {
        LblTotalProdutos->setText(FormataValorDaLinha(totalProdutos_));
        LblTotalIpi->setText(FormataValorDaLinha(totalIpi_));
    };
    // Back to zero after printing, so that rendering the report again does not add the same items
    // to the previous sums.
    rodapeItens.afterPrint = [this](report::Band&, bool) { totalProdutos_ = totalIpi_ = Decimal(0, 2); };

    // A section with its own query: the instalments print after the items and their footer,
    // independent of how many items there were.
    report::Section& vencimentos = r.addSection(*DmQuiroval->Qr_ParcCompras);
    report::Band& parcela = vencimentos.detail(18);
    parcela.name = QStringLiteral("DetalheParcelas");
    parcela.addField(QStringLiteral("PARCELA"), 0, 0, 80);
    parcela.addField(QStringLiteral("DTVENCIM"), 90, 0, 120);
    parcela.addField(QStringLiteral("meio"), 220, 0, 190);
    parcela.addField(QStringLiteral("DESCRCONTA"), 420, 0, 230);
    parcela.addField(QStringLiteral("VALOR"), 640, 0, 76).format(QStringLiteral(",0.00")).alignRight();
    // Each instalment printed adds its exact value to the sum shown in this section's footer.
    parcela.beforePrint = [this](report::Band&, bool&) {
        SomaDaLinha(totalVencimentos_, ExatoDaLinha(DmQuiroval->Qr_ParcCompras->fieldByName(QStringLiteral("VALOR"))));
    };
    report::Band& rodapeParcelas = vencimentos.footer(24);
    rodapeParcelas.name = QStringLiteral("RodapeParcelas");
    rodapeParcelas.frame.top = true;
    rodapeParcelas.addLabel(QStringLiteral("TOTAL DOS VENCIMENTOS (R$)"), 0, 4).bold();
    LblTotalVencimentos = &rodapeParcelas.addLabel(QString(), 640, 4, 76);
    LblTotalVencimentos->alignRight();
    rodapeParcelas.beforePrint = [this](report::Band&, bool&) {
        LblTotalVencimentos->setText(FormataValorDaLinha(totalVencimentos_));
    };
    // Cleared for the next rendering: two instalments of 50.00 would otherwise print 100.00 the
    // first time and 200.00 the second.
    rodapeParcelas.afterPrint = [this](report::Band&, bool) { totalVencimentos_ = Decimal(0, 2); };
}

void TFrm_ConsultaCabCompras::showEvent(QShowEvent* event)
{
    // The base goes first, because it restores the bar's layout and would undo the move made
    // below.
    TListaDaLoja::showEvent(event);
    // The bar's standard layout is made on show: the consultation's exit goes to its place after it.
    if (Consulta)
        TFrameBase1->TbFechar->move(800, TFrameBase1->TbFechar->y());
}

// ------------------------------------------------------------------ the entries

void RegistraJanelasCompras()
{
    // Each use of the menu entry creates a new list and points the global at it, which is how
    // IncluiCompra finds the list to print from.
    RegistraEntradaMenu(QStringLiteral("RecebimentoNotas"), [](TFrm_principal& principal) {
        principal.ContextoMenu = QStringLiteral("RecebimentodeNotasFiscaisDeCompras");
        // The list holds the current store's notes: the title names the store, as the other lists do.
        (Frm_ConsultaCabCompras = new TFrm_ConsultaCabCompras)
            ->AbreDaLoja(QStringLiteral("Recebimento de notas fiscais: ") + principal.ComboEmpresa->currentText());
    });
    // Fills in a hook that other screens can call to see a supplier's purchases without depending
    // on this class.
    ConsultaComprasFornecedor() = [](int fornecedor, const QString& fantasia) {
        auto* lista = Frm_ConsultaCabCompras = new TFrm_ConsultaCabCompras;
        // Stays false both when the supplier has no purchases and when the load throws, so in
        // either case the window is not opened.
        bool tem = false;
        protegido([&] { tem = lista->CarregaDoFornecedor(fornecedor); });
        if (!tem) {
            AvisoUsuario(QStringLiteral("Arquivo vazio."), QStringLiteral("OK"), QStringLiteral("I"));
            // Deleted by hand because the list was never shown and so will not go through the
            // closing that would free it. Its destructor clears the global.
            delete lista;
            return;
        }
        // Applied after the load and before the window is shown, so the actions are already
        // blocked when the user first sees it.
        lista->ModoConsulta(fantasia);
        ui::modal(lista);
    };
}
