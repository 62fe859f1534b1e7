/*
 * Builds and runs the window in which a sale's header, items and instalments are edited. The typed
 * values live in the edits, while the items and instalments are held in two memory tables that
 * FormShow empties each time the window opens. An item change runs TotalizaProdutos and then
 * EditaProdutos, which work out the discount, the substitution and the note's total. The
 * instalments are split from that total, so a later change of date, terms or values clears
 * VencimentosConferidos and sends the clerk back to ParcelasClick. Field exits, button handlers
 * and the save button's visibility depend on this set of flags, so a new handler that changes a
 * value has to set them too.
 */
#include "sales/Unt_DetalhesCabVendas.h"

#include "partners/TelaForn.h"
#include "registers/DetalhesFun.h"
#include "registers/MensagensNF.h"

#include "core/ClientesRepresentante.h"
#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/LinhasDoDocumento.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MenuPrincipal.h"
#include "core/MontaTela.h"
#include "core/TelaPar.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/UntAjuda.h"
#include "core/senha.h"
#include "core/Unt_FrameBase.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "finance/CamposTitulo.h"
#include "finance/RegrasFinanceiras.h"
#include "partners/Unt_ConsultaVendasClientes.h"
#include "products/SituacaoIcms.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "registers/Unt_OpFiscal.h"
#include "sales/FICHAVND1.h"
#include "sales/LancamentoVenda.h"
#include "sales/RegrasVendas.h"
#include "sales/Unt_ConsultaParcelasCabVendas.h"
#include "sales/Unt_DetalhesMercVendas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVariantMap>


// The destructor resets this pointer when it still names the window being destroyed, so code
// reaching the form through it has to test it for null.
TFrm_DetalhesCabVendas* Frm_DetalhesCabVendas = nullptr;

// Prepares an empty item table in a fixed order: the stored columns, the calculated Total, the
// money formats, then the creation, and at the end the index on ITEM. The loops over the items
// rely on that index, as the renumbering after a deletion expects the rows in ascending item
// order.
void DefineTabelaProdutosVenda(MemTable& t)
{
    DefineCamposDaLinha(t, {{"ITEM", FieldType::Integer}, {"DESCRMERC", FieldType::String, 40},
                            {"CDLOJA", FieldType::String, 3}, {"NBOLETO", FieldType::Integer},
                            {"NPEDIDO", FieldType::Integer}, {"QUANTIDADE", FieldType::Float},
                            {"PRUNIT", FieldType::Float}, {"DESCONTO", FieldType::Float},
                            {"TIPOOPER", FieldType::String, 1}, {"TBOLETO", FieldType::String, 20},
                            {"OC", FieldType::String, 10}, {"LOTE", FieldType::String, 15},
                            {"COMISSAOPRODVENDA", FieldType::Float}, {"CFOP", FieldType::String, 8},
                            {"ICMS", FieldType::Float}, {"cdmrc", FieldType::String, 14},
                            {"Cor", FieldType::String, 10}, {"Selecionado", FieldType::String, 1},
                            {"Disponivel", FieldType::Float}, {"cdund", FieldType::String, 3},
                            {"XPED", FieldType::String, 10}, {"NITEMPED", FieldType::String, 6},
                            {"frete", FieldType::Float}, {"UNIDADE", FieldType::String, 10}});
    // Total is not among the columns declared above: it is derived from price, discount and
    // quantity, so no code assigns it. It is added before the format list below, which names it.
    ColunaValorDaLinha(t, "Total", "PRUNIT", "DESCONTO", "QUANTIDADE");
    FormataMoedaDaLinha(t, {"PRUNIT", "DESCONTO", "COMISSAOPRODVENDA", "frete", "Total"});
    t.setObjectName(QStringLiteral("ClientDataSetProdutos"));
    t.createDataSet();
    // ClientDataSetProdutosIndex1: the rows in item order.
    t.setIndexFieldNames(QStringLiteral("ITEM"));
}

// The caller supplies the lookup that turns a means of payment code into its description, so the
// table itself needs no database. An empty function is accepted and leaves the description blank.
void DefineTabelaParcelasVenda(MemTable& t, std::function<QString(const QString& meio)> descricaoDoMeio)
{
    DefineCamposDaLinha(t, {{"CDLOJA", FieldType::String, 3}, {"NBOLETO", FieldType::Integer},
                            {"NPARCELA", FieldType::Integer}, {"CDPLAN", FieldType::String, 12},
                            {"NDOCUM", FieldType::String, 10}, {"CDCOM", FieldType::String, 3},
                            {"CDMPG", FieldType::String, 3}, {"HISTORICO", FieldType::String, 50},
                            {"DTVENC", FieldType::Date}, {"DTITULO", FieldType::Date}, {"VALOR", FieldType::Float},
                            {"CODCONTA", FieldType::Integer}, {"TIPOCHEQUE", FieldType::Integer},
                            {"DUPLICATA", FieldType::String, 10}});
    t.addCalcField(QStringLiteral("DESCRMEIO"), FieldType::String, 20);
    // The handler keeps its own copy of the lookup function, but whatever that function captures
    // has to live as long as the table. A blank code is answered without calling it, and the text
    // is cut to 20 characters, the size declared for DESCRMEIO.
    t.setOnCalcFields([descricaoDoMeio](DataSet& d) {
        const QString meio = d.fieldByName(QStringLiteral("CDMPG")).asString().trimmed();
        d.fieldByName(QStringLiteral("DESCRMEIO")) =
            meio.isEmpty() || !descricaoDoMeio ? QString() : descricaoDoMeio(meio).left(20);
    });
    t.setDisplayFormat(QStringLiteral("VALOR"), QStringLiteral(",0.00"));
    t.setObjectName(QStringLiteral("ClientDataSetParcelas"));
    t.createDataSet();
    // ClientDataSetParcelasIndex2: the rows in instalment order.
    t.setIndexFieldNames(QStringLiteral("NPARCELA"));
}

namespace {

// Shared by the notices that only inform. A question needs other arguments, as in BtnProdExcClick,
// which passes "SN" and "P" and uses the answer.
const QString kOkCabVendas = QStringLiteral("OK");
const QString kInformaCabVendas = QStringLiteral("I");

// The first row of a fixed select whose values are bound, by upper-case column; empty when none.
QVariantMap LinhaCabVendas(const QString& sql, const QVariantMap& parametros)
{
    // With no data module the result is an empty map, the same as when no row is found, so callers
    // need one test for both cases.
    return DmQuiroval ? BuscaLinha(DmQuiroval->DbQuiroval, sql, parametros) : QVariantMap();
}

// The column has to be written in upper case: LinhaCabVendas keys its map that way, and a
// QVariantMap lookup is case-sensitive. The trim removes the blanks of fixed-width columns, so the
// result can be compared with a plain code.
QString TextoCabVendas(const QVariantMap& linha, const char* coluna)
{
    return dbvalue::toString(linha.value(QLatin1String(coluna))).trimmed();
}

QString LojaCabVendas()
{
    // Before the main window exists the store code is empty, and queries filtered by it then run
    // with an empty store.
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
}

// A code typed into a numeric key's edit, as a number; none when it is not one.
QVariant CodigoNumericoCabVendas(const QString& texto)
{
    // " 12 " gives 12, while "" and "12a" give an invalid QVariant. Callers use isValid to tell a
    // missing code from the number zero, or pass the invalid value on as no code.
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
}

QLabel* RotuloCabVendas(QWidget* pai, const QString& texto, int x, int y)
{
    auto* l = new QLabel(texto, pai);
    l->move(x, y);
    l->adjustSize();
    return l;
}

// A size of zero keeps the line edit's own limit. The object name matters beyond debugging, since
// findChild and findChildren look controls up by it.
QLineEdit* EditCabVendas(QWidget* pai, const char* nome, int tamanho = 0)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    if (tamanho > 0)
        e->setMaxLength(tamanho);
    return e;
}

// Two decimals serve money; the weights and the four duplicate values ask for three. The places
// are set before the value, so the initial zero is set with the right format in force.
TCurencyEdit* MoedaCabVendas(QWidget* pai, const char* nome, int decimais = 2)
{
    auto* e = new TCurencyEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setDecimalPlaces(static_cast<quint16>(decimais));
    e->setValue(0);
    return e;
}

// Returns the label it was given, so that the call can wrap the creation of the label in one
// expression.
QLabel* NegritoCabVendas(QLabel* l)
{
    // The font is copied, changed and set again, because font() gives read-only access to the
    // widget's own font.
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

// Creates the controls first, then declares the header's fields, fills in the defaults of a new
// sale and last connects the handlers. A new edit belongs before DeclaraCamposCabecalho and before
// the loop that installs the event filters, otherwise it misses the colours and the exit checks.
// The defaults are set before the connections, so that filling them runs none of the handlers
// connected afterwards.
TFrm_DetalhesCabVendas::TFrm_DetalhesCabVendas(QWidget* parent) : TCabecalhoVenda(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesCabVendas"));
    new TGuardaJanela(this);
    // Both lists get their twelve entries here because later code assigns by index, and QList's
    // operator[] needs an existing position.
    for (int i = 0; i < 12; ++i) {
        PrazosDigitados << QString();
        PrazosOriginais << QString();
    }
    ValorVencimentos = ValorOriginal = DescontoVencimentos = CentavosVenda(0);

    LblStatus = new QLabel(QStringLiteral("Status:"), this);
    LblStatus->setObjectName(QStringLiteral("LblStatus"));
    LblStatus->setGeometry(8, 4, 300, 18);
    LblStatus->hide();
    Lblfinanceiro = NegritoCabVendas(new QLabel(this));
    Lblfinanceiro->setObjectName(QStringLiteral("Lblfinanceiro"));
    // Occupies the same place as LblStatus, so the two must not be visible together; LblStatus is
    // hidden here and again in FormShow.
    Lblfinanceiro->setGeometry(8, 4, 984, 18);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(4, 24, 992, 560);
    TabDados = new QWidget;
    TabDados->setObjectName(QStringLiteral("TabDados"));
    TabProdutos = new QWidget;
    TabProdutos->setObjectName(QStringLiteral("TabProdutos"));
    TabReservado = new QWidget;
    TabReservado->setObjectName(QStringLiteral("TabReservado"));
    PageControl1->addTab(TabDados, QStringLiteral("Dados da venda"));
    PageControl1->addTab(TabProdutos, QStringLiteral("Produtos"));
    PageControl1->addTab(TabReservado, QStringLiteral("Reservado"));

    // ------------------------------------------------------------ the first row, placed by hand: the
    // client edit moves to the left edge when the order number is not typed.
    QWidget* d = TabDados;
    auto* topo = new QWidget(d);
    topo->setObjectName(QStringLiteral("PnlTopo"));
    topo->setGeometry(0, 0, 984, 52);
    // This caption and the client's are kept as members because FormShow hides or moves them along
    // with their edits when the store's parameters change the layout.
    rotuloPedido_ = RotuloCabVendas(topo, QStringLiteral("Nº do Pedido"), 8, 4);
    Edt_pedido2 = EditCabVendas(topo, "Edt_pedido2", 9);
    Edt_pedido2->setGeometry(8, 20, 70, 21);
    AceitaSoNumeros(Edt_pedido2);
    BtnPedido = CriaBotaoTela(topo, "BtnPedido", QStringLiteral("..."));
    BtnPedido->setGeometry(80, 20, 24, 21);
    BtnPedido->setToolTip(QStringLiteral("Consulta pedidos pendentes"));
    rotuloCliente_ = RotuloCabVendas(topo, QStringLiteral("Cliente"), 112, 4);
    Edt_cliente = EditCabVendas(topo, "Edt_cliente", 9);
    Edt_cliente->setGeometry(112, 20, 70, 21);
    AceitaSoNumeros(Edt_cliente);
    BtnCliente = CriaBotaoTela(topo, "BtnCliente", QStringLiteral("..."));
    BtnCliente->setGeometry(184, 20, 24, 21);
    BtnCliente->setToolTip(QStringLiteral("Consulta Clientes ativos"));
    LblCliente = NegritoCabVendas(CriaRotuloTela(topo, "LblCliente"));
    LblCliente->setGeometry(212, 20, 186, 21);
    ImgHistorico = new TImagem(topo);
    ImgHistorico->setObjectName(QStringLiteral("ImgHistorico"));
    ImgHistorico->setText(QStringLiteral("Histórico"));
    ImgHistorico->setToolTip(QStringLiteral("Vendas do cliente"));
    // Inside the top panel (52 high), its caption not cut by the panel's edge.
    ImgHistorico->setGeometry(404, 38, 70, 14);
    lblest = CriaRotuloTela(topo, "lblest", 60);
    lblest->setGeometry(404, 20, 70, 21);
    RotuloCabVendas(topo, QStringLiteral("Pedidos"), 480, 4);
    LblPedidos = CriaRotuloTela(topo, "LblPedidos");
    LblPedidos->setGeometry(480, 20, 230, 21);
    lblcgc = CriaRotuloTela(topo, "lblcgc");
    lblcgc->hide();
    lblcgc1 = CriaRotuloTela(topo, "lblcgc1");
    lblcgc1->hide();
    connect(BtnPedido, &QPushButton::clicked, this, [this] { BtnPedidoClick(); });
    connect(BtnCliente, &QPushButton::clicked, this, [this] { MenuItem2Click(); });
    RotuloCabVendas(topo, QStringLiteral("Data da venda"), 716, 4);
    CriaDataDaVenda(topo, 716, 20);
    RotuloCabVendas(topo, QStringLiteral("Nº do Espelho"), 840, 4);
    LblBoleto = NegritoCabVendas(CriaRotuloTela(topo, "LblBoleto", 80));
    LblBoleto->setGeometry(840, 20, 120, 21);

    // ------------------------------------------------------------ the rest of the first tab
    auto* corpo = new QWidget(d);
    corpo->setObjectName(QStringLiteral("PnlCorpo"));
    corpo->setGeometry(0, 52, 984, 480);
    TGradeTela g(corpo, 4, 2, 60);
    Dt_Saida = CriaMascaraTela(corpo, "Dt_Saida", "99/99/9999");
    g.campo(QStringLiteral("Data da saída"), Dt_Saida);
    Edt_Horasaida = EditCabVendas(corpo, "Edt_Horasaida", 4);
    AceitaSoNumeros(Edt_Horasaida);
    g.campo(QStringLiteral("Hora da saída"), Edt_Horasaida);
    CbFormadePagamento = new QComboBox(corpo);
    CbFormadePagamento->setObjectName(QStringLiteral("CbFormadePagamento"));
    CbFormadePagamento->addItems({QStringLiteral("0 - Pagamento à Vista"), QStringLiteral("1 - Pagamento à Prazo"),
                                  QStringLiteral("2 - Outros")});
    g.campo(QStringLiteral("Forma de Pagamento"), CbFormadePagamento, 2);

    Edt_CdCom = EditCabVendas(corpo, "Edt_CdCom", 3);
    ForcaMaiusculas(Edt_CdCom);
    BtnComis = CriaBotaoTela(corpo, "BtnComis", QStringLiteral("..."));
    LblComis = CriaRotuloTela(corpo, "LblComis");
    g.codigo(QStringLiteral("Representante"), Edt_CdCom, BtnComis, LblComis, 2);
    Edt_CdMpg = EditCabVendas(corpo, "Edt_CdMpg", 3);
    ForcaMaiusculas(Edt_CdMpg);
    BitBtn6 = CriaBotaoTela(corpo, "BitBtn6", QStringLiteral("..."));
    LblMpg = CriaRotuloTela(corpo, "LblMpg");
    g.codigo(QStringLiteral("Meio de pagamento"), Edt_CdMpg, BitBtn6, LblMpg, 2);

    auto* prazos = new QWidget(corpo);
    prazos->setObjectName(QStringLiteral("PnlPrazos"));
    for (int i = 0; i < 12; ++i) {
        // The object names count from 1 to 12 while the array counts from 0 to 11, so Edt_prazo[0]
        // is the object "Edt_prazo1".
        Edt_prazo[i] = EditCabVendas(prazos, QStringLiteral("Edt_prazo%1").arg(i + 1).toLatin1().constData(), 3);
        Edt_prazo[i]->setGeometry(i * 50, 0, 46, 21);
        AceitaSoNumeros(Edt_prazo[i]);
    }
    // Twelve boxes at a step of 50 need 600 pixels: the last one starts at 550 and, being 46 wide,
    // ends at 596.
    prazos->setMinimumSize(600, 22);
    g.campo(QStringLiteral("Prazo de pagamento (Dias)"), prazos, 4);

    Edt_CfOp1 = EditCabVendas(corpo, "Edt_CfOp1", 8);
    AceitaSoNumeros(Edt_CfOp1);
    BitBtn2 = CriaBotaoTela(corpo, "BitBtn2", QStringLiteral("..."));
    LblOperacao1 = CriaRotuloTela(corpo, "LblOperacao1");
    g.codigo(QStringLiteral("CFOP"), Edt_CfOp1, BitBtn2, LblOperacao1, 2);
    Edt_Transportador = EditCabVendas(corpo, "Edt_Transportador", kDigitosCodigoFornecedor);
    AceitaSoNumeros(Edt_Transportador);
    BtnTransp = CriaBotaoTela(corpo, "BtnTransp", QStringLiteral("..."));
    LblNome = CriaRotuloTela(corpo, "LblNome");
    g.codigo(QStringLiteral("Transportador"), Edt_Transportador, BtnTransp, LblNome, 2);
    lblTelTransp = CriaRotuloTela(corpo, "lblTelTransp");
    g.sozinho(lblTelTransp, 2);

    // The position in this list is not the code for the last entry: "9 - Sem frete" sits at index
    // 3. PropoeIndicadorFrete finds it as the last position, so an entry added after it would
    // break that test.
    CbxFrete2 = new QComboBox(corpo);
    CbxFrete2->setObjectName(QStringLiteral("CbxFrete2"));
    CbxFrete2->addItems({QStringLiteral("0 - Por conta do emitente"), QStringLiteral("1 - Por conta do destinatário/remetente"),
                         QStringLiteral("2 - Por conta de terceiros"), QStringLiteral("9 - Sem frete")});
    g.campo(QStringLiteral("Indicador do tipo de frete"), CbxFrete2, 2);
    // Index 0 is CIF, 1 is FOB and 2 is neither. PropoeIndicadorFrete tests these numbers, so the
    // order of the captions is part of the rule.
    RgFretePorConta = new TRadioGroup(QStringLiteral("Tipo de frete"),
                                      {QStringLiteral("CIF"), QStringLiteral("FOB"), QStringLiteral("Nenhum")}, corpo);
    RgFretePorConta->setObjectName(QStringLiteral("RgFretePorConta"));
    g.sozinho(RgFretePorConta);
    // Index 0 means that the sale moves stock; AcimaDoEstoque compares quantities with the stock
    // only in that case.
    rg1 = new TRadioGroup(QStringLiteral("Movimentar produtos ?"), {QStringLiteral("Sim"), QStringLiteral("Não")}, corpo);
    rg1->setObjectName(QStringLiteral("rg1"));
    g.sozinho(rg1);

    edt_QtdeVolume = EditCabVendas(corpo, "edt_QtdeVolume", 9);
    AceitaSoNumeros(edt_QtdeVolume);
    g.campo(QStringLiteral("Qtde Volumes"), edt_QtdeVolume);
    edt_EspecieVolume = EditCabVendas(corpo, "edt_EspecieVolume", 20);
    g.campo(QStringLiteral("Espécie"), edt_EspecieVolume);
    edt_MarcaVolume = EditCabVendas(corpo, "edt_MarcaVolume", 30);
    g.campo(QStringLiteral("Marca"), edt_MarcaVolume);
    edt_NumeroVolume = EditCabVendas(corpo, "edt_NumeroVolume", 20);
    g.campo(QStringLiteral("Numeração"), edt_NumeroVolume);
    Edt_Pbruto = MoedaCabVendas(corpo, "Edt_Pbruto", 3);
    g.campo(QStringLiteral("Peso Bruto"), Edt_Pbruto);
    Edt_Pliquido = MoedaCabVendas(corpo, "Edt_Pliquido", 3);
    g.campo(QStringLiteral("Peso Líquido"), Edt_Pliquido);
    Edt_Duplicata = EditCabVendas(corpo, "Edt_Duplicata", 10);
    g.campo(QStringLiteral("NFS-e"), Edt_Duplicata);
    Edt_SitNfe = EditCabVendas(corpo, "Edt_SitNfe", 10);
    g.campo(QStringLiteral("Situação da NF-e"), Edt_SitNfe);

    Edt_BaseIcms = MoedaCabVendas(corpo, "Edt_BaseIcms");
    g.campo(QStringLiteral("Báse de cálculo do ICMS"), Edt_BaseIcms);
    Edt_ValIcms = MoedaCabVendas(corpo, "Edt_ValIcms");
    g.campo(QStringLiteral("Valor do ICMS"), Edt_ValIcms);
    Edt_baseIcmsSubst = MoedaCabVendas(corpo, "Edt_baseIcmsSubst");
    g.campo(QStringLiteral("Base de cálc ICMS Subst."), Edt_baseIcmsSubst);
    Edt_Strib = MoedaCabVendas(corpo, "Edt_Strib");
    g.campo(QStringLiteral("Valor do ICMS Subst."), Edt_Strib);
    Edt_Frete = MoedaCabVendas(corpo, "Edt_Frete");
    g.campo(QStringLiteral("Frete R$"), Edt_Frete);
    Edt_ValSeguro = MoedaCabVendas(corpo, "Edt_ValSeguro");
    g.campo(QStringLiteral("Valor do seguro"), Edt_ValSeguro);
    Edt_ValOutrasDesp = MoedaCabVendas(corpo, "Edt_ValOutrasDesp");
    g.campo(QStringLiteral("Outras despesas "), Edt_ValOutrasDesp);
    edt_ValIpi = MoedaCabVendas(corpo, "edt_ValIpi");
    g.campo(QStringLiteral("Valor do total do IPI"), edt_ValIpi);
    Edt_Valor = MoedaCabVendas(corpo, "Edt_Valor");
    // The clerk does not type this value: TotalizaProdutos and EditaProdutos write the sum of the
    // items into it, and ValoresDigitados reads it back as the products' part of the note.
    Edt_Valor->setEnabled(false);
    // The products total shows whole up to hundreds of millions (its frame and the edit's margins
    // beside the text).
    Edt_Valor->setMinimumWidth(Edt_Valor->fontMetrics().horizontalAdvance(QStringLiteral("999.999.999,99")) + 12);
    g.campo(QStringLiteral("Total dos produtos R$"), Edt_Valor);
    Edt_PercDesconto = MoedaCabVendas(corpo, "Edt_PercDesconto");
    g.campo(QStringLiteral("Desconto  "), Edt_PercDesconto);
    Edt_Desconto = MoedaCabVendas(corpo, "Edt_Desconto");
    g.campo(QStringLiteral("Desconto  (R$)"), Edt_Desconto);
    LblTotalNota = NegritoCabVendas(CriaRotuloTela(corpo, "LblTotalNota"));
    LblTotalNota->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g.campo(QStringLiteral("Total da nota R$"), LblTotalNota);

    Edt_Obss1 = EditCabVendas(corpo, "Edt_Obss1", 15);
    g.campo(QStringLiteral("Obs."), Edt_Obss1);
    Edt_PedidoCliente = EditCabVendas(corpo, "Edt_PedidoCliente", 50);
    g.campo(QStringLiteral("Número de pedido do cliente"), Edt_PedidoCliente);
    Edt_Contato = EditCabVendas(corpo, "Edt_Contato", 25);
    g.campo(QStringLiteral("Comprador"), Edt_Contato);
    lblnfe = CriaRotuloTela(corpo, "lblnfe", 60);
    lblnfe->setEnabled(false);
    g.campo(QStringLiteral("Nº da NF-e"), lblnfe);
    // The third entry carries code 9 at index 2, so the index cannot be stored as the code.
    // Descricoesf2 selects the entry by its code and falls back to index 2 for an unknown one.
    Cbx_IndIeDest = new QComboBox(corpo);
    Cbx_IndIeDest->setObjectName(QStringLiteral("Cbx_IndIeDest"));
    Cbx_IndIeDest->addItems({QStringLiteral("1=Contribuinte ICMS (informar IE)"), QStringLiteral("2=Contribuinte isento IE"),
                             QStringLiteral("9=Não Contribuinte, que pode ou não possuir inscrição")});
    Cbx_IndIeDest->setEnabled(false);
    g.campo(QStringLiteral("Indicador da IE"), Cbx_IndIeDest, 2);
    g.titulo(QStringLiteral("Informações Complementares"));
    Edt_Obs1 = EditCabVendas(corpo, "Edt_Obs1", 60);
    g.sozinho(Edt_Obs1, 2);
    Edt_Obs2 = EditCabVendas(corpo, "Edt_Obs2", 60);
    g.sozinho(Edt_Obs2, 2);
    Edt_Obs3 = EditCabVendas(corpo, "Edt_Obs3", 60);
    g.sozinho(Edt_Obs3, 2);
    Edt_Obs4 = EditCabVendas(corpo, "Edt_Obs4", 60);
    g.sozinho(Edt_Obs4, 2);
    BitBtn3 = CriaBotaoTela(corpo, "BitBtn3", QStringLiteral("Mensagens NF-e"));
    g.sozinho(BitBtn3);
    MemoFisco = new QPlainTextEdit(corpo);
    MemoFisco->setObjectName(QStringLiteral("MemoFisco"));
    MemoFisco->setMaximumHeight(44);
    g.campo(QStringLiteral("Informações Adic. Fisco"), MemoFisco, 3);
    g.fim();

    // ------------------------------------------------------------ the tab "Reservado"
    TGradeTela r(TabReservado, 3, 2, 60);
    Edt_Frete1 = MoedaCabVendas(TabReservado, "Edt_Frete1");
    r.campo(QStringLiteral("Frete R$"), Edt_Frete1);
    Edt_Consig = EditCabVendas(TabReservado, "Edt_Consig", 9);
    Btn_Consig = CriaBotaoTela(TabReservado, "Btn_Consig", QStringLiteral("..."));
    r.codigo(QStringLiteral("Devolução de consignação"), Edt_Consig, Btn_Consig, CriaRotuloTela(TabReservado, "LblConsig"));
    Edt_ChvNfe = EditCabVendas(TabReservado, "Edt_ChvNfe", 44);
    r.campo(QStringLiteral("Chave de acesso NF-e"), Edt_ChvNfe);
    RgInativaProduto = new TRadioGroup(QStringLiteral("Inativa produto na venda"),
                                       {QStringLiteral("Sim"), QStringLiteral("Não")}, TabReservado);
    RgInativaProduto->setObjectName(QStringLiteral("RgInativaProduto"));
    r.sozinho(RgInativaProduto);
    Edt_DescProd = MoedaCabVendas(TabReservado, "Edt_DescProd");
    r.campo(QStringLiteral("Desc. Produtos %"), Edt_DescProd);
    // A rate with its two decimals ("17,50"), as the client's and the stored sale's.
    Edt_Icms = EditCabVendas(TabReservado, "Edt_Icms", 6);
    AceitaSoNumeros(Edt_Icms, true);
    r.campo(QStringLiteral("ICMS %"), Edt_Icms);
    edt_cdloja3 = EditCabVendas(TabReservado, "edt_cdloja3", 3);
    lbllocal = CriaRotuloTela(TabReservado, "lbllocal");
    r.codigo(QStringLiteral("Gerar NF-e em"), edt_cdloja3, CriaBotaoTela(TabReservado, "BtnLocal", QStringLiteral("...")),
             lbllocal);
    Edt_PedTalao = EditCabVendas(TabReservado, "Edt_PedTalao", 7);
    r.campo(QStringLiteral("Nº do talão/Obs"), Edt_PedTalao);
    Edt_PercComis = MoedaCabVendas(TabReservado, "Edt_PercComis");
    r.campo(QStringLiteral("Comissão %"), Edt_PercComis);
    LblNotaFiscal = EditCabVendas(TabReservado, "LblNotaFiscal", 9);
    AceitaSoNumeros(LblNotaFiscal);
    r.campo(QStringLiteral("Nota fiscal"), LblNotaFiscal);
    Edt_CdFrn = EditCabVendas(TabReservado, "Edt_CdFrn", 9);
    BtnFornecedor = CriaBotaoTela(TabReservado, "BtnFornecedor", QStringLiteral("..."));
    LblFornecedor = CriaRotuloTela(TabReservado, "LblFornecedor");
    r.codigo(QStringLiteral("Fornecedor"), Edt_CdFrn, BtnFornecedor, LblFornecedor);
    RgFretePorConta1 = new TRadioGroup(QStringLiteral("Pagto Frete por Conta"),
                                       {QStringLiteral("Emitente"), QStringLiteral("Destinatário")}, TabReservado);
    r.sozinho(RgFretePorConta1);
    lbldescontocliente = CriaRotuloTela(TabReservado, "lbldescontocliente");
    r.sozinho(lbldescontocliente);
    lblobscli = CriaRotuloTela(TabReservado, "lblobscli");
    r.sozinho(lblobscli, 2);

    GroupBox6 = new QGroupBox(TabReservado);
    GroupBox6->setObjectName(QStringLiteral("GroupBox6"));
    TGradeTela g6(GroupBox6, 3, 2, 60);
    g6.titulo(QStringLiteral("Valores da duplicata"));
    for (int i = 0; i < 4; ++i) {
        Edt_Nf[i] = EditCabVendas(GroupBox6, QStringLiteral("Edt_Nf%1").arg(i + 1).toLatin1().constData(), 10);
        g6.campo(QStringLiteral("Nota fiscal %1").arg(i + 1), Edt_Nf[i]);
        Edt_Data[i] = CriaMascaraTela(GroupBox6, QStringLiteral("Edt_Data%1").arg(i + 1).toLatin1().constData(), "99/99/9999");
        g6.campo(QStringLiteral("Data"), Edt_Data[i]);
        // The objects are named "Edt_Valor1" to "Edt_Valor4" although the member is Edt_ValorDup,
        // and they are separate from Edt_Valor, which holds the products' total.
        Edt_ValorDup[i] = MoedaCabVendas(GroupBox6, QStringLiteral("Edt_Valor%1").arg(i + 1).toLatin1().constData(), 3);
        g6.campo(QStringLiteral("Valor"), Edt_ValorDup[i]);
    }
    Edt_CdInst = EditCabVendas(GroupBox6, "Edt_CdInst", 3);
    lblinstalador = CriaRotuloTela(GroupBox6, "lblinstalador");
    g6.codigo(QStringLiteral("Instalador"), Edt_CdInst, CriaBotaoTela(GroupBox6, "BtnInstalador", QStringLiteral("...")),
              lblinstalador);
    Edt_CdGer = EditCabVendas(GroupBox6, "Edt_CdGer", 3);
    lblgerente = CriaRotuloTela(GroupBox6, "lblgerente");
    g6.codigo(QStringLiteral("Gerente"), Edt_CdGer, CriaBotaoTela(GroupBox6, "BtnGerente", QStringLiteral("...")), lblgerente);
    LblAviso2 = new QLabel(QStringLiteral("O Total dos produtos está diferente do total dos vencimentos. "), GroupBox6);
    g6.sozinho(LblAviso2, 3);
    LblAviso = new QLabel(QStringLiteral("O botão salvar só será habilitado depois de acertar os vencimentos."), GroupBox6);
    g6.sozinho(LblAviso, 3);
    g6.fim();
    r.sozinho(GroupBox6, 3);
    r.fim();
    // Values the code sets and the save writes, never typed.
    for (QWidget* w : std::initializer_list<QWidget*>{Edt_CdFrn, BtnFornecedor, LblFornecedor, RgFretePorConta1, Edt_Consig,
                                                      Btn_Consig, Edt_ChvNfe, RgInativaProduto, Edt_DescProd, Edt_Icms,
                                                      edt_cdloja3, lbllocal, Edt_PedTalao, Edt_PercComis, LblNotaFiscal,
                                                      lbldescontocliente, lblobscli, GroupBox6})
        w->hide();
    // This label was created inside the call that placed it and has no member, so it can be
    // reached only by its object name.
    for (QWidget* w : TabReservado->findChildren<QWidget*>(QStringLiteral("LblConsig")))
        w->hide();
    for (const char* nome : {"BtnLocal"})
        if (auto* b = TabReservado->findChild<QPushButton*>(QLatin1String(nome)))
            b->hide();

    // ------------------------------------------------------------ the tab "Produtos"
    ClientDataSetProdutos = new MemTable(this);
    DefineTabelaProdutosVenda(*ClientDataSetProdutos);
    ClientDataSetParcelas = new MemTable(this);
    DefineTabelaParcelasVenda(*ClientDataSetParcelas, [this](const QString& meio) { return DescricaoDoMeio(meio); });
    Dbg_Grid = new QTableView(TabProdutos);
    Dbg_Grid->setObjectName(QStringLiteral("Dbg_Grid"));
    Dbg_Grid->setGeometry(4, 4, 978, 440);
    Dbg_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Dbg_Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Dbg_Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    ModeloProdutos = new DataSetModel(ClientDataSetProdutos, this);
    // The two lists run in parallel, fourteen fields and fourteen titles, and the nth title heads
    // the nth field. A column has to be added at the same position in both.
    ModeloProdutos->setColumns({QStringLiteral("Selecionado"), QStringLiteral("ITEM"), QStringLiteral("cdmrc"),
                                QStringLiteral("Cor"), QStringLiteral("DESCRMERC"), QStringLiteral("QUANTIDADE"),
                                QStringLiteral("Disponivel"), QStringLiteral("PRUNIT"), QStringLiteral("DESCONTO"),
                                QStringLiteral("Total"), QStringLiteral("CFOP"), QStringLiteral("NPEDIDO"),
                                QStringLiteral("UNIDADE"), QStringLiteral("ICMS")},
                               {QStringLiteral("X"), QStringLiteral("Item"), QStringLiteral("Referência"),
                                QStringLiteral("Embalagem"), QStringLiteral("Descrição"), QStringLiteral("Quantidade"),
                                QStringLiteral("Disponível"), QStringLiteral("Pr.Unit"), QStringLiteral("Desconto"),
                                QStringLiteral("Total"), QStringLiteral("CFOP"), QStringLiteral("Pedido"),
                                QStringLiteral("Unidade"), QStringLiteral("ICMS %")});
    // The text by the available stock: none red, less than asked black, enough blue.
    ModeloProdutos->setRoleRule([this](int linha, int papel) -> QVariant {
        // This rule decides the text colour alone; for the other roles it returns an empty
        // variant.
        if (papel != Qt::ForegroundRole)
            return {};
        // Values are read by row number and not through the table's cursor, since painting covers
        // rows other than the current one and must not move it.
        const MemTable& t = *ClientDataSetProdutos;
        const double disponivel = t.valueAt(linha, t.fieldByName(QStringLiteral("Disponivel")).index()).toDouble();
        const double quantidade = t.valueAt(linha, t.fieldByName(QStringLiteral("QUANTIDADE")).index()).toDouble();
        // With 0 available the row is red whatever the quantity. With 5 available, a request for 8
        // is black and a request for 5 is blue, because an equal quantity still counts as enough.
        if (disponivel <= 0)
            return QColor(Qt::red);
        return QColor(quantidade > disponivel ? Qt::black : Qt::blue);
    });
    ModeloProdutos->bindView(Dbg_Grid);
    auto botaoItem = [this](const char* nome, const QString& texto, int x, int largura) {
        QPushButton* b = CriaBotaoTela(TabProdutos, nome, texto);
        b->setGeometry(x, 450, largura, 25);
        return b;
    };
    BtnProdInc = botaoItem("BtnProdInc", QStringLiteral("&Incluir"), 4, 80);
    BtnProdInc->hide();
    BtnProdAlt = botaoItem("BtnProdAlt", QStringLiteral("&Alterar"), 88, 80);
    BtnProdExc = botaoItem("BtnProdExc", QStringLiteral("&Excluir"), 172, 80);
    BitBtn5 = botaoItem("BitBtn5", QStringLiteral("Marcar"), 256, 80);
    btn2 = botaoItem("btn2", QStringLiteral("Desmarcar"), 340, 90);
    btn3 = botaoItem("btn3", QStringLiteral("Seleciona"), 434, 90);
    BitBtn7 = botaoItem("BitBtn7", QStringLiteral("Marcar todos"), 528, 110);
    BitBtn8 = botaoItem("BitBtn8", QStringLiteral("Desmarcar todos"), 642, 120);
    RotuloCabVendas(TabProdutos, QStringLiteral("Total dos produtos:  R$"), 770, 454);
    LblTotProdutos = NegritoCabVendas(CriaRotuloTela(TabProdutos, "LblTotProdutos", 80));
    LblTotProdutos->setGeometry(900, 450, 80, 25);
    LblTotProdutos->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    RotuloCabVendas(TabProdutos, QStringLiteral("Legenda Estoque:"), 4, 484);
    const struct { const char* texto; QColor cor; int x; } legenda[] = {
        {"Disponível", Qt::blue, 110}, {"Não disponível", Qt::red, 200}, {"Disponível porém abaixo do solicitado", Qt::black, 310}};
    // The captions are plain char literals with accented letters, so they are converted as UTF-8;
    // a Latin-1 conversion would garble "Disponível".
    for (const auto& l : legenda) {
        QLabel* rotulo = RotuloCabVendas(TabProdutos, QString::fromUtf8(l.texto), l.x, 484);
        QPalette p = rotulo->palette();
        p.setColor(QPalette::WindowText, l.cor);
        rotulo->setPalette(p);
    }

    // ------------------------------------------------------------ the bottom bar
    auto* barra = new QFrame(this);
    barra->setObjectName(QStringLiteral("PnlBotoes"));
    barra->setGeometry(4, 588, 992, 60);
    PintaPainel(barra, clSilver);
    Mercadorias = BotaoDaBarra(barra, "Mercadorias", QStringLiteral("        Produtos"), 8, 140);
    Parcelas = BotaoDaBarra(barra, "Parcelas", QStringLiteral("        Vencimentos"), 156, 150);
    PnlObservacao = BotaoDaBarra(barra, "PnlObservacao", QStringLiteral("      Incluir produto"), 314, 160);
    BtnAcompanhamento = CriaBotaoTela(barra, "BtnAcompanhamento", QStringLiteral("Acompanhamento"));
    BtnAcompanhamento->setGeometry(482, 16, 130, 26);
    Salvar = BotaoDaBarra(barra, "Salvar", QStringLiteral("      Salvar"), 700, 130);
    Sair = BotaoDaBarra(barra, "Sair", QStringLiteral("      Sair"), 838, 130);
    new TDestaqueBotoes(barra, {Mercadorias, Parcelas, PnlObservacao, Salvar, Sair});
    connect(Mercadorias, &TBotaoPainel::clicked, this, [this] { MercadoriasClick(); });
    connect(Parcelas, &TBotaoPainel::clicked, this, [this] { ParcelasClick(); });
    connect(PnlObservacao, &TBotaoPainel::clicked, this, [this] { ImgObservacaoClick(); });
    connect(BtnAcompanhamento, &QPushButton::clicked, this, [this] { BtnAcompanhamentoClick(); });
    connect(Sair, &TBotaoPainel::clicked, this, [this] { SairClick(); });
    connect(BtnProdAlt, &QPushButton::clicked, this, [this] { protegido([this] { BtnProdAltClick(); }); });
    connect(Salvar, &TBotaoPainel::clicked, this, [this] { protegido([this] { SalvarClick(); }); });
    // Salvar starts hidden, and from then on the handlers switch it through MostraSalvar, so that
    // a sale whose instalments no longer match its values is not offered for saving.
    Salvar->hide();
    // The window that lists the instalments is called through this replaceable function, and
    // ParcelasClick tests it first, so it can be exchanged or emptied without touching the
    // handler.
    ListaParcelas = MostraParcelasDaVenda;
    DeclaraCamposCabecalho();

    // ------------------------------------------------------------ a new sale's values
    LblBoleto->setText(QStringLiteral("0"));
    Dtp_Venda->setDate(QDate::currentDate());
    Dt_Saida->setText(br::date(QDate::currentDate()));
    CbxFrete2->setCurrentIndex(1);
    CbFormadePagamento->setCurrentIndex(0);
    RgFretePorConta->setItemIndex(2);
    RgFretePorConta1->setItemIndex(1);
    rg1->setItemIndex(0);
    RgInativaProduto->setItemIndex(1);
    Edt_Icms->setText(QStringLiteral("0"));
    LblTotalNota->setText(QStringLiteral("0,00"));
    LblTotProdutos->setText(QStringLiteral("0,00"));
    // This date is the reference for Dtp_VendaExit: only a sale date different from it makes the
    // instalments due for rebuilding.
    DataBaseVencimentos = Dtp_Venda->date();

    // Colours on enter and exit, and the checks made on leaving a field.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->installEventFilter(this);
    // The date edit and the memo are not line edits, so the loop above does not install the filter
    // on them and they are added by hand.
    Dtp_Venda->installEventFilter(this);
    MemoFisco->installEventFilter(this);
    connect(Edt_PercDesconto, &TCurencyEdit::OnExit, this, [this] { Edt_PercDescontoExit(); });
    // The discount's exit may show a notice, which takes the focus and makes other fields run
    // their exits; SaidaDeCampo stops that chain. The neighbouring freight and percentage handlers
    // call no notice of their own.
    connect(Edt_Desconto, &TCurencyEdit::OnExit, this, [this] { SaidaDeCampo([&] { Edt_DescontoExit(); }); });
    connect(Edt_Frete, &TCurencyEdit::OnExit, this, [this] { Edt_FreteExit(); });
    connect(Edt_Frete1, &TCurencyEdit::OnExit, this, [this] { Edt_Frete1Exit(); });
    // The copy on the tab "Reservado" shows the freight however it came (typed, loaded, from the
    // order), so that leaving it never brings back another value.
    connect(Edt_Frete, &QLineEdit::textChanged, this, [this](const QString& t) {
        // Without this test the two freight edits would keep writing to each other. Typing "10" in
        // Edt_Frete1 writes Edt_Frete, whose textChanged comes back here, finds the same text and
        // stops.
        if (Edt_Frete1->text() != t)
            Edt_Frete1->setText(t);
    });
    // Connected to textEdited, which Qt emits for typing and not for setText, so the copy made by
    // the handler above does not come back through here.
    connect(Edt_Frete1, &QLineEdit::textEdited, this, [this](const QString& t) { Edt_Frete->setText(t); });
    // A typed substitution only refreshes the total. Calling CalculaSubstituicao here would
    // overwrite what the clerk has just typed, because that method writes this same edit.
    connect(Edt_Strib, &TCurencyEdit::OnExit, this, [this] { Totaliza(); });
    // Every key typed in the discount, freight and substitution edits shows the new total; the
    // header's figures are shared over the items, so a change of one computes the substitution again.
    connect(Edt_Strib, &QLineEdit::textEdited, this, [this] { Totaliza(); });
    for (TCurencyEdit* e : {Edt_Desconto, Edt_Frete, Edt_Frete1, Edt_PercDesconto})
        connect(e, &QLineEdit::textEdited, this, [this] {
            // The substitution is computed before the total, since the total adds it; in the other
            // order the label would show the note with the previous substitution.
            CalculaSubstituicao();
            Totaliza();
        });
    for (TCurencyEdit* e : {Edt_BaseIcms, Edt_ValIcms, Edt_baseIcmsSubst, Edt_ValSeguro, Edt_ValOutrasDesp, edt_ValIpi}) {
        // Digits, with the decimal comma: these are money values of two places.
        AceitaSoNumeros(e, true);
        connect(e, &TCurencyEdit::OnExit, this, [this, e] { FormataValorExit(e); });
    }
    // Only these three of the six edits above recompute at each key, as insurance, other expenses
    // and IPI enter the header's share. The ICMS base and value are results of
    // CalculaSubstituicao, so recomputing while they are typed would replace them.
    for (TCurencyEdit* e : {Edt_ValSeguro, Edt_ValOutrasDesp, edt_ValIpi})
        connect(e, &QLineEdit::textEdited, this, [this] {
            CalculaSubstituicao();
            Totaliza();
        });
    AceitaSoNumeros(Dt_Saida);
    // A changed form of payment, note number or duplicate number is saved as it is.
    connect(CbFormadePagamento, &QComboBox::activated, this, [this] { MostraSalvar(true); });
    // textEdited, like the combo's activated signal above, comes from the user's own action and
    // not from code, so loading a sale does not show the save button by these connections.
    connect(LblNotaFiscal, &QLineEdit::textEdited, this, [this] { MostraSalvar(true); });
    connect(Edt_Duplicata, &QLineEdit::textEdited, this, [this] { MostraSalvar(true); });

    // The item commands and the lookups.
    auto liga = [this](QPushButton* b, void (TFrm_DetalhesCabVendas::*acao)()) {
        // The member pointer is captured by value because the connection outlives this
        // constructor's locals. The inner lambda may capture by reference, as it is passed on
        // within the same call.
        connect(b, &QPushButton::clicked, this, [this, acao] { protegido([&] { (this->*acao)(); }); });
    };
    liga(BtnProdExc, &TFrm_DetalhesCabVendas::BtnProdExcClick);
    liga(BitBtn5, &TFrm_DetalhesCabVendas::BitBtn5Click);
    liga(btn2, &TFrm_DetalhesCabVendas::btn2Click);
    liga(btn3, &TFrm_DetalhesCabVendas::btn3Click);
    liga(BitBtn7, &TFrm_DetalhesCabVendas::BitBtn7Click);
    liga(BitBtn8, &TFrm_DetalhesCabVendas::BitBtn8Click);
    liga(BtnComis, &TFrm_DetalhesCabVendas::BtnComisClick);
    liga(BtnTransp, &TFrm_DetalhesCabVendas::BtnTranspClick);
    liga(BitBtn2, &TFrm_DetalhesCabVendas::BitBtn2Click);
    liga(BitBtn6, &TFrm_DetalhesCabVendas::BitBtn6Click);
    liga(BitBtn3, &TFrm_DetalhesCabVendas::BitBtn3Click);
    connect(ImgHistorico, &TImagem::clicked, this, [this] { protegido([&] { ImgHistoricoClick(); }); });

    setFixedSize(1000, 652);
}

TFrm_DetalhesCabVendas::~TFrm_DetalhesCabVendas()
{
    // The test keeps the pointer intact when it already names another instance of the window.
    if (Frm_DetalhesCabVendas == this)
        Frm_DetalhesCabVendas = nullptr;
}

// Records whether the instalments agree with the sale. A refusal also marks the values as changed,
// so the next ParcelasClick goes through its question and builds the instalments again instead of
// listing the rejected ones.
void TFrm_DetalhesCabVendas::ParcelasConferidas(bool conferem)
{
    VencimentosConferidos = conferem;
    if (!conferem)
        ValoresAlterados = true;
}

void TFrm_DetalhesCabVendas::Habilita(QWidget* controle, bool habilita)
{
    controle->setEnabled(habilita);
}

// Runs the check of a field being left, unless another check is already running or the window is
// closing. A notice or a setFocus inside the step moves the focus and would otherwise start the
// exit of the next field, piling one message on another.
void TFrm_DetalhesCabVendas::SaidaDeCampo(const std::function<void()>& passo)
{
    if (avisando_ || saindo_)
        return;
    // The rollback restores the flag on each way out of the method, an exception included; a flag
    // left set would silence the later field checks.
    const QScopedValueRollback<bool> saindoDoCampo(avisando_, true);
    protegido([&] { passo(); });
}

// Gives the twelve texts in box order with the empty ones in place, for ParcelasDaVenda to
// interpret.
QStringList TFrm_DetalhesCabVendas::Prazos() const
{
    QStringList p;
    for (QLineEdit* e : Edt_prazo)
        p << e->text();
    return p;
}

// Answers from a cache, because the calculated column asks again whenever the instalment rows are
// recalculated and each question would otherwise be a query. FormShow empties the cache, so a
// renamed means of payment is seen the next time the window opens.
QString TFrm_DetalhesCabVendas::DescricaoDoMeio(const QString& codigo)
{
    auto it = descricoesMeio_.constFind(codigo);
    if (it != descricoesMeio_.constEnd())
        return *it;
    const QString d = DmQuiroval ? BuscaCampo(QStringLiteral("DESCRMEIO"), QStringLiteral("CDMPG"),
                                              QStringLiteral("MEIOPGTO"), DmQuiroval->DbQuiroval, codigo)
                                 : QString();
    // An empty answer is stored too, so an unknown code is looked up once and not at each repaint.
    descricoesMeio_.insert(codigo, d);
    return d;
}

// ------------------------------------------------------------------ opening

void TFrm_DetalhesCabVendas::FormShow()
{
    // Brings the window into a known state each time it is shown: empty tables, cleared flags, and
    // then either the stored sale's rows or a new sale's blanks. The values remembered here are
    // the references that the exit checks and EditaProdutos compare with. The descriptions come
    // last, when the codes are already in their edits.
    PageControl1->setCurrentIndex(0);
    ClientDataSetProdutos->emptyTable();
    ClientDataSetParcelas->emptyTable();
    descricoesMeio_.clear();
    // Has to come before the new sale's branch below, which uses both note windows without testing
    // them for null.
    GaranteFichasVenda();
    if (Frm_principal)
        Frm_principal->CoresDoGrid(Dbg_Grid);

    // Asked once per opening and kept, since MercadoriasClick and ParcelasClick refuse to work on
    // a stored sale with a received instalment. For a new sale the query is skipped.
    TemParcelaQuitada = !Inclusao() && VerSeTemParcelaQuitada();
    if (Inclusao()) {
        Frm_fichaVnd1->DefineTexto(QString());
        Frm_fichaVenda->DefineTexto(QString());
    }

    Lblfinanceiro->setText(ParametrosDaLojaAtual().gerarFinanceiro == QLatin1String("V")
                               ? QStringLiteral("O financeiro está configurado para ser gerado ao gravar a venda.")
                               : QStringLiteral("O financeiro está configurado para ser gerado na tela de notas fiscais."));
    Lblfinanceiro->setAlignment(Qt::AlignCenter);

    LblStatus->hide();
    // These flags describe the work of one opening; left over from an earlier sale, they would ask
    // for new instalments or accept unconfirmed ones.
    ProdutosEditados = VencimentosConferidos = RefazerVencimentos = false;
    PrazosAlterados = ValoresAlterados = DataAlterada = false;

    if (!Inclusao()) {
        MostraSalvar(false);
        Edt_pedido2->setEnabled(false);
        Totaliza();
        // Both lists receive the stored terms, so that Edt_PrazoExit sees no change until a box
        // differs from what was loaded.
        for (int i = 0; i < 12; ++i)
            PrazosDigitados[i] = PrazosOriginais[i] = Edt_prazo[i]->text();
        // ValorOriginal stays as the reference for EditaProdutos, while ValorVencimentos moves on
        // with the value the instalments are based on. Both start from the products' total and not
        // from the note's total.
        ValorVencimentos = ValorOriginal = ValorDoCampoVenda(Edt_Valor->ValorExato(2));
        DescontoVencimentos = ValorDoCampoVenda(Edt_Desconto->ValorExato(2));
        // The stored items and instalments; the next item takes the number after them.
        CarregaTemporarios();
        ProximoItem = ClientDataSetProdutos->recordCount() + 1;
        // Only the header and the instalments of a stored sale are saved: its items stay as
        // posted, so they are not changed here.
        for (QWidget* w : std::initializer_list<QWidget*>{BtnProdInc, BtnProdAlt, BtnProdExc, BitBtn5, btn2, btn3,
                                                          BitBtn7, BitBtn8})
            w->setEnabled(false);
        Dtp_Venda->setFocus();
    } else {
        ProximoItem = 1;
        LblTotalNota->setText(QStringLiteral("0,00"));
        LblNotaFiscal->setEnabled(true);
        MostraSalvar(false);
        ValorVencimentos = ValorOriginal = DescontoVencimentos = CentavosVenda(0);
        // AoAbrir disables the client's edit and button for a stored sale, so a new sale shown in
        // the same window has to enable them again.
        for (QWidget* w : std::initializer_list<QWidget*>{Edt_CdCom, BtnComis, Edt_cliente, BtnCliente})
            Habilita(w, true);
        LblPedidos->clear();
        Edt_CdFrn->clear();
        const ParametrosLoja parametros = ParametrosDaLojaAtual();
        const QString diversos = TextoDoParametro(parametros.clientesDiversos);
        // Two layouts share the same controls. Here the order number is typed, so the positions
        // given in the constructor are set again, in case an earlier opening used the other
        // layout.
        if (!parametros.mostraPedidos) {
            Edt_pedido2->show();
            BtnPedido->show();
            rotuloPedido_->show();
            rotuloCliente_->move(112, rotuloCliente_->y());
            Edt_cliente->move(112, Edt_cliente->y());
            BtnCliente->move(184, BtnCliente->y());
            LblCliente->setGeometry(212, LblCliente->y(), 186, LblCliente->height());
            Edt_cliente->setText(diversos);
            Edt_pedido2->setFocus();
        } else {
            // The orders are chosen after the client, in the order chooser.
            Edt_pedido2->hide();
            BtnPedido->hide();
            rotuloPedido_->hide();
            rotuloCliente_->move(Edt_pedido2->x(), rotuloCliente_->y());
            Edt_cliente->move(Edt_pedido2->x(), Edt_cliente->y());
            BtnCliente->move(84, BtnCliente->y());
            // With the order edit hidden, the client's fields start at its left edge and the name
            // gets the freed width. The label runs from 112 for 286 pixels and ends at 398, the
            // same place as in the other layout (212 plus 186).
            LblCliente->setGeometry(112, LblCliente->y(), 286, LblCliente->height());
            Edt_cliente->setText(diversos);
            Edt_cliente->setFocus();
        }
    }
    Descricoesf2();
}

// Fills in the identification of a stored sale and locks its client. A column that is absent or
// null in the row becomes empty text instead of an error.
void TFrm_DetalhesCabVendas::AoAbrir(const DataSet& linha)
{
    // The key and what the change never writes; every column the save writes comes from the
    // header's table of fields.
    auto texto = [&linha](const char* coluna) {
        const Field* f = linha.findField(QLatin1String(coluna));
        return f && !f->isNull() ? f->asString() : QString();
    };
    LblBoleto->setText(texto("NBOLETO"));
    lblnfe->setText(texto("NFE"));
    Edt_cliente->setText(texto("CDCLIE"));
    LblNotaFiscal->setEnabled(true);
    Edt_cliente->setEnabled(false);
    BtnCliente->setEnabled(false);
    // Takes the date from the edit and not from the row, so the stored date has to be in the edit
    // before this method runs; otherwise leaving the date would look like a change.
    DataBaseVencimentos = Dtp_Venda->date();
}

// Clears what a previous sale may have left in the edits and repeats the main defaults of the
// constructor, since the same window can serve more than one document. The reference date is taken
// after the sale date is set to today.
void TFrm_DetalhesCabVendas::PreparaInclusao(Query* lista)
{
    IncluiDocumento(lista);
    // Tested for null because, unlike in FormShow, nothing here has ensured that the note windows
    // exist.
    if (Frm_fichaVnd1)
        Frm_fichaVnd1->DefineTexto(QString());
    if (Frm_fichaVenda)
        Frm_fichaVenda->DefineTexto(QString());
    LblBoleto->setText(QStringLiteral("0"));
    for (QLineEdit* e : {LblNotaFiscal, Edt_cliente, Edt_Horasaida, Edt_Duplicata, Edt_CdCom, Edt_CdGer, Edt_CdInst, Edt_PedTalao})
        e->clear();
    for (QLineEdit* e : Edt_prazo)
        e->clear();
    Dtp_Venda->setDate(QDate::currentDate());
    Dt_Saida->setText(br::date(QDate::currentDate()));
    DataBaseVencimentos = Dtp_Venda->date();
    CbxFrete2->setCurrentIndex(1);
    CbFormadePagamento->setCurrentIndex(0);
    Edt_Icms->setText(QStringLiteral("0"));
    for (TCurencyEdit* e : {Edt_Valor, Edt_PercDesconto, Edt_Desconto, Edt_Frete, Edt_PercComis})
        e->setValue(0);
}

// Tells whether the sale at the current row of the list has a received receivable, that is, one
// with status 'R'. Without an open query or a current row the answer is false, so the row has to
// be positioned before the call.
bool TFrm_DetalhesCabVendas::VerSeTemParcelaQuitada()
{
    Query* venda = DmQuiroval ? DmQuiroval->Qr_CabVendas : nullptr;
    if (!venda || !venda->active() || venda->eof())
        return false;
    const Field* nf = venda->findField(QStringLiteral("NF"));
    // A sale without a paper note has no NF, and its receivables no note number: empty and null
    // are the same note, so that their received instalment is found too.
    const QString nota = nf && !nf->isNull() ? nf->asString().trimmed() : QString();
    // The sale's own receivables only: an agency sale of the same number writes into the same columns.
    const QVariantMap r = LinhaCabVendas(
        QStringLiteral("select first 1 r.SEQUENCIA from CONTASARECEBER r where ") + CondicaoTitulosDaVenda(TituloSemMarcaVenda())
            + QStringLiteral(" and coalesce(trim(r.NTITULO), '') = :NTITULO and r.SITUACAO = 'R'"),
        {{QStringLiteral("CDLOJA"), venda->fieldByName(QStringLiteral("CDLOJA")).asString()},
         {QStringLiteral("NBOLETO"), venda->fieldByName(QStringLiteral("NBOLETO")).value()},
         {QStringLiteral("ORIGEM"), OrigemFinanceira::Venda},
         {QStringLiteral("NTITULO"), nota}});
    // One row is enough, which is why the query stops at the first: the answer is whether any
    // exists, not how many.
    return !r.isEmpty();
}

// ------------------------------------------------------------------ the codes

bool TFrm_DetalhesCabVendas::Descricoesf2()
{
    // Reads the description of each typed code again, and clears the label of an empty one. The
    // result is false when the store, CFOP, carrier or means of payment is not found; the client,
    // installer and supplier give a notice and leave the result as it is. Edt_CfOp1Exit relies on
    // this result before it touches the items.
    if (!DmQuiroval)
        return true;
    Database& db = DmQuiroval->DbQuiroval;
    bool resultado = true;
    // The focus each message moves runs no other field's exit.
    const QScopedValueRollback<bool> avisando(avisando_, true);
    auto aviso = [](const QString& texto) { AvisoUsuario(texto, kOkCabVendas, kInformaCabVendas); };

    // The client, under the user's client condition: a client the user may not see is none.
    const QVariant cliente = CodigoNumericoCabVendas(Edt_cliente->text());
    QVariantMap c;
    if (cliente.isValid()) {
        // The restriction works in two halves that belong together: Junta puts its condition into
        // the SQL text and Vincula binds that condition's parameters on the same query before it
        // opens.
        const RestricaoClientes restricao = RestricaoClientes::DoUsuario();
        Query q(db, DmQuiroval->IBTransactionQuiroval);
        q.setSql(QStringLiteral("select INDIEDEST, ESTRES, FANTASIA, NOME, STATUS, OBSCLI, ICMS, CDCOM from CLIENTES where ")
                 + restricao.Junta(QStringLiteral("Clientes.CdClie=:cdclie")));
        q.setParam(QStringLiteral("cdclie"), cliente);
        restricao.Vincula(q);
        q.open();
        // The row is copied under upper-case names so that TextoCabVendas can read it like a row
        // from LinhaCabVendas. With no row the map stays empty and the texts below come out blank.
        if (!q.eof())
            for (int i = 0; i < q.fieldCount(); ++i)
                c.insert(q.field(i).name().toUpper(), q.field(i).value());
    }
    // The client's indicator by its code ("1", "2", "9"; any other shown as "9").
    if (!c.isEmpty())
        MostraCampoTela(CampoEscolhaTela(Cbx_IndIeDest, "INDIEDEST", CodigosDaLista(Cbx_IndIeDest), 2),
                        c.value(QStringLiteral("INDIEDEST")));
    if (!Edt_cliente->text().trimmed().isEmpty()) {
        lblest->setText(QStringLiteral(" UF: ") + TextoCabVendas(c, "ESTRES"));
        // A client registered without a trade name is shown by its name, not told as missing.
        const QString nome = TextoCabVendas(c, "FANTASIA").trimmed().isEmpty() ? TextoCabVendas(c, "NOME") : TextoCabVendas(c, "FANTASIA");
        // The name is shown only for status "A". An inactive client therefore looks like a missing
        // one, and on a new sale the blank label is what triggers the notice further down.
        LblCliente->setText(TextoCabVendas(c, "STATUS") == QLatin1String("A") ? nome : QString());
        if (Inclusao()) {
            lblobscli->setText(TextoCabVendas(c, "OBSCLI"));
            // The comparison is between texts: an empty edit or the initial "0" sorts before "1"
            // and takes the client's rate, while "17,50" does not and is kept.
            if (Edt_Icms->text() < QLatin1String("1"))
                Edt_Icms->setText(c.value(QStringLiteral("ICMS")).isNull() ? QString()
                                                                         : br::taxa(dbvalue::toDouble(c.value(QStringLiteral("ICMS")))));
            // A client without a rate leaves the edit empty in the step above, and this turns it
            // back into an explicit zero.
            if (Edt_Icms->text().isEmpty())
                Edt_Icms->setText(QStringLiteral("0"));
            // The client's representative is only a proposal: a code already typed stays, and so
            // does its manager. When it is taken over, the manager follows from the
            // representative's own record.
            if (Edt_CdCom->text().trimmed().isEmpty()) {
                Edt_CdCom->setText(TextoCabVendas(c, "CDCOM"));
                Edt_CdGer->setText(BuscaCampo(QStringLiteral("CDGER"), QStringLiteral("CDCOM"), QStringLiteral("COMIS"), db,
                                              Edt_CdCom->text()));
            }
            if (Edt_PercDesconto->Value() < 1) {
                lbldescontocliente->setText(QStringLiteral("Desconto percentual do cliente 0 %"));
                Edt_PercDesconto->setValue(0);
            } else {
                lbldescontocliente->clear();
            }
            if (LblCliente->text().isEmpty()) {
                aviso(QStringLiteral("O código do cliente não foi encontrado."));
                Edt_cliente->setFocus();
            }
        }
    } else {
        LblCliente->clear();
        lblest->clear();
    }

    if (!edt_cdloja3->text().trimmed().isEmpty()) {
        lbllocal->setText(BuscaCampo(QStringLiteral("FANTASIA"), QStringLiteral("CDLOJA"), QStringLiteral("LOJA"), db,
                                     edt_cdloja3->text()));
        if (lbllocal->text().isEmpty()) {
            QApplication::beep();
            ui::message(QCoreApplication::applicationName(), QStringLiteral("A empresa não foi cadastrada."),
                        ui::Icon::Information);
            edt_cdloja3->setFocus();
            resultado = false;
        }
    } else {
        lbllocal->clear();
    }

    if (!Edt_CfOp1->text().trimmed().isEmpty()) {
        LblOperacao1->setText(BuscaCampo(QStringLiteral("DESCROP"), QStringLiteral("CFOP"), QStringLiteral("OPFISCAL"), db,
                                         Edt_CfOp1->text()));
        if (LblOperacao1->text().isEmpty()) {
            QApplication::beep();
            aviso(QStringLiteral("Operação não cadastrada."));
            // The unknown code is removed, so the next pass through this method finds an empty
            // edit and does not repeat the notice.
            Edt_CfOp1->clear();
            Edt_CfOp1->setFocus();
            resultado = false;
        }
    } else {
        LblOperacao1->clear();
    }

    if (!Edt_Transportador->text().trimmed().isEmpty()) {
        // Text that is not a number skips the query and ends in the same "not found" branch as an
        // unknown code. The query also asks for TIPO 'T', so a supplier that is not a carrier is
        // refused as well.
        const QVariant codigo = CodigoNumericoCabVendas(Edt_Transportador->text());
        const QVariantMap t =
            codigo.isValid() ? LinhaCabVendas(QStringLiteral("select RAZAO, TELEFONE, CELULAR from FORNEC "
                                                             "where CDFRN = :CDFRN and TIPO = 'T'"),
                                              {{QStringLiteral("CDFRN"), codigo}})
                             : QVariantMap();
        if (t.isEmpty()) {
            LblNome->clear();
            aviso(QStringLiteral("O código do transportador não foi encontrado."));
            lblTelTransp->clear();
            Edt_Transportador->setFocus();
            resultado = false;
        } else {
            LblNome->setText(TextoCabVendas(t, "RAZAO"));
            const QString celular = TextoCabVendas(t, "CELULAR");
            lblTelTransp->setText(QStringLiteral("Tel.:") + TextoCabVendas(t, "TELEFONE")
                                  + (celular.isEmpty() ? QString() : QStringLiteral(" - ") + celular));
        }
    } else {
        LblNome->clear();
        lblTelTransp->clear();
    }

    // Representative and manager: a new sale takes only active ones.
    const QString soAtivos = Inclusao() ? QStringLiteral(" and STATUS = 'A'") : QString();
    // An unknown manager, or an inactive one on a new sale, only leaves the label blank; no notice
    // is shown for it. A stored sale still shows a manager who has since become inactive.
    if (!Edt_CdGer->text().trimmed().isEmpty())
        lblgerente->setText(TextoCabVendas(
            LinhaCabVendas(QStringLiteral("select NOMECOMIS from COMIS where CDCOM = :CDCOM") + soAtivos,
                           {{QStringLiteral("CDCOM"), Edt_CdGer->text().trimmed()}}),
            "NOMECOMIS"));
    else
        lblgerente->clear();
    DescreveRepresentante();

    if (!Edt_CdInst->text().trimmed().isEmpty()) {
        lblinstalador->setText(TextoCabVendas(
            LinhaCabVendas(QStringLiteral("select NOMEINST from INSTALADOR where CDINST = :CDINST") + soAtivos,
                           {{QStringLiteral("CDINST"), Edt_CdInst->text().trimmed()}}),
            "NOMEINST"));
        // The focus is moved only if the edit can take it, while the notice is given in either
        // case.
        if (lblinstalador->text().isEmpty()) {
            aviso(QStringLiteral("O código do instalador não foi encontrado ou então pode estar como inativo."));
            if (Edt_CdInst->isEnabled())
                Edt_CdInst->setFocus();
        }
    } else {
        lblinstalador->clear();
    }

    if (!Edt_CdFrn->text().trimmed().isEmpty()) {
        LblFornecedor->setText(BuscaCampoNumerico(QStringLiteral("FANTASIAFORNEC"), QStringLiteral("CDFRN"),
                                                  QStringLiteral("FORNEC"), db, Edt_CdFrn->text()));
        if (LblFornecedor->text().isEmpty()) {
            aviso(QStringLiteral("O código do fornecedor não foi encontrado."));
            Edt_CdFrn->setFocus();
        }
    } else {
        LblFornecedor->clear();
    }

    if (!Edt_CdMpg->text().trimmed().isEmpty()) {
        LblMpg->setText(BuscaCampo(QStringLiteral("DESCRMEIO"), QStringLiteral("CDMPG"), QStringLiteral("MEIOPGTO"), db,
                                   Edt_CdMpg->text()));
        if (LblMpg->text().isEmpty()) {
            aviso(QStringLiteral("O código do meio de pagamento não foi encontrado.\r") +
                  OndeCadastrar(QStringLiteral("MeiosPagamento")));
            Edt_CdMpg->setFocus();
            resultado = false;
        }
    } else {
        LblMpg->clear();
    }
    return resultado;
}

// ------------------------------------------------------------------ terms, date, discount

void TFrm_DetalhesCabVendas::Edt_PrazoExit(int indice)
{
    // Compares texts and not numbers, so "030" against a stored "30" counts as a change. A change
    // withdraws the save button and the confirmation until the instalments are made again; the
    // index has to be 0 to 11, the position of the box.
    PrazosDigitados[indice] = Edt_prazo[indice]->text();
    if (PrazosDigitados[indice] != PrazosOriginais[indice]) {
        PrazosAlterados = true;
        MostraSalvar(false);
        VencimentosConferidos = false;
    }
}

// A future date is refused and the focus returns to the edit, without marking anything as changed.
// Another date than the reference invalidates the instalments, because their due dates are counted
// from the sale date.
void TFrm_DetalhesCabVendas::Dtp_VendaExit()
{
    if (Dtp_Venda->date() > QDate::currentDate()) {
        AvisoUsuario(QStringLiteral("A data da venda não pode ser maior do que a data do sistema."), kOkCabVendas, kInformaCabVendas);
        Dtp_Venda->setFocus();
        return;
    }
    if (Dtp_Venda->date() != DataBaseVencimentos) {
        DataAlterada = true;
        MostraSalvar(false);
        VencimentosConferidos = false;
    }
}

// Percentage and amount exclude each other: a positive percentage empties and locks the amount,
// and a zero percentage unlocks it. EditaProdutos later turns the percentage into an amount.
void TFrm_DetalhesCabVendas::Edt_PercDescontoExit()
{
    if (Edt_PercDesconto->Value() > 0) {
        Edt_Desconto->setValue(0);
        Edt_Desconto->setEnabled(false);
    } else {
        Edt_Desconto->setEnabled(true);
    }
    Totaliza();
}

// ------------------------------------------------------------------ totals

void TFrm_DetalhesCabVendas::TotalizaProdutos()
{
    // Sums the items into the label and into Edt_Valor, then refreshes the note's total, which
    // reads Edt_Valor and therefore has to come last. Prices and discounts are taken as two-place
    // decimals, so that the sum is not affected by binary fractions.
    QList<LinhaTotalVenda> linhas;
    MemTable& t = *ClientDataSetProdutos;
    const int atual = t.recNo();
    {
        const DataSet::ControlsDisabled percurso(t);   // the grid catches up once
        for (t.first(); !t.eof(); t.next())
            linhas.append({t.fieldByName(QStringLiteral("QUANTIDADE")).asFloat(),
                           dbvalue::toDecimal(t.fieldByName(QStringLiteral("PRUNIT")).value(), 2),
                           dbvalue::toDecimal(t.fieldByName(QStringLiteral("DESCONTO")).value(), 2)});
        // Puts the clerk back on the row that was current before the sum; a negative number means
        // there was no such row, as with an empty table.
        if (atual >= 0)
            t.moveTo(atual);
    }
    const Decimal total = TotalDosProdutosVenda(linhas);
    LblTotProdutos->setText(FormataValorVenda(total));
    Edt_Valor->setValue(total.toDouble());
    Totaliza();
}

// Collects the header's figures in one place, so that Totaliza and CalculaSubstituicao work from
// the same values. The percentage is not among them: it counts only once it has become an amount
// in Edt_Desconto.
ValoresDaNota TFrm_DetalhesCabVendas::ValoresDigitados() const
{
    ValoresDaNota v;
    v.produtos = ValorDoCampoVenda(Edt_Valor->ValorExato(2));
    v.desconto = ValorDoCampoVenda(Edt_Desconto->ValorExato(2));
    v.frete = ValorDoCampoVenda(Edt_Frete->ValorExato(2));
    v.seguro = ValorDoCampoVenda(Edt_ValSeguro->ValorExato(2));
    v.substituicao = ValorDoCampoVenda(Edt_Strib->ValorExato(2));
    v.outrasDespesas = ValorDoCampoVenda(Edt_ValOutrasDesp->ValorExato(2));
    v.ipi = ValorDoCampoVenda(edt_ValIpi->ValorExato(2));
    return v;
}

// Writes only the label, but that label is also input: CarregaParcelas reads the amount to divide
// from its text. A value changed without this call would leave the instalments on the old total.
void TFrm_DetalhesCabVendas::Totaliza()
{
    LblTotalNota->setText(FormataValorVenda(TotalDaNotaVenda(ValoresDigitados())));
}

// ------------------------------------------------------------------ the item tab and the instalments

void TFrm_DetalhesCabVendas::MercadoriasClick()
{
    // Opens the item tab after checking the client and, for a stored sale, that no instalment has
    // been received. It also remembers the values in force before the first item change, for the
    // later comparison with the instalments.
    if (Edt_cliente->text().trimmed().isEmpty()) {
        AvisoUsuario(QStringLiteral("Informe o cliente."), kOkCabVendas, kInformaCabVendas);
        Edt_cliente->setFocus();
        return;
    }
    if (!Inclusao() && TemParcelaQuitada) {
        AvisoUsuario(QStringLiteral("Esta venda já tem nota fiscal ou parcela quitada."), kOkCabVendas, kInformaCabVendas);
        return;
    }
    // The intake of orders ends once the items are looked at.
    DesabilitaBotoes();
    bool gravada = false;
    protegido([&] {
        gravada = !LinhaCabVendas(QStringLiteral("select NBOLETO from CABVENDAS where NBOLETO = :NBOLETO and CDLOJA = :CDLOJA"),
                                  {{QStringLiteral("NBOLETO"), NumeroBoleto()}, {QStringLiteral("CDLOJA"), LojaCabVendas()}})
                       .isEmpty();
    });
    // Taken only while no item has been edited; once EditaProdutos has run, that method keeps
    // ValorVencimentos itself.
    if (!ProdutosEditados) {
        ValorVencimentos = ValorDoCampoVenda(Edt_Valor->ValorExato(2));
        DescontoVencimentos = ValorDoCampoVenda(Edt_Desconto->ValorExato(2));
    }
    // A sale not yet in the database that names orders but has no items yet will get its values
    // from those items, so its instalments are marked for rebuilding.
    if (!gravada && !ProdutosEditados && !LblPedidos->text().trimmed().isEmpty() && ClientDataSetProdutos->isEmpty())
        RefazerVencimentos = true;
    PageControl1->setCurrentWidget(TabProdutos);
}

void TFrm_DetalhesCabVendas::ParcelasClick()
{
    // Decides whether the instalments have to be made again, makes them if so, and then lists
    // them. The save button shown at the end follows VencimentosConferidos, read after the list
    // returns.
    if (!Inclusao() && TemParcelaQuitada) {
        AvisoUsuario(QStringLiteral("Esta venda já tem nota fiscal ou parcela quitada."), kOkCabVendas, kInformaCabVendas);
        return;
    }
    if (Inclusao() && ClientDataSetProdutos->isEmpty()) {
        AvisoUsuario(QStringLiteral("Antes de inserir os vencimentos, insira os produtos."), kOkCabVendas, kInformaCabVendas);
        return;
    }
    // Leaving the discount runs its exit check, which may set ValoresAlterados. Moving the focus
    // here makes that happen before the flags are tested below.
    if (Edt_Desconto->hasFocus())
        Edt_prazo[0]->setFocus();
    if (DataAlterada || PrazosAlterados || ValoresAlterados) {
        // Values changed before any instalment was made change no instalment: a new sale's items
        // (its values "changed" from nothing) are not asked about.
        const bool soValoresSemParcelas = !DataAlterada && !PrazosAlterados && ClientDataSetParcelas->isEmpty();
        if (!soValoresSemParcelas
            && !ConfirmaNovosVencimentos(
                DataAlterada, PrazosAlterados,
                QStringLiteral("Você mudou os prazos de pagamento, o sistema vai incluir novos vencimentos. Deseja continuar ?")))
            return;
        // Emptying the table is what leads to the rebuilding: further down an empty table sets
        // RefazerVencimentos and clears the confirmation, and the two together call
        // CarregaParcelas. The flags are lowered because the new instalments will already include
        // the changes.
        ClientDataSetParcelas->emptyTable();
        VencimentosConferidos = false;
        DataAlterada = PrazosAlterados = ValoresAlterados = false;
        ValorVencimentos = ValorDoCampoVenda(Edt_Valor->ValorExato(2));
        DescontoVencimentos = ValorDoCampoVenda(Edt_Desconto->ValorExato(2));
    }
    DataBaseVencimentos = Dtp_Venda->date();
    bool gravada = false;
    bool feitas = true;
    protegido([&] {
        gravada = !LinhaCabVendas(QStringLiteral("select NBOLETO from CABVENDAS where NBOLETO = :NBOLETO and CDLOJA = :CDLOJA"),
                                  {{QStringLiteral("NBOLETO"), NumeroBoleto()}, {QStringLiteral("CDLOJA"), LojaCabVendas()}})
                       .isEmpty();
        if (ClientDataSetParcelas->isEmpty()) {
            RefazerVencimentos = true;
            VencimentosConferidos = false;
        }
        // Stored instalments with nothing changed are listed as they are. New ones are made for a
        // sale not yet saved or marked for rebuilding, unless they were already confirmed, so a
        // second visit does not discard what the clerk has accepted.
        if ((!gravada || RefazerVencimentos) && !VencimentosConferidos)
            feitas = CarregaParcelas();
    });
    // CarregaParcelas has already told the reason, so the list is not opened and the save button
    // stays as it was.
    if (!feitas)
        return;
    if (ListaParcelas)
        ListaParcelas(*this, QStringLiteral("Parcelas da venda nº ") + LblBoleto->text().trimmed());
    MostraSalvar(VencimentosConferidos);
    LblNotaFiscal->setEnabled(true);
}

// Appends one instalment to the memory table; nothing reaches the database here. The caller gives
// the number and has to keep it unique, since the rows are ordered by it.
void TFrm_DetalhesCabVendas::IncluiParcela(const QString& loja, int boleto, int parcela, const QVariant& conta, double valor,
                                           const QDate& vencimento)
{
    // The means typed in the header has priority, and the store's parameter serves when that edit
    // is empty. The code is stored in the row, so a later change in the header does not alter
    // instalments already made.
    QString meio = Edt_CdMpg->text().trimmed();
    if (meio.isEmpty())
        meio = ParametrosDaLojaAtual().cdMpgVenda.trimmed();
    // The value is brought to three decimal places; when the conversion gives no decimal, the
    // number is stored as it came.
    const std::optional<Decimal> milesimos = Decimal::fromDouble(valor, 3);
    MemTable& t = *ClientDataSetParcelas;
    t.append();
    t.fieldByName(QStringLiteral("DTITULO")) = Dtp_Venda->date();
    t.fieldByName(QStringLiteral("CDLOJA")) = loja;
    t.fieldByName(QStringLiteral("NBOLETO")) = boleto;
    t.fieldByName(QStringLiteral("NPARCELA")) = parcela;
    t.fieldByName(QStringLiteral("DTVENC")) = vencimento;
    t.fieldByName(QStringLiteral("VALOR")) = milesimos ? milesimos->toDouble() : valor;
    t.fieldByName(QStringLiteral("CODCONTA")) = conta;
    t.fieldByName(QStringLiteral("HISTORICO")) = QStringLiteral("VENDA DE PRODUTOS");
    t.fieldByName(QStringLiteral("NDOCUM")) = QString();
    t.fieldByName(QStringLiteral("CDMPG")) = meio;
    t.post();
}

// Divides the total shown in the label by the typed terms and fills the table. It returns false,
// after a notice, when the terms give a message; that test comes before the table is emptied, so
// the existing instalments survive a typing mistake.
bool TFrm_DetalhesCabVendas::CarregaParcelas()
{
    const ParcelasDosPrazos p =
        ParcelasDaVenda(Prazos(), ValorDoTextoVenda(LblTotalNota->text()).value_or(CentavosVenda(0)));
    if (!p.mensagem.isEmpty()) {
        AvisoUsuario(p.mensagem, kOkCabVendas, kInformaCabVendas);
        return false;
    }
    // With no term typed, the first box receives "0", so the screen shows the term that the
    // instalments were made with.
    if (p.semPrazo)
        Edt_prazo[0]->setText(QStringLiteral("0"));
    // Made again, the instalments replace the unconfirmed ones: appended, their numbers would
    // repeat and clash at the save.
    ClientDataSetParcelas->emptyTable();
    const QVariant conta = CodigoNumericoCabVendas(TextoDoParametro(ParametrosDaLojaAtual().codContaVenda));
    for (const ParcelaDoPrazo& parcela : p.parcelas)
        IncluiParcela(LojaCabVendas(), NumeroBoleto(), parcela.numero, conta, parcela.valor.toDouble(),
                      SomaDias(parcela.dias, Dtp_Venda->date()));
    ClientDataSetParcelas->first();
    return true;
}

// ------------------------------------------------------------------ after an item change

void TFrm_DetalhesCabVendas::CalculaSubstituicao()
{
    // Computes the substitution and the sale's own ICMS from the items and their share of the
    // header, then writes three edits. It does not refresh the note's total, so callers run
    // Totaliza afterwards.
    MemTable& t = *ClientDataSetProdutos;
    QList<LinhaSubstituicaoVenda> linhas;
    // Only a sale of orders keeps its items' own freight (as the posting writes them).
    const bool dePedidos = !LblPedidos->text().trimmed().isEmpty();
    // Per product: whether its code retains the substitution in the store's regime (CST 10, CSOSN 201
    // to 203), as the note declares it in its total, and its substitution rate.
    const RegimeIcms regime = RegimeDoTp1(TextoCabVendas(
        LinhaCabVendas(QStringLiteral("select TP1 from LOJA where CDLOJA = :CDLOJA"), {{QStringLiteral("CDLOJA"), LojaCabVendas()}}),
        "TP1"));
    const QVariantMap cliente =
        LinhaCabVendas(QStringLiteral("select INDIEDEST, TIPO, INSCEST, CONSUMIDOR from CLIENTES where CDCLIE = :CDCLIE"),
                       {{QStringLiteral("CDCLIE"), CodigoNumericoCabVendas(Edt_cliente->text())}});
    const bool contribuinte = ContribuinteDaVenda(cliente);
    // By the code each item is declared under, the one rule of the note (the credit aside, the
    // product's code decides whether it retains and whether it declares its own ICMS), per product and CFOP.
    struct IcmsDoProduto {
        // An absent value means the item does not retain substitution, which differs from a rate
        // of zero. The line built below therefore receives both the rate, with zero as a filler,
        // and whether there was one.
        std::optional<double> substituicao;
        bool proprio = false;
    };
    // The key joins product and CFOP, as the same product under two CFOPs may be declared
    // differently. Ten rows of one product with the same CFOP cost a single query instead of ten.
    QHash<QString, IcmsDoProduto> porProduto;
    const int atual = t.recNo();
    for (t.first(); !t.eof(); t.next()) {
        const QString produto = t.fieldByName(QStringLiteral("cdmrc")).asString().trimmed();
        const QString cfop = t.fieldByName(QStringLiteral("CFOP")).asString();
        auto it = porProduto.constFind(produto + QLatin1Char('|') + cfop);
        if (it == porProduto.constEnd()) {
            const QVariantMap imposto =
                LinhaCabVendas(QStringLiteral("select ESPECIETRIB, CST, ICMSSUBSTITUICAO from IMPOSTOMERC where CDMRC = :CDMRC"),
                               {{QStringLiteral("CDMRC"), produto}});
            it = porProduto.insert(produto + QLatin1Char('|') + cfop,
                                   {TaxaSubstituicaoDoItemVenda(regime, imposto, contribuinte, cfop),
                                    DeclaraIcmsProprio(RegistroIcmsDoItemVenda(regime, imposto, contribuinte, cfop))});
        }
        // Every row takes its share of the header; only those under substitution retain it.
        linhas.append({{t.fieldByName(QStringLiteral("QUANTIDADE")).asFloat(),
                        dbvalue::toDecimal(t.fieldByName(QStringLiteral("PRUNIT")).value(), 2),
                        dbvalue::toDecimal(t.fieldByName(QStringLiteral("DESCONTO")).value(), 2)},
                       t.fieldByName(QStringLiteral("ICMS")).asFloat(), it->substituicao.value_or(0),
                       it->substituicao.has_value(),
                       dePedidos ? dbvalue::toDecimal(t.fieldByName(QStringLiteral("frete")).value(), 2) : CentavosVenda(0),
                       it->proprio});
    }
    // The loop above moves the table's cursor, so the clerk's row is restored, provided there was
    // one.
    if (atual >= 0)
        t.moveTo(atual);
    // Read before the results are written, and the typed substitution is not copied into the
    // header below, so running the method again does not build on its own previous result.
    const ValoresDaNota v = ValoresDigitados();
    CabecalhoPartilhaVenda cabecalho;
    cabecalho.desconto = v.desconto;
    cabecalho.frete = v.frete;
    cabecalho.seguro = v.seguro;
    cabecalho.outras = v.outrasDespesas;
    cabecalho.ipi = v.ipi;
    // Whether the IPI enters the base depends on the client, and it is asked only when there is a
    // positive IPI to include.
    if (CentavosVenda(0) < cabecalho.ipi)
        cabecalho.ipiNaBase = IpiNaBaseDaVenda(cliente);
    Edt_Strib->setValue(SubstituicaoDaVenda(linhas, cabecalho).toDouble());
    // The own ICMS as the note will declare it, on the same shares of the header.
    const IcmsProprioVenda proprio = IcmsProprioDaVenda(linhas, cabecalho);
    Edt_BaseIcms->setValue(proprio.base.toDouble());
    Edt_ValIcms->setValue(proprio.icms.toDouble());
}

// Carries an item change into the header: products' total, discount, instalment state, taxes and
// note total. It reads the products from LblTotProdutos, so TotalizaProdutos has to run first.
void TFrm_DetalhesCabVendas::EditaProdutos()
{
    const Decimal produtos = ValorDoTextoVenda(LblTotProdutos->text()).value_or(CentavosVenda(0));
    Edt_Valor->setValue(produtos.toDouble());
    // The percentage is applied again to the new sum, so a discount of 10 per cent on 250,00
    // becomes 25,00. The amount is then locked, as it is a derived value.
    const Decimal percentual = ValorDoCampoVenda(Edt_PercDesconto->ValorExato(2));
    if (CentavosVenda(0) < percentual) {
        Edt_Desconto->setValue(PercentualDaVenda(percentual, produtos).toDouble());
        Edt_Desconto->setEnabled(false);
    } else {
        Edt_Desconto->setEnabled(true);
    }
    ProdutosEditados = true;
    if (VencimentosConferidos)
        MostraSalvar(false);
    ValorVencimentos = produtos;
    // The comparison is with the total at opening. A new sale opened with zero, so its first
    // priced item takes the first branch and requires instalments; a total that returns to the
    // opening value offers the save again.
    if (!(ValorVencimentos == ValorOriginal)) {
        VencimentosConferidos = false;
        ValoresAlterados = true;
        MostraSalvar(false);
        LblAviso->show();
    } else {
        MostraSalvar(true);
        LblAviso->hide();
    }
    LblAviso2->hide();
    // Comes after the discount and the products' total are set, as both enter the calculation, and
    // before the total, which adds the substitution.
    CalculaSubstituicao();
    Totaliza();
}

// Reads the current balance from the database for one product, colour and store. A missing row
// gives 0, so an unknown combination is treated as out of stock.
double TFrm_DetalhesCabVendas::PegaEstoque(const QString& produto, const QString& cor)
{
    const QVariantMap linha =
        LinhaCabVendas(QStringLiteral("select SDATEST from MERLOJ where CDMRC = :CDMRC and COR = :COR and LOJA = :LOJA"),
                       {{QStringLiteral("CDMRC"), produto}, {QStringLiteral("COR"), cor}, {QStringLiteral("LOJA"), LojaCabVendas()}});
    return linha.value(QStringLiteral("SDATEST")).toDouble();
}

// ------------------------------------------------------------------ the item commands

void TFrm_DetalhesCabVendas::BtnProdExcClick()
{
    // Deletes the current item after a confirmation and closes the gap in the numbers. The number
    // is read before the deletion, because afterwards the cursor is on another row.
    MemTable& t = *ClientDataSetProdutos;
    if (!TemLinhaParaEditar(t))
        return;
    const int removido = t.fieldByName(QStringLiteral("ITEM")).asInteger();
    if (AvisoUsuario(QStringLiteral("Deseja excluir o item  ") + QString::number(removido) + QStringLiteral(" ?"),
                     QStringLiteral("SN"), QStringLiteral("P"))) {
        t.remove();
        // The following items move up one number each, so that they stay 1, 2, 3 ... without a gap.
        int livre = removido;
        // Deleting 2 from 1, 2, 3, 4 starts with the free number 2: row 3 becomes 2 and row 4
        // becomes 3. The walk is in ascending order and each row takes a number already vacated,
        // so changing the index key does not reorder the rows under the loop.
        for (t.first(); !t.eof(); t.next()) {
            if (t.fieldByName(QStringLiteral("ITEM")).asInteger() > removido) {
                t.edit();
                t.fieldByName(QStringLiteral("ITEM")) = livre++;
                t.post();
            }
        }
        t.first();
    }
    // The sum comes before EditaProdutos, which reads it from the label.
    TotalizaProdutos();
    EditaProdutos();
}

namespace {

void AvisoSimplesCabVendas(const QString& texto)
{
    ui::message(QCoreApplication::applicationName(), texto, ui::Icon::Information);
}

} // namespace

// Checks the current row only, and only when the sale moves stock. Asking for 10 with 10 in stock
// is accepted. The balance is read anew and not taken from the Disponivel column, and a true
// result means the notice has already been shown.
bool TFrm_DetalhesCabVendas::AcimaDoEstoque()
{
    MemTable& t = *ClientDataSetProdutos;
    if (rg1->ItemIndex() != 0)
        return false;
    if (t.fieldByName(QStringLiteral("QUANTIDADE")).asFloat()
        <= PegaEstoque(t.fieldByName(QStringLiteral("cdmrc")).asString(), t.fieldByName(QStringLiteral("Cor")).asString()))
        return false;
    AvisoSimplesCabVendas(QStringLiteral("Disponível menor que quantidade solicitada.\nVerifique e altere quantidade solicitada"));
    return true;
}

// Writes the mark of the current row, so the table must not be empty. The letter "X" is also what
// btn3Click compares with, and the two have to stay the same.
void TFrm_DetalhesCabVendas::Marca(bool marca)
{
    MemTable& t = *ClientDataSetProdutos;
    t.edit();
    t.fieldByName(QStringLiteral("Selecionado")) = marca ? QStringLiteral("X") : QString();
    t.post();
}

// Marks one row by the clerk's own choice: the stock notice informs but does not prevent the mark,
// unlike in BitBtn7Click.
void TFrm_DetalhesCabVendas::BitBtn5Click()
{
    if (ClientDataSetProdutos->isEmpty())
        return;
    AcimaDoEstoque();
    Marca(true);
}

void TFrm_DetalhesCabVendas::btn2Click()
{
    if (!ClientDataSetProdutos->isEmpty())
        Marca(false);
}

// Marks the rows that the stock covers and gives a notice for each row it does not, leaving the
// mark of those rows as it was.
void TFrm_DetalhesCabVendas::BitBtn7Click()
{
    MemTable& t = *ClientDataSetProdutos;
    for (t.first(); !t.eof(); t.next())
        if (!AcimaDoEstoque())
            Marca(true);
    t.first();
}

void TFrm_DetalhesCabVendas::BitBtn8Click()
{
    MemTable& t = *ClientDataSetProdutos;
    for (t.first(); !t.eof(); t.next())
        Marca(false);
    t.first();
}

void TFrm_DetalhesCabVendas::btn3Click()
{
    MemTable& t = *ClientDataSetProdutos;
    bool algum = false;
    // Looks for at least one mark before anything is removed; without this pass, a click with
    // nothing selected would delete the whole list.
    for (t.first(); !t.eof() && !algum; t.next())
        algum = t.fieldByName(QStringLiteral("Selecionado")).asString() == QLatin1String("X");
    if (!algum) {
        AvisoSimplesCabVendas(QStringLiteral("Nenhum produto do pedido foi selecionado."));
        Dbg_Grid->setFocus();
        return;
    }
    t.first();
    while (!t.eof()) {
        // After a removal the loop does not advance, because the following row has taken the place
        // of the removed one; calling next as well would skip a row unchecked.
        if (t.fieldByName(QStringLiteral("Selecionado")).asString() != QLatin1String("X"))
            t.remove();
        else
            t.next();
    }
    TotalizaProdutos();
    EditaProdutos();
    t.first();
}

// ------------------------------------------------------------------ lookups

void TFrm_DetalhesCabVendas::BtnComisClick()
{
    AbreBusca(BuscaRepresentantes(), Edt_CdCom, LblComis);
}

void TFrm_DetalhesCabVendas::BtnTranspClick()
{
    // The search offers carriers only, in line with Descricoesf2, which accepts only suppliers of
    // TIPO 'T' for this edit.
    AbreBusca(BuscaFornecedoresDocumento(SelecaoFornec::Transportadores, ColunasBuscaFornec::Transporte), Edt_Transportador,
              LblNome);
}

void TFrm_DetalhesCabVendas::BitBtn2Click()
{
    AbreBusca(BuscaCfop(CfopsBusca::Todos, ColunasBuscaCfop::Tipo), Edt_CfOp1, LblOperacao1);
}

void TFrm_DetalhesCabVendas::BitBtn6Click()
{
    BuscaTelaCampo b{DmQuiroval->Qr_MeioPg, QStringLiteral("select * from Meiopgto"), QStringLiteral("Meiopgto"), {}, {},
                     QStringLiteral(" order by CdMpg"),
                     {{QStringLiteral("cdMpg"), QStringLiteral("Código")}, {QStringLiteral("descrMeio"), QStringLiteral("Descrição"), 900}},
                     QStringLiteral("cdMpg"), QStringLiteral("descrMeio"), QStringLiteral("Meios de Pagamento"), {}, false, {},
                     QStringLiteral("Pesquisa em meios de pagamento")};
    AbreBusca(b, Edt_CdMpg, LblMpg);
}

void TFrm_DetalhesCabVendas::BitBtn3Click()
{
    CopiaMensagemNF(Edt_Obs1, Edt_Obs2, Edt_Obs3, Edt_Obs4, true);
}

// ------------------------------------------------------------------ value, tax and date edits

void TFrm_DetalhesCabVendas::Edt_DescontoExit()
{
    // Compares with the discount on which the instalments were based. The comparison is between
    // two-place decimals, so leaving the field without a real change gives no notice and keeps the
    // confirmation.
    if (!(ValorDoCampoVenda(Edt_Desconto->ValorExato(2)) == DescontoVencimentos)) {
        VencimentosConferidos = false;
        ValoresAlterados = true;
        MostraSalvar(false);
        AvisoUsuario(QStringLiteral("Você alterou o valor da venda. Entre em vencimentos para mudar os valores das parcelas."),
                     kOkCabVendas, kInformaCabVendas);
    }
    Totaliza();
}

// Copies the freight to the second tab before the indicator and the total are updated, so both
// tabs show the same amount.
void TFrm_DetalhesCabVendas::Edt_FreteExit()
{
    Edt_Frete1->setText(Edt_Frete->text());
    PropoeIndicadorFrete();
    Totaliza();
}

// The value is copied first because PropoeIndicadorFrete and Totaliza read Edt_Frete and not this
// edit.
void TFrm_DetalhesCabVendas::Edt_Frete1Exit()
{
    // Typed on the tab "Reservado": it is the sale's freight.
    Edt_Frete->setText(Edt_Frete1->text());
    PropoeIndicadorFrete();
    Totaliza();
}

void TFrm_DetalhesCabVendas::PropoeIndicadorFrete()
{
    // A freight typed on a sale left "without freight" is someone's: the note's indicator follows
    // who pays it, as "Tipo de frete" says (CIF the issuer's, FOB the recipient's); with no type
    // chosen, the indicator's own 0 or 1 chooses it, else the issuer's.
    const std::optional<Decimal> frete = Edt_Frete->ValorExato(2);
    // An unreadable, zero or negative freight leaves both choices as they are, so clearing the
    // freight does not undo an indicator already proposed.
    if (!frete || frete->units() <= 0)
        return;
    const int semFrete = CbxFrete2->count() - 1;   // "9 - Sem frete"
    // The type is settled before the indicator, which is derived from it. With no type and the
    // indicator at "Sem frete", the type becomes CIF and the indicator then 0; with the indicator
    // already at 1, the type becomes FOB and the indicator stays.
    if (RgFretePorConta->ItemIndex() != 0 && RgFretePorConta->ItemIndex() != 1)
        RgFretePorConta->setItemIndex(CbxFrete2->currentIndex() == 1 ? 1 : 0);
    // Only "Sem frete" or no choice is replaced. An indicator of third parties, for example, stays
    // as the clerk chose it.
    if (CbxFrete2->currentIndex() == semFrete || CbxFrete2->currentIndex() < 0)
        CbxFrete2->setCurrentIndex(RgFretePorConta->ItemIndex() == 1 ? 1 : 0);
}

// Copies the header's CFOP to each item, replacing codes that differ between them. This happens
// only when Descricoesf2 accepts its codes, so a CFOP that is not registered does not reach the
// items.
void TFrm_DetalhesCabVendas::Edt_CfOp1Exit()
{
    if (!Descricoesf2())
        return;
    MemTable& t = *ClientDataSetProdutos;
    for (t.first(); !t.eof(); t.next()) {
        t.edit();
        t.fieldByName(QStringLiteral("CFOP")) = Edt_CfOp1->text();
        t.post();
    }
    t.first();
}

void TFrm_DetalhesCabVendas::Dt_SaidaExit()
{
    // The mask leaves its slashes in the text of an untouched edit, so they are removed before
    // testing for empty. An empty departure date is accepted; a partly typed one goes on to the
    // check.
    if (QString(Dt_Saida->text()).remove(u'/').trimmed().isEmpty())
        return;
    if (!EhData(Dt_Saida->text())) {
        AvisoUsuario(QStringLiteral("Data de saída incorreta."), kOkCabVendas, kInformaCabVendas);
        Dt_Saida->clear();
    }
}

// Shows the typed value again with its two places, and an empty edit as zero, so that the totals
// read a number from it.
void TFrm_DetalhesCabVendas::FormataValorExit(TCurencyEdit* edit)
{
    edit->setValue(edit->text().trimmed().isEmpty() ? 0.0 : ValorDoCampoVenda(edit->ValorExato(2)).toDouble());
}

// ------------------------------------------------------------------ history and help

void TFrm_DetalhesCabVendas::ImgHistoricoClick()
{
    auto* janela = Frm_ConsultaVendasClientes = new TFrm_ConsultaVendasClientes(CodigoNumericoCabVendas(Edt_cliente->text()), false, this);
    // When the window cannot be opened it is deleted here, since it is not going to be shown.
    if (!janela->AbreOuAvisa()) {
        delete janela;
        return;
    }
    janela->setWindowTitle(QStringLiteral("Venda de: ") + LblCliente->text());
    ui::modal(janela);
}

// Shows one of two texts, according to whether the sale is stored or new. The rules they describe,
// such as the locked client and the rebuilt instalments, are carried out by other methods of this
// form, so a change there has to be reflected in the text.
void TFrm_DetalhesCabVendas::AjudaF2()
{
    QStringList linhas;
    QString titulo;
    if (!Inclusao()) {
        titulo = QStringLiteral("Tela de ajuda: alteração de vendas ");
        linhas = {QStringLiteral("Na alteração de uma venda não é possível mudar o pedido de origem,"),
                  QStringLiteral("o cliente nem o representante."),
                  QString(),
                  QStringLiteral("Se você mudar os prazos de pagamento, ao clicar em \"Vencimentos\" o sistema"),
                  QStringLiteral("exclui as parcelas gravadas e cria novas."),
                  QString(),
                  QStringLiteral("Se mudar quantidades ou preços, o valor da venda muda e é preciso"),
                  QStringLiteral("gerar novas parcelas em \"Vencimentos\"."),
                  QString(),
                  QStringLiteral("Ao salvar, o sistema regrava o cabeçalho da venda e refaz as contas a receber;"),
                  QStringLiteral("o estoque não é recalculado."),
                  QString(),
                  QStringLiteral("Se sair sem salvar, nada é alterado.")};
    } else {
        titulo = QStringLiteral("Tela de ajuda: Cadastro de vendas ");
        linhas = {QStringLiteral("Digite o número de um pedido para carregar a venda a partir dele;"),
                  QStringLiteral("depois gere as parcelas com os prazos do pedido em \"Vencimentos\"."),
                  QString(),
                  QStringLiteral("Os prazos de pagamento são digitados nas doze caixas de prazo:"),
                  QStringLiteral("nenhum prazo para venda à vista, ou por exemplo 0 e 30 para hoje e daqui a um mês."),
                  QStringLiteral("\"Vencimentos\" divide o valor da venda entre os prazos."),
                  QString(),
                  QStringLiteral("O meio de pagamento vem dos parâmetros e pode ser mudado nas parcelas."),
                  QString(),
                  QStringLiteral("Ao salvar, o sistema cria uma conta a receber para cada parcela.")};
    }
    auto* ajuda = new TFrmAjuda(this);
    ajuda->BtnEnviar->hide();
    if (ajuda->TrAjuda)
        ajuda->TrAjuda->hide();
    ajuda->setWindowTitle(titulo);
    ajuda->DefineLinhas(linhas);
    if (ajuda->Texto) {
        // QTextEdit applies an alignment to the selected paragraphs, so the whole text is selected
        // first; otherwise only the paragraph at the cursor would be centred.
        ajuda->Texto->selectAll();
        ajuda->Texto->setAlignment(Qt::AlignCenter);
    }
    ui::modal(ajuda);
}

// ------------------------------------------------------------------ the note windows

void TFrm_DetalhesCabVendas::ImgObservacaoClick()
{
    // The window is ensured first, as its pointer is null until it has been created. The title
    // carries the current sale number, which is 0 for a sale not yet saved.
    GaranteFichasVenda();
    MostraFicha(Frm_fichaVnd1, QStringLiteral("Venda nº: ") + LblBoleto->text().trimmed());
}

// Works like ImgObservacaoClick but on the second note window, Frm_fichaVenda, so the two texts
// stay separate.
void TFrm_DetalhesCabVendas::BtnAcompanhamentoClick()
{
    GaranteFichasVenda();
    MostraFicha(Frm_fichaVenda, QStringLiteral("Venda nº: ") + LblBoleto->text().trimmed());
}

// ------------------------------------------------------------------ leaving

void TFrm_DetalhesCabVendas::ReabreListaFechada()
{
    // Reopens the list of sales only if it has been closed, as opening it again without need would
    // run its query once more.
    if (DmQuiroval && DmQuiroval->Qr_CabVendas && !DmQuiroval->Qr_CabVendas->active())
        protegido([&] { DmQuiroval->Qr_CabVendas->open(); });
}

// Closes the queries and schedules the form's own destruction. deleteLater waits for the event
// loop, so a handler of this window that leads here can still finish.
void TFrm_DetalhesCabVendas::FechaTabelas()
{
    protegido([&] { FechaArquivos(); });
    deleteLater();
}

void TFrm_DetalhesCabVendas::FechaArquivos()
{
    if (!DmQuiroval)
        return;
    // The queries of the second database are closed before its connection. The list of sales,
    // Qr_CabVendas, is not among the queries closed here, as it belongs to the window behind this
    // one.
    for (Query* q : {DmQuiroval->IBQAux1Banco2, DmQuiroval->IbqAux2Banco2, DmQuiroval->IbqAux3Banco2})
        if (q)
            q->close();
    if (DmQuiroval->Banco2.connected())
        DmQuiroval->Banco2.close();
    for (Query* q : {DmQuiroval->Qr_CabPedVendas, DmQuiroval->Qr_MercVendas, DmQuiroval->Qr_ParcVendas,
                     DmQuiroval->Qr_Clientes})
        if (q)
            q->close();
}

// ------------------------------------------------------------------ keys, colours and field exits

QList<QObject*> TFrm_DetalhesCabVendas::CamposComAjuda() const
{
    // Gives six fields and the twelve term boxes, eighteen in all. A field added to the form is
    // not included until it is listed here.
    QList<QObject*> campos{Edt_cliente, Edt_pedido2, Edt_CdCom, Dtp_Venda, Dt_Saida, Edt_BaseIcms};
    for (QLineEdit* e : Edt_prazo)
        campos << e;
    return campos;
}

// Sends a left field to its own check. The plain code edits share Descricoesf2, which reads all
// descriptions again, and a field not named here passes without any action. The money edits have
// their own OnExit connections made in the constructor.
void TFrm_DetalhesCabVendas::SaidaDoCampo(QObject* watched)
{
    if (watched == Edt_cliente) {
        Edt_ClienteExit();
    } else if (watched == Edt_pedido2) {
        Edt_pedido2Exit();
    } else if (watched == Dtp_Venda) {
        Dtp_VendaExit();
    } else if (watched == Edt_CfOp1) {
        Edt_CfOp1Exit();
    } else if (watched == Dt_Saida) {
        Dt_SaidaExit();
    } else if (watched == Edt_CdCom || watched == Edt_CdFrn || watched == Edt_Transportador || watched == Edt_CdInst
               || watched == edt_cdloja3 || watched == Edt_CdMpg) {
        Descricoesf2();
    }
}

void TFrm_DetalhesCabVendas::BtnProdAltClick()
{
    // Repeats the button's state for calls that do not come from a click: FormShow disables it for
    // a stored sale, whose items are not changed.
    if (!BtnProdAlt->isEnabled())
        return;
    MemTable& t = *ClientDataSetProdutos;
    if (!TemLinhaParaEditar(t))
        return;
    auto texto = [&t](const char* campo) { return t.fieldByName(QLatin1String(campo)).asString(); };
    // The numbers are passed on as the clerk would type them, with two decimal places and
    // separators, since the product form reads them back from the text of its edits.
    auto moeda = [&t](const char* campo) { return br::formatFloat(QStringLiteral("###,##0.00"), t.fieldByName(QLatin1String(campo)).asFloat()); };
    const int item = t.fieldByName(QStringLiteral("ITEM")).asInteger();
    auto* d = Frm_DetalhesMercVendas = new TFrm_DetalhesMercVendas(this);
    // The guard becomes null if the product window is destroyed while it is shown. The delete
    // further down then receives null and does nothing, instead of destroying the window twice.
    QPointer<TFrm_DetalhesMercVendas> guarda(d);
    d->setWindowTitle(QStringLiteral("Alteração de produtos"));
    d->Edt_Mercadoria->setEnabled(false);
    d->BtnProduto->setEnabled(false);
    d->Edt_xped->setText(texto("XPED"));
    d->Edt_nitemPed->setText(texto("NITEMPED"));
    d->Edt_Mercadoria->setText(texto("cdmrc"));
    d->Edt_Cor->setText(texto("Cor"));
    // Comes after the product and the colour and before Edt_Prunit is filled from the row, so the
    // price stored in the item is the one left in the edit.
    d->PegaPrecoUnitario();
    d->Edt_Unidade->setText(texto("UNIDADE").left(3));
    d->Edt_Lote->setText(texto("LOTE"));
    // As the clerk types a rate ("17,50"): the stored text "17.5" is no number to the form's reader.
    const Field& icms = t.fieldByName(QStringLiteral("ICMS"));
    d->Edt_Icms->setText(icms.isNull() ? QString() : br::taxa(icms.asFloat()));
    d->Edt_CfOp->setText(texto("CFOP"));
    // While the product window is open, ProximoItem holds the number of the row being changed and
    // not that of a new item.
    ProximoItem = item;
    d->Edt_Qtde->setText(moeda("QUANTIDADE"));
    d->Edt_Desconto->setText(moeda("DESCONTO"));
    d->Edt_Frete->setText(moeda("frete"));
    d->Edt_Prunit->setText(moeda("PRUNIT"));
    d->Edt_Comissao->setText(moeda("COMISSAOPRODVENDA"));
    d->LblOc->setText(texto("OC"));
    d->LblPedido->setText(texto("NPEDIDO"));
    // The row is put in edit state before the window opens, and its state afterwards tells whether
    // the change was posted.
    t.edit();
    ui::modal(d);
    delete guarda.data();
    // A row still being edited means the window closed without posting, so the pending values are
    // discarded and the item keeps its former ones.
    if (t.state() != MemTable::State::Browse)
        t.cancel();
    // Finds the item again by its number, because the cursor may have moved; the sum that follows
    // then returns to this same row.
    t.locate(QStringLiteral("ITEM"), item);
    TotalizaProdutos();
    EditaProdutos();
}
