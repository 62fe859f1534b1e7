/*
 * Enters a supplier's purchase note: header, items and instalments, with the rules that tie them
 * together. Two in-memory tables hold the rows until the save, and the products and instalment
 * windows edit them through this form. The save button shows once both windows have been visited,
 * and a later change of emission date or terms hides it again. Totaliza keeps the note's total in
 * a label, from which the instalments are made. For the save, ConfereDocumento checks the entry,
 * DadosDaCompra copies it into a CompraLancada, and GravaDocumento hands that copy to the posting
 * function.
 */
#include "purchases/Unt_DetalhesCabCompras.h"

#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/Documentos.h"
#include "core/BuscaCampo.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/LinhasDoDocumento.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/Sessao.h"
#include "core/TelaPar.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/senha.h"
#include "core/Unt_FrameBase.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "finance/CamposTitulo.h"
#include "partners/TelaForn.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "purchases/BuscasCompras.h"
#include "purchases/LancamentoCompras.h"
#include "purchases/RegrasCompras.h"
#include "purchases/RegrasPedidosFornecedor.h"
#include "purchases/Unt_ConsultaMercadoriasCabCompras.h"
#include "purchases/Unt_ConsultaParcelasCabCompras.h"
#include "registers/Unt_OpFiscal.h"
#include "sales/RegrasVendas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTableView>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

TFrm_DetalhesCabCompras* Frm_DetalhesCabCompras = nullptr;

// Builds the item table. The stored fields, the calculated TOTAL and the display formats are
// declared before createDataSet, and the index is set on the created table. TOTAL is worked out
// from the row's quantity, price, discount and freight, so code that fills a row does not write
// it.
void DefineTabelaProdutosCompra(MemTable& t)
{
    DefineCamposDaLinha(t, {{"ITEM", FieldType::Integer}, {"CDFRN", FieldType::Integer},
                            {"NDOCUM", FieldType::String, 10}, {"CDLOJA", FieldType::String, 3},
                            {"CDMRC", FieldType::String, 14}, {"COR", FieldType::String, 10},
                            {"DESCRMERC", FieldType::String, 50}, {"DESCRICAO", FieldType::String, 60},
                            {"QUANTFAT", FieldType::Float}, {"PRUNIT", FieldType::Float},
                            {"PrUnitPed", FieldType::Float}, {"PrUnitPedDif", FieldType::Boolean},
                            {"DESCONTO", FieldType::Float}, {"DESCONTORATEIO", FieldType::Float},
                            {"FRETE", FieldType::Float}, {"FRETEUNIT", FieldType::Float}, {"IPI", FieldType::Float},
                            {"PERCIPI", FieldType::Float}, {"PERCICMS", FieldType::Float},
                            {"pICMSST", FieldType::Float}, {"vICMSST", FieldType::Float},
                            // What the note gives for the item (its product value, its discount and
                            // the ICMS and ICMS-ST bases and amounts); empty for an item typed by hand.
                            {"VLITEM", FieldType::Float}, {"VLDESC", FieldType::Float}, {"BASEICMS", FieldType::Float},
                            {"VALORICMS", FieldType::Float}, {"BASEICMSST", FieldType::Float},
                            {"PRVENDA", FieldType::Float}, {"MARGEM", FieldType::Float},
                            {"MUDA", FieldType::String, 1}, {"MUDAVENDA", FieldType::String, 1},
                            {"MUDAFORN", FieldType::String, 1}, {"CDMRCFRN", FieldType::String, 20},
                            {"NCM", FieldType::String, 8}, {"CODBARRAS", FieldType::String, 14},
                            {"CFOP", FieldType::String, 8}, {"nPedido", FieldType::String, 10},
                            {"Palet", FieldType::String, 2}, {"Prat", FieldType::String, 2},
                            {"Lote", FieldType::String, 12}, {"Validade", FieldType::Date}});
    // The item's line by the products total's own rule, of this line alone: exact, rounded once.
    t.addCalcField(QStringLiteral("TOTAL"), FieldType::Decimal, 18, 2);
    t.setOnCalcFields([](DataSet& d) {
        const auto valor = [&d](const char* campo) { return d.fieldByName(QLatin1String(campo)).asFloat(); };
        // A row without a quantity keeps an empty TOTAL instead of showing a calculated zero.
        if (valor("QUANTFAT") == 0)
            return;
        d.fieldByName(QStringLiteral("TOTAL"))
            .setValue(QVariant::fromValue(TotalDosItensCompra(QList<LinhaTotalCompra>{
                {valor("QUANTFAT"), valor("PRUNIT"), valor("DESCONTO"), valor("FRETE"), valor("FRETEUNIT")}})));
    });
    FormataMoedaDaLinha(t, {"PRUNIT", "PrUnitPed", "TOTAL", "PERCICMS", "IPI", "pICMSST", "vICMSST", "DESCONTO", "FRETE",
                          "FRETEUNIT", "DESCONTORATEIO", "PRVENDA"});
    t.setObjectName(QStringLiteral("ClientDataSetProdutos"));
    t.createDataSet();
    // ClientDataSetProdutosIndex3: the items in item order until the item grid sorts otherwise.
    t.setIndexFieldNames(QStringLiteral("ITEM"));
}

// Builds the instalment table. CDFRNFRETE is filled just for the freight instalment, where it
// holds the carrier, and is null in the others. TIPOCHEQUE stays null in generated rows until the
// instalment dialog saves them; DadosDaCompra passes that null on as -1.
void DefineTabelaParcelasCompra(MemTable& t)
{
    DefineCamposDaLinha(t, {{"CDFRN", FieldType::Integer}, {"NDOCUM", FieldType::String, 10},
                            {"NPARCELA", FieldType::Integer}, {"CDLOJA", FieldType::String, 3},
                            {"DTVENCIM", FieldType::Date}, {"VALOR", FieldType::Float},
                            {"OBS", FieldType::String, 50}, {"CDMPG", FieldType::String, 3},
                            {"CHEQUE", FieldType::String, 10}, {"CODCONTA", FieldType::Integer},
                            {"TIPOCHEQUE", FieldType::Integer}, {"CDFRNFRETE", FieldType::Integer}});
    t.addCalcField(QStringLiteral("DescrMeio"), FieldType::String, 40);
    t.addCalcField(QStringLiteral("DescrConta"), FieldType::String, 30);
    // The two names are looked up in the database from the row's codes and cut to the width of
    // their fields, 40 and 30 characters. Without the data module they stay empty. The account is
    // looked up by its code alone; the instalment dialog is where it is tied to the store.
    t.setOnCalcFields([](DataSet& d) {
        if (!DmQuiroval)
            return;
        const QString meio = d.fieldByName(QStringLiteral("CDMPG")).asString().trimmed();
        const Field& conta = d.fieldByName(QStringLiteral("CODCONTA"));
        d.fieldByName(QStringLiteral("DescrMeio")) =
            meio.isEmpty() ? QString()
                           : BuscaCampo(QStringLiteral("DESCRMEIO"), QStringLiteral("CDMPG"), QStringLiteral("MEIOPGTO"),
                                        DmQuiroval->DbQuiroval, meio).left(40);
        d.fieldByName(QStringLiteral("DescrConta")) =
            conta.isNull() ? QString()
                           : BuscaCampoNumerico(QStringLiteral("DESCRCONTA"), QStringLiteral("CODCONTA"),
                                                QStringLiteral("CONTA"), DmQuiroval->DbQuiroval, conta.asString())
                                 .left(30);
    });
    t.setDisplayFormat(QStringLiteral("VALOR"), QStringLiteral(",0.00"));
    t.setObjectName(QStringLiteral("ClientDataSetParcelas"));
    t.createDataSet();
    // ClientDataSetParcelasIndex2: the instalments in their order.
    t.setIndexFieldNames(QStringLiteral("NPARCELA"));
}

namespace {

const QString kOkCabCompras = QStringLiteral("OK");
const QString kInformaCabCompras = QStringLiteral("I");

void AvisoCabCompras(const QString& texto)
{
    AvisoUsuario(texto, kOkCabCompras, kInformaCabCompras);
}

// The messages the form gives "after a beep": the plain box.
void BipeCabCompras(const QString& texto)
{
    QApplication::beep();
    AvisoSimples(texto);
}

// Reads one row as a map by column name. The callers take an empty map as "no such row", and they
// get the same answer when there is no data module.
QVariantMap LinhaCabCompras(const QString& sql, const QVariantMap& parametros)
{
    return DmQuiroval ? BuscaLinha(DmQuiroval->DbQuiroval, sql, parametros) : QVariantMap();
}

// Turns the text of a code into a number, or into null when it is not one: " 12 " gives 12, while
// "" and "12a" give null. As a query parameter, null matches no row in an "=" condition, so an
// empty code finds nothing instead of finding code 0.
QVariant NumeroCabCompras(const QString& texto)
{
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
}

QLabel* RotuloCabCompras(QWidget* pai, const char* nome)
{
    QLabel* l = CriaRotuloTela(pai, nome);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// A length of zero or less leaves the edit at Qt's own limit. The last argument restricts typing
// to digits and is used for the codes and the terms.
QLineEdit* EditCabCompras(QWidget* pai, const char* nome, int tamanho, bool numeros)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    if (tamanho > 0)
        e->setMaxLength(tamanho);
    if (numeros)
        AceitaSoNumeros(e);
    return e;
}

TCurencyEdit* MoedaCabCompras(QWidget* pai, const char* nome)
{
    auto* e = new TCurencyEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setValue(0);
    return e;
}

QDateEdit* DataCabCompras(QWidget* pai, const char* nome)
{
    auto* d = new QDateEdit(pai);
    d->setObjectName(QLatin1String(nome));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    d->setDate(QDate::currentDate());
    return d;
}

// Creates a grid and the model behind it. The model is returned through the reference parameter,
// so that the form can keep its pointer. The table must already have its fields, because the
// columns are given by field name.
QTableView* GradeCabCompras(QWidget* pai, const char* nome, MemTable* tabela, DataSetModel*& modelo,
                            const QStringList& campos, const QStringList& titulos)
{
    auto* g = new QTableView(pai);
    g->setObjectName(QLatin1String(nome));
    modelo = new DataSetModel(tabela, g);
    modelo->setColumns(campos, titulos);
    g->setModel(modelo);
    modelo->bindView(g);
    // The rows change only through the item and instalment windows, whose checks they pass.
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->hide();
    return g;
}

} // namespace

// ------------------------------------------------------------------ the form

TFrm_DetalhesCabCompras::TFrm_DetalhesCabCompras(QWidget* parent) : TDialogoComSaida(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesCabCompras"));
    new TGuardaJanela(this);
    // Both lists get twelve places, one for each term edit. Edt_PrazoExit writes and compares by
    // index, so they must keep that length.
    for (int i = 0; i < 12; ++i) {
        PrazosAtuais << QString();
        PrazosConfirmados << QString();
    }

    LblStatus = new QLabel(this);
    LblStatus->setObjectName(QStringLiteral("LblStatus"));
    LblStatus->setGeometry(8, 4, 600, 18);
    LblStatus->hide();

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(4, 24, 992, 560);
    TabDados = new QWidget;
    TabDados->setObjectName(QStringLiteral("TabDados"));
    TabProdutos = new QWidget;
    TabProdutos->setObjectName(QStringLiteral("TabProdutos"));
    TabCobranca = new QWidget;
    TabCobranca->setObjectName(QStringLiteral("TabCobranca"));
    PageControl1->addTab(TabDados, QStringLiteral("Dados da nota"));
    PageControl1->addTab(TabProdutos, QStringLiteral("Produtos"));
    PageControl1->addTab(TabCobranca, QStringLiteral("Cobrança"));

    // ------------------------------------------------------------ the header
    QWidget* d = TabDados;
    // Qt's tab order follows the order in which the widgets are created, so the order of these
    // blocks is also the path that Tab and Enter take through the header. Moving a field here
    // moves its turn as well.
    TGradeTela g(d, 4, 2, 70);
    Edt_nota = EditCabCompras(d, "Edt_nota", 10, true);
    g.campo(QStringLiteral("Nota fiscal"), Edt_nota);
    Edt_Modelo = EditCabCompras(d, "Edt_Modelo", 2, false);   // "55" for an NF-e
    g.campo(QStringLiteral("Modelo"), Edt_Modelo);
    Edt_serie = EditCabCompras(d, "Edt_serie", 3, false);
    g.campo(QStringLiteral("Série"), Edt_serie);
    // Typed from the paper copy as its DANFE prints it (in groups of four) or read by a bar-code
    // reader: the blanks are left out when it is checked.
    Edt_Chave = EditCabCompras(d, "Edt_Chave", 54, false);
    // The 44 digits of the key on a row of their own, whole.
    g.campo(QStringLiteral("Chave NF-e"), Edt_Chave, 4);

    Edt_Fornec = EditCabCompras(d, "Edt_Fornec", 9, true);
    BtnFornecini = CriaBotaoTela(d, "BtnFornecini", QStringLiteral("..."));
    LblFornecedor1 = RotuloCabCompras(d, "LblFornecedor1");
    g.codigo(QStringLiteral("Fornecedor"), Edt_Fornec, BtnFornecini, LblFornecedor1, 2);
    ComboEmpresa = EditCabCompras(d, "ComboEmpresa", 3, false);
    // The store is not typed in this form: PreparaInclusao sets it and loading an order replaces
    // it. Code that puts the cursor on a refused field has to test isEnabled() first because of
    // edits like this one.
    ComboEmpresa->setEnabled(false);
    BtnLocal1 = CriaBotaoTela(d, "BtnLocal1", QStringLiteral("..."));
    BtnLocal1->setEnabled(false);
    LblLocal1 = RotuloCabCompras(d, "LblLocal1");
    g.codigo(QStringLiteral("Empresa"), ComboEmpresa, BtnLocal1, LblLocal1, 2);

    Edt_Pedido = EditCabCompras(d, "Edt_Pedido", 9, true);
    BtnPedido = CriaBotaoTela(d, "BtnPedido", QStringLiteral("..."));
    // The layout helper takes a description label with each code. An order has no description, so
    // this label only fills the place.
    auto* semRotulo = CriaRotuloTela(d, "LblPedido");
    g.codigo(QStringLiteral("Pedido"), Edt_Pedido, BtnPedido, semRotulo, 1);
    edt_Pedido2 = EditCabCompras(d, "edt_Pedido2", 9, true);
    g.campo(QStringLiteral("Pedido 2"), edt_Pedido2);
    edt_Pedido3 = EditCabCompras(d, "edt_Pedido3", 9, true);
    g.campo(QStringLiteral("Pedido 3"), edt_Pedido3);
    BtncarregaPedido = CriaBotaoTela(d, "BtncarregaPedido", QStringLiteral("Carregar &Pedido"));
    g.sozinho(BtncarregaPedido);
    sbCarregarXML = CriaBotaoTela(d, "sbCarregarXML", QStringLiteral("Carregar &XML NF-e"));
    g.sozinho(sbCarregarXML);
    LblXml = CriaRotuloTela(d, "LblXml");
    g.sozinho(LblXml, 3);
    g.quebra();

    Dtp_Emissao = DataCabCompras(d, "Dtp_Emissao");
    g.campo(QStringLiteral("Emissão"), Dtp_Emissao);
    Dtp_Entrada = DataCabCompras(d, "Dtp_Entrada");
    g.campo(QStringLiteral("Entrada"), Dtp_Entrada);
    Edt_Pgto = EditCabCompras(d, "Edt_Pgto", 1, true);
    Edt_Pgto->setToolTip(QStringLiteral("0: A vista\n1: A Prazo\nAs parcelas: os prazos da aba Cobrança"));
    g.campo(QStringLiteral("Pagamento"), Edt_Pgto);
    RgPagar = new TRadioGroup(QStringLiteral("Contas a pagar"), {QStringLiteral("Sim"), QStringLiteral("Não")}, d);
    RgPagar->setObjectName(QStringLiteral("RgPagar"));
    g.sozinho(RgPagar);

    RgFrete = new TRadioGroup(QStringLiteral("Tipo de frete"), {QStringLiteral("Conhecimento"), QStringLiteral("Na nota")}, d);
    RgFrete->setObjectName(QStringLiteral("RgFrete"));
    g.sozinho(RgFrete);
    CbxFrete = new QComboBox(d);
    CbxFrete->setObjectName(QStringLiteral("CbxFrete"));
    // The position of each entry is the code saved in TPFRETE: DeclaraCabecalhoCompra maps
    // positions 0 to 3 to "0" to "3". Entries may be reworded but must not change places.
    CbxFrete->addItems({QStringLiteral("0 - Por conta de terceiros"), QStringLiteral("1 - Por conta do emitente"),
                        QStringLiteral("2 - Por conta do destinatário"), QStringLiteral("3 - Sem cobrança de frete")});
    g.campo(QStringLiteral("Frete por conta"), CbxFrete);
    Edt_Transportador = EditCabCompras(d, "Edt_Transportador", 9, true);
    BitBtn5 = CriaBotaoTela(d, "BitBtn5", QStringLiteral("..."));
    LblNome = RotuloCabCompras(d, "LblNome");
    g.codigo(QStringLiteral("Transportador"), Edt_Transportador, BitBtn5, LblNome, 2);

    Edt_CfOp = EditCabCompras(d, "Edt_CfOp", 8, true);
    BitBtn6 = CriaBotaoTela(d, "BitBtn6", QStringLiteral("..."));
    LblOperacao = RotuloCabCompras(d, "LblOperacao");
    g.codigo(QStringLiteral("CFOP"), Edt_CfOp, BitBtn6, LblOperacao, 2);
    Edt_Centro = EditCabCompras(d, "Edt_Centro", 3, false);
    ForcaMaiusculas(Edt_Centro);
    BtnCentro = CriaBotaoTela(d, "BtnCentro", QStringLiteral("..."));
    LblCentro = RotuloCabCompras(d, "LblCentro");
    g.codigo(QStringLiteral("Centro de custo"), Edt_Centro, BtnCentro, LblCentro, 2);

    Edt_BaseIcms = MoedaCabCompras(d, "Edt_BaseIcms");
    g.campo(QStringLiteral("Base ICMS"), Edt_BaseIcms);
    Edt_ValIcms = MoedaCabCompras(d, "Edt_ValIcms");
    g.campo(QStringLiteral("Valor ICMS"), Edt_ValIcms);
    Edt_baseIcmsSubst = MoedaCabCompras(d, "Edt_baseIcmsSubst");
    g.campo(QStringLiteral("Base ICMS subst."), Edt_baseIcmsSubst);
    Edt_ValIcmsSubst = MoedaCabCompras(d, "Edt_ValIcmsSubst");
    g.campo(QStringLiteral("Valor ICMS subst."), Edt_ValIcmsSubst);
    Edt_Valor = MoedaCabCompras(d, "Edt_Valor");
    g.campo(QStringLiteral("Total dos produtos"), Edt_Valor);
    Edt_Frete = MoedaCabCompras(d, "Edt_Frete");
    g.campo(QStringLiteral("Frete"), Edt_Frete);
    Edt_ValSeguro = MoedaCabCompras(d, "Edt_ValSeguro");
    g.campo(QStringLiteral("Seguro"), Edt_ValSeguro);
    Edt_ValOutrasDesp = MoedaCabCompras(d, "Edt_ValOutrasDesp");
    g.campo(QStringLiteral("Outras despesas"), Edt_ValOutrasDesp);
    edt_ValIpi = MoedaCabCompras(d, "edt_ValIpi");
    g.campo(QStringLiteral("IPI"), edt_ValIpi);
    Edt_Desconto = MoedaCabCompras(d, "Edt_Desconto");
    g.campo(QStringLiteral("Desconto"), Edt_Desconto);
    Edt_ValPis = MoedaCabCompras(d, "Edt_ValPis");
    g.campo(QStringLiteral("PIS"), Edt_ValPis);
    Edt_ValCofins = MoedaCabCompras(d, "Edt_ValCofins");
    g.campo(QStringLiteral("COFINS"), Edt_ValCofins);
    Edt_ValPisst = MoedaCabCompras(d, "Edt_ValPisst");
    g.campo(QStringLiteral("PIS ST"), Edt_ValPisst);
    Edt_ValCofinsSt = MoedaCabCompras(d, "Edt_ValCofinsSt");
    g.campo(QStringLiteral("COFINS ST"), Edt_ValCofinsSt);
    // The clerk cannot type these four. They are still part of the header row, and Totaliza does
    // not take them into the note's total.
    for (TCurencyEdit* e : {Edt_ValPis, Edt_ValCofins, Edt_ValPisst, Edt_ValCofinsSt})
        e->setReadOnly(true);
    // More than a caption: CarregaParcelas and the header's TOTALNOTA column read the total back
    // from this text, so it must hold a formatted amount and nothing else.
    LblTotalNota = RotuloCabCompras(d, "LblTotalNota");
    g.campo(QStringLiteral("Total da nota R$"), LblTotalNota);
    g.fim();

    // ------------------------------------------------------------ the items
    ClientDataSetProdutos = new MemTable(this);
    DefineTabelaProdutosCompra(*ClientDataSetProdutos);
    DBGrid1 = GradeCabCompras(
        TabProdutos, "DBGrid1", ClientDataSetProdutos, ModeloProdutos,
        {"ITEM", "nPedido", "CDMRC", "COR", "CDMRCFRN", "DESCRMERC", "QUANTFAT", "PRUNIT", "PrUnitPed", "TOTAL", "PERCICMS",
         "IPI", "CFOP", "pICMSST", "vICMSST"},
        {QStringLiteral("Ítem"), QStringLiteral("Pedido nº"), QStringLiteral("Ref"), QStringLiteral("Embal"),
         QStringLiteral("Cod.Fornec"), QStringLiteral("Descrição"), QStringLiteral("Qtde"), QStringLiteral("Pr.Unit"),
         QStringLiteral("Pr.Ped"), QStringLiteral("Total"), QStringLiteral("Icms"), QStringLiteral("IPI"),
         QStringLiteral("CFOP"), QStringLiteral("%IcmsSt"), QStringLiteral("Vl.IcmsSt")});
    DBGrid1->setGeometry(4, 4, 978, 520);

    // ------------------------------------------------------------ terms and instalments
    QWidget* c = TabCobranca;
    // The twelve terms stand side by side, 56 pixels apart, captioned 1ª to 12ª. The position of
    // an edit is the number of its instalment, which is why blanks in between matter later.
    for (int i = 0; i < 12; ++i) {
        auto* r = new QLabel(QStringLiteral("%1ª").arg(i + 1), c);
        r->move(8 + i * 56, 4);
        Edt_Prazo[i] = EditCabCompras(c, QStringLiteral("Edt_Prazo%1").arg(i + 1).toLatin1().constData(), 4, true);
        Edt_Prazo[i]->setGeometry(8 + i * 56, 20, 50, 21);
    }
    ClientDataSetParcelas = new MemTable(this);
    DefineTabelaParcelasCompra(*ClientDataSetParcelas);
    Dbg_Grid = GradeCabCompras(c, "Dbg_Grid", ClientDataSetParcelas, ModeloParcelas,
                               {"NPARCELA", "DescrMeio", "DescrConta", "DTVENCIM", "VALOR"},
                               {QStringLiteral("Prc"), QStringLiteral("Meio de Pagamento"),
                                QStringLiteral("Conta corrente"), QStringLiteral("Vencimento"), QStringLiteral("Valor")});
    Dbg_Grid->setGeometry(4, 50, 978, 470);

    // ------------------------------------------------------------ the bar
    auto* barra = new QFrame(this);
    barra->setObjectName(QStringLiteral("panel1"));
    barra->setGeometry(4, 588, 992, 60);
    PintaPainel(barra, clSilver);
    auto painel = [barra](const char* nome, const QString& caption, int x) {
        auto* b = new TBotaoPainel(caption, barra);
        b->setObjectName(QLatin1String(nome));
        b->setGeometry(x, 12, 150, 34);
        return b;
    };
    Mercadorias = painel("Mercadorias", QStringLiteral("        Produtos"), 8);
    Parcelas = painel("Parcelas", QStringLiteral("        Vencimentos"), 166);
    Salvar = painel("Salvar", QStringLiteral("      Salvar"), 680);
    Sair = painel("Sair", QStringLiteral("      Sair"), 838);
    new TDestaqueBotoes(barra, {Mercadorias, Parcelas, Salvar, Sair});
    connect(Mercadorias, &TBotaoPainel::clicked, this, [this] { protegido([&] { MercadoriasClick(); }); });
    connect(Parcelas, &TBotaoPainel::clicked, this, [this] { protegido([&] { ParcelasClick(); }); });
    connect(Salvar, &TBotaoPainel::clicked, this, [this] { SalvarClick(); });
    connect(Sair, &TBotaoPainel::clicked, this, [this] { SairClick(); });
    // MostraSalvar brings the button back once the products and the instalments have both been
    // visited.
    Salvar->hide();

    // Connects a button to one of the form's own methods, which must take no arguments and return
    // nothing. Each click runs inside protegido, like the products and instalment buttons above.
    auto liga = [this](QPushButton* b, void (TFrm_DetalhesCabCompras::*acao)()) {
        connect(b, &QPushButton::clicked, this, [this, acao] { protegido([&] { (this->*acao)(); }); });
    };
    liga(BtnPedido, &TFrm_DetalhesCabCompras::MenuItem1Click);
    liga(BtnFornecini, &TFrm_DetalhesCabCompras::MenuItem2Click);
    liga(BitBtn5, &TFrm_DetalhesCabCompras::MenuItem3Click);
    liga(BitBtn6, &TFrm_DetalhesCabCompras::MenuItem5Click);
    liga(BtnLocal1, &TFrm_DetalhesCabCompras::mnuPPTbl_ContaClick);
    liga(BtnCentro, &TFrm_DetalhesCabCompras::BtnCentroClick);
    liga(BtncarregaPedido, &TFrm_DetalhesCabCompras::BtncarregaPedidoClick);
    liga(sbCarregarXML, &TFrm_DetalhesCabCompras::sbCarregarXMLClick);

    // The two windows and the posting are called through members, so they can be exchanged. Where
    // a window's member is empty, the form shows the matching tab instead; where Lancamento is
    // empty, nothing is posted.
    ListaProdutos = MostraProdutosDaCompra;
    ListaParcelas = MostraParcelasDaCompra;
    Lancamento = GravaCompra;

    // A new purchase's values; PreparaInclusao sets the rest.
    RgPagar->setItemIndex(1);
    // Position 1 is "Na nota": a new purchase starts with its freight counted in the note's total
    // and paid as an instalment of its own.
    RgFrete->setItemIndex(1);
    CbxFrete->setCurrentIndex(1);
    DataGeracao = QDate::currentDate();
    LblTotalNota->setText(QStringLiteral("0,00"));

    // The totals follow the amounts that make them and the freight kind.
    for (TCurencyEdit* e : {Edt_ValIcmsSubst, Edt_Valor, Edt_Frete, Edt_ValSeguro, Edt_ValOutrasDesp, edt_ValIpi,
                            Edt_Desconto})
        connect(e, &TCurencyEdit::OnExit, this, [this] { Totaliza(); });
    // A figure the clerk types is the paper's: it no longer follows the items.
    connect(Edt_Valor, &QLineEdit::textEdited, this, [this] { TotalProposto = false; });
    // Base and value are given up together: typing in either one stops Totaliza from filling both.
    for (TCurencyEdit* e : {Edt_BaseIcms, Edt_ValIcms})
        connect(e, &QLineEdit::textEdited, this, [this] { IcmsProposto = false; });
    connect(edt_ValIpi, &QLineEdit::textEdited, this, [this] { IpiProposto = false; });
    for (int i = 0; i < 2; ++i)
        connect(RgFrete->Item(i), &QRadioButton::clicked, this, [this] { Totaliza(); });
    // Has to run after the last edit is created, or that edit would miss the shortcuts, the
    // colours and the exit checks of eventFilter. The two date edits are not line edits and are
    // added by name.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->installEventFilter(this);
    Dtp_Emissao->installEventFilter(this);
    Dtp_Entrada->installEventFilter(this);
    // The declaration stores pointers to the edits, so it comes after they have been created.
    DeclaraCabecalhoCompra();
    setFixedSize(1000, 652);
}

// The header row CABCOMPRAS as the entry shows and writes it: one line a column. The posting
// stamps USUARIOCAD and DATACAD.
void TFrm_DetalhesCabCompras::DeclaraCabecalhoCompra()
{
    static const char* const kPrazos[12] = {"PRAZO1", "PRAZO2", "PRAZO3", "PRAZO4",  "PRAZO5",  "PRAZO6",
                                            "PRAZO7", "PRAZO8", "PRAZO9", "PRAZO10", "PRAZO11", "PRAZO12"};
    const auto moeda = [](TCurencyEdit* e, const char* coluna) { return CampoTela{e, coluna, FormaCampo::Valor}; };
    // Each entry ties a widget to its column and to the form in which the value is written: whole
    // number, trimmed text, text or null, date or amount. DadosDaCompra reads the purchase back
    // from these same columns, so a column dropped here reaches the posting as an empty value.
    QList<CampoTela> campos{
        {Edt_Fornec, "CDFRN", FormaCampo::Inteiro},
        {Edt_nota, "NDOCUM", FormaCampo::Aparado},
        {ComboEmpresa, "CDLOJA", FormaCampo::Aparado},
        {Edt_Pedido, "NPEDIDO", FormaCampo::Inteiro},
        {edt_Pedido2, "NPEDIDO2", FormaCampo::Inteiro},
        {edt_Pedido3, "NPEDIDO3", FormaCampo::Inteiro},
        {Dtp_Emissao, "DTEMISSAO", FormaCampo::Data},
        {Dtp_Entrada, "DTENTR", FormaCampo::Data},
        {Edt_Pgto, "TIPO", FormaCampo::AparadoOuNulo},
        CampoEscolhaTela(RgPagar, "PAGAR", {QStringLiteral("S"), QStringLiteral("N")}),
        // "0" billed apart by the carrier, "1" in the note.
        CampoEscolhaTela(RgFrete, "TIPOFRETE", {QStringLiteral("0"), QStringLiteral("1")}),
        CampoEscolhaTela(CbxFrete, "TPFRETE", {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}),
        moeda(Edt_Frete, "FRETE"),
        {Edt_Transportador, "CDFRNFRETE", FormaCampo::Inteiro},
        moeda(Edt_Valor, "SUBTOTALNF"),
        moeda(Edt_Desconto, "DESCONTO"),
        moeda(edt_ValIpi, "IPI"),
        moeda(Edt_ValIcms, "ICMS"),
        moeda(Edt_BaseIcms, "BASEICMS"),
        moeda(Edt_baseIcmsSubst, "BASESUBST"),
        moeda(Edt_ValIcmsSubst, "VALORSUBST"),
        moeda(Edt_ValSeguro, "VALSEGURO"),
        moeda(Edt_ValOutrasDesp, "OUTRASDESP"),
        moeda(Edt_ValPis, "VLPIS"),
        moeda(Edt_ValCofins, "VLCOFINS"),
        moeda(Edt_ValPisst, "VLPISST"),
        moeda(Edt_ValCofinsSt, "VLCOFINSST"),
        // The note's total as the header's amounts make it (Totaliza).
        CampoProprioTela(
            LblTotalNota, "TOTALNOTA",
            [this](const QVariant& v) { LblTotalNota->setText(FormataValorVenda(ValorDoTextoVenda(dbvalue::toString(v)).value_or(CentavosVenda(0)))); },
            [this]() -> QVariant { return QVariant::fromValue(ValorDoTextoVenda(LblTotalNota->text()).value_or(CentavosVenda(0))); }),
        {Edt_Centro, "CDCUSTO", FormaCampo::AparadoOuNulo},
    };
    for (int i = 0; i < 12; ++i)
        campos.append({Edt_Prazo[i], kPrazos[i], FormaCampo::Inteiro});
    campos << QList<CampoTela>{
        {Edt_CfOp, "CFOP", FormaCampo::AparadoOuNulo},
        {Edt_Modelo, "MODELO", FormaCampo::AparadoOuNulo},
        {Edt_serie, "SERIE", FormaCampo::AparadoOuNulo},
        // The key's edit holds it as the DANFE prints it, in groups of four (54 places), and the column
        // its 44 characters: written without the blanks. Named without its edit, so that the window
        // walk does not hold the edit's width against the column's.
        CampoProprioTela(
            nullptr, "CHV_NFE", [this](const QVariant& v) { Edt_Chave->setText(dbvalue::toString(v).trimmed()); },
            [this]() -> QVariant {
                // The blanks of the printed grouping are taken out, so that 54 typed places become
                // the 44 characters of the column. An edit without a key is written as null, not
                // as empty text.
                const QString chave = CaracteresCnpj(Edt_Chave->text());
                return chave.isEmpty() ? QVariant() : QVariant(chave);
            }),
    };
    // Supplier and note number together identify a purchase. This is the pair the exits of the two
    // fields look up in CABCOMPRAS to refuse a note entered twice.
    DeclaraCabecalho(this, QStringLiteral("CABCOMPRAS"), {QStringLiteral("CDFRN"), QStringLiteral("NDOCUM")}, std::move(campos));
}

// Gives the form the values of a new purchase before the entry begins. The title, the store and
// the defaults are set first, and IncluiDocumento receives the list afterwards.
void TFrm_DetalhesCabCompras::PreparaInclusao(const QString& loja, Query* lista)
{
    setWindowTitle(QStringLiteral("Inclusão de Compras"));
    ComboEmpresa->setText(loja);
    Edt_Pgto->setText(QStringLiteral("1"));
    Edt_Pedido->clear();
    Dtp_Emissao->setDate(QDate::currentDate());
    Dtp_Entrada->setDate(QDate::currentDate());
    // Kept equal to the emission date just set. Dtp_EmissaoExit compares the two, and without this
    // an untouched date could count as changed.
    DataGeracao = QDate::currentDate();
    CbxFrete->setCurrentIndex(1);
    IncluiDocumento(lista);
}

TFrm_DetalhesCabCompras::~TFrm_DetalhesCabCompras()
{
    // Only the window the global points to clears it, so that a newer form's pointer survives the
    // end of an older one.
    if (Frm_DetalhesCabCompras == this)
        Frm_DetalhesCabCompras = nullptr;
}

// The store code is at most three characters, the width of CDLOJA, without surrounding blanks: "01
// " gives "01". The checks and the instalment rows take it from here so that they compare the same
// text.
QString TFrm_DetalhesCabCompras::Loja() const
{
    return ComboEmpresa->text().left(3).trimmed();
}

// Returns the twelve texts in order with the empty ones included. Dropping the blanks would
// renumber the instalments: terms filled in places 1 and 3 have to give instalments 1 and 3.
QStringList TFrm_DetalhesCabCompras::Prazos() const
{
    QStringList p;
    for (QLineEdit* e : Edt_Prazo)
        p << e->text();
    return p;
}

// Both visits are required. A change of date or terms lowers ParcelasConfirmadas, and the button
// then stays hidden until the instalment window has been opened again.
void TFrm_DetalhesCabCompras::MostraSalvar()
{
    Salvar->setVisible(ProdutosMostrados && ParcelasConfirmadas);
}

// ------------------------------------------------------------------ opening

void TFrm_DetalhesCabCompras::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // FormShow empties both tables. Were it to run again when the window is shown a second time,
    // say after being minimised, the clerk would lose the entry.
    if (mostrado_)
        return;
    mostrado_ = true;
    protegido([&] { FormShow(); });
}

// Starts an empty entry: no rows, no flags, save hidden and the cursor on the note number. The
// header's values are left alone, and the descriptions of the codes already in it are looked up.
void TFrm_DetalhesCabCompras::FormShow()
{
    PageControl1->setCurrentIndex(0);
    ClientDataSetProdutos->emptyTable();
    ClientDataSetParcelas->emptyTable();
    if (Frm_principal) {
        Frm_principal->CoresDoGrid(DBGrid1);
        Frm_principal->CoresDoGrid(Dbg_Grid);
    }
    Descricoesf2();
    LblStatus->hide();
    Salvar->hide();
    PrazosAlterados = EmissaoAlterada = false;
    // With the confirmed terms blank, a term differs from them as soon as something is typed, so
    // leaving its field marks the terms as changed.
    for (int i = 0; i < 12; ++i)
        PrazosConfirmados[i].clear();
    ProdutosMostrados = ParcelasConfirmadas = PrecoDiferente = ItensDaNota = TotalProposto = IcmsProposto = IpiProposto = false;
    // Item numbers begin at 1 for each purchase. CarregaProdutos takes the next number from this
    // counter and moves it on.
    ProximoItem = 1;
    LblTotalNota->setText(QStringLiteral("0,00"));
    LblXml->clear();
    Edt_nota->setFocus();
}

// ------------------------------------------------------------------ the codes

bool TFrm_DetalhesCabCompras::Descricoesf2()
{
    // Without the data module there is nothing to look up, and true lets the caller go on.
    if (!DmQuiroval)
        return true;
    Database& db = DmQuiroval->DbQuiroval;
    // A message or a setFocus below makes an edit lose the focus, which would start the exit
    // checks again. The flag holds them back and returns to its former value when the method ends.
    const QScopedValueRollback<bool> avisando(avisando_, true);
    // One line describes one code field: where it is typed, where its name is shown, which table
    // holds it, whether the key is a number, and the message when it is missing. Another code
    // needs just another line in the list.
    struct Descricao {
        QLineEdit* edit;
        QLabel* rotulo;
        const char* campo;
        const char* chave;
        const char* tabela;
        bool numerica;
        const char* mensagem;
        bool bipe;
    };
    // The order decides which missing code is reported, because the loop stops at the first one.
    // Supplier and carrier are both searched in FORNEC by the same key.
    const Descricao descricoes[] = {
        {Edt_Centro, LblCentro, "DESCRCUSTO", "CDCUSTO", "CENTROCUSTO", false,
         "O código do centro de custo não foi encontrado.", false},
        {Edt_Fornec, LblFornecedor1, "FANTASIAFORNEC", "CDFRN", "FORNEC", true, "O fornecedor não foi cadastrado.", true},
        {ComboEmpresa, LblLocal1, "FANTASIA", "CDLOJA", "LOJA", false, "A empresa não foi cadastrada.", true},
        {Edt_CfOp, LblOperacao, "DESCROP", "CFOP", "OPFISCAL", false, "C.F.O.P não cadastrado.", false},
        {Edt_Transportador, LblNome, "FANTASIAFORNEC", "CDFRN", "FORNEC", true, "Fornecedor não cadastrado.", false},
    };
    for (const Descricao& c : descricoes) {
        const QString valor = c.edit == ComboEmpresa ? Loja() : c.edit->text().trimmed();
        // An empty code is not an error here. Its old description is cleared, and the methods that
        // need the code check for it themselves.
        if (valor.isEmpty()) {
            c.rotulo->clear();
            continue;
        }
        const QString campo = QLatin1String(c.campo), chave = QLatin1String(c.chave), tabela = QLatin1String(c.tabela);
        // A row whose description is empty is still a row: the key is read back to tell them apart.
        const bool existe = !(c.numerica ? BuscaCampoNumerico(chave, chave, tabela, db, valor)
                                         : BuscaCampo(chave, chave, tabela, db, valor))
                                 .isEmpty();
        if (!existe) {
            c.rotulo->clear();
            if (c.bipe)
                BipeCabCompras(QString::fromUtf8(c.mensagem));
            else
                AvisoCabCompras(QString::fromUtf8(c.mensagem));
            // A disabled edit cannot take the focus: the store is created disabled, and the
            // supplier is locked once the products or the instalments have been opened.
            if (c.edit->isEnabled())
                c.edit->setFocus();
            return false;
        }
        c.rotulo->setText(c.numerica ? BuscaCampoNumerico(campo, chave, tabela, db, valor)
                                     : BuscaCampo(campo, chave, tabela, db, valor));
    }
    return true;
}

// ------------------------------------------------------------------ field exits

void TFrm_DetalhesCabCompras::Edt_notaExit(Qt::FocusReason motivo)
{
    // Checks the note number on leaving its field. An empty number keeps the cursor, except
    // towards the order fields and the loading button; a filled one is looked up together with the
    // supplier and refused if that purchase already exists.
    const QString nota = Edt_nota->text().trimmed();
    if (nota.isEmpty()) {
        // The supplier's order comes first when the note is loaded from its XML, which brings the
        // number: towards the order or the loading buttons the empty number lets go.
        const QWidget* destino = QApplication::focusWidget();
        for (const QWidget* w : std::initializer_list<const QWidget*>{Edt_Pedido, BtnPedido, edt_Pedido2, edt_Pedido3,
                                                                        BtncarregaPedido, sbCarregarXML})
            if (destino == w)
                return;
        // The clerk's own Tab, Enter or click is told; a move the window makes keeps the cursor.
        if (motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason || motivo == Qt::MouseFocusReason)
            AvisoCabCompras(QStringLiteral("Informe o número da nota fiscal. Se a nota vem do XML, informe antes o "
                                           "pedido do fornecedor e clique em \"Carregar XML NF-e\": o número vem do XML."));
        Edt_nota->setFocus();
        return;
    }
    // Different suppliers may use the same note number, so without a supplier there is nothing to
    // compare yet. Edt_FornecExit makes the same test once the supplier is typed.
    const QVariant fornecedor = NumeroCabCompras(Edt_Fornec->text());
    if (fornecedor.isNull())
        return;
    if (!LinhaCabCompras(QStringLiteral("select first 1 NDOCUM from CABCOMPRAS where CDFRN = :CDFRN and NDOCUM = :NDOCUM"),
                         {{QStringLiteral("CDFRN"), fornecedor}, {QStringLiteral("NDOCUM"), nota}})
             .isEmpty()) {
        AvisoCabCompras(QStringLiteral("Este documento já foi cadastrado."));
        Edt_nota->clear();
        Edt_nota->setFocus();
    }
}

// The counterpart of Edt_notaExit for a clerk who types the number first: the same pair is looked
// up, but the supplier is what gets cleared. An empty number or "0" skips the lookup. The
// descriptions are refreshed only when no duplicate is found.
void TFrm_DetalhesCabCompras::Edt_FornecExit()
{
    const QString nota = Edt_nota->text().trimmed();
    const QVariant fornecedor = NumeroCabCompras(Edt_Fornec->text());
    if (!fornecedor.isNull() && !nota.isEmpty() && nota != QLatin1String("0")
        && !LinhaCabCompras(QStringLiteral("select first 1 NDOCUM from CABCOMPRAS where CDFRN = :CDFRN and NDOCUM = :NDOCUM"),
                            {{QStringLiteral("CDFRN"), fornecedor}, {QStringLiteral("NDOCUM"), nota}})
                .isEmpty()) {
        AvisoCabCompras(QStringLiteral("Nota fiscal já cadastrada para este fornecedor."));
        Edt_Fornec->clear();
        LblFornecedor1->clear();
        if (Edt_Fornec->isEnabled())
            Edt_Fornec->setFocus();
        return;
    }
    Descricoesf2();
}

// Refuses a date in the future and notices a change that makes the instalments out of date. It
// serves the field's exit and also ConfereDocumento, which needs the result: false stops the save.
bool TFrm_DetalhesCabCompras::Dtp_EmissaoExit()
{
    if (Dtp_Emissao->date() > QDate::currentDate()) {
        AvisoSimples(QStringLiteral("A data de emissão não pode ser maior do que a data do sistema."));
        Dtp_Emissao->setFocus();
        return false;
    }
    // DataGeracao is the date the instalments were last made from. With instalments made for the
    // 10th, typing the 12th marks them as outdated and hides the save. Typing the 10th again does
    // not lower the flag; that is done in ParcelasClick.
    if (Dtp_Emissao->date() != DataGeracao) {
        EmissaoAlterada = true;
        ParcelasConfirmadas = false;
        Salvar->hide();
    }
    return true;
}

// Like the emission date it may not lie in the future, but the instalments are not counted from
// it, so a change here leaves them confirmed.
bool TFrm_DetalhesCabCompras::Dtp_EntradaExit()
{
    if (Dtp_Entrada->date() > QDate::currentDate()) {
        AvisoSimples(QStringLiteral("A data de entrada não pode ser maior do que a data do sistema."));
        Dtp_Entrada->setFocus();
        return false;
    }
    return true;
}

void TFrm_DetalhesCabCompras::Edt_PgtoExit()
{
    // The payment kind is not a count of instalments: those are the terms of the "Cobrança" tab.
    const QString tipo = Edt_Pgto->text().trimmed();
    if (tipo.isEmpty() || tipo == QLatin1String("0") || tipo == QLatin1String("1"))
        return;
    AvisoCabCompras(QStringLiteral("Pagamento: 0 à vista ou 1 a prazo.\rAs parcelas são os prazos da aba \"Cobrança\", "
                                   "um prazo em dias para cada parcela."));
    // A wrong kind is replaced with 1, payment on terms, which is also the value a new purchase
    // starts with.
    Edt_Pgto->setText(QStringLiteral("1"));
    Edt_Pgto->setFocus();
}

// Runs when the clerk leaves term number indice, from 0 to 11. The text is compared with the terms
// last confirmed: 45 in place of 30 marks the terms as changed, lowers the confirmation and hides
// the save, while leaving the field untouched does nothing. The comparison is by text, so "030"
// also counts as a change.
void TFrm_DetalhesCabCompras::Edt_PrazoExit(int indice)
{
    PrazosAtuais[indice] = Edt_Prazo[indice]->text();
    if (PrazosAtuais[indice] != PrazosConfirmados[indice]) {
        PrazosAlterados = true;
        ParcelasConfirmadas = false;
        Salvar->hide();
    }
}

// Brings the note's total up to date. It first fills in the amounts the clerk has left to the
// items (products, ICMS, IPI) and then works out the total from the fields. The three Proposto
// flags record which amounts came from the items and may be replaced when the items change.
void TFrm_DetalhesCabCompras::Totaliza()
{
    // A typed purchase's products total is the items' sum until the clerk types the paper's figure
    // (the instalments are made of the note's total, which must not wait for a figure the items
    // window already shows).
    const std::optional<Decimal> digitado = Edt_Valor->ValorExato(2);
    // The former state is kept because the flag is about to change. Suppose the items gave 150,00
    // and are then all deleted: the new sum is zero and the flag goes down, yet the field still
    // has to go from 150,00 to 0,00, and this copy is what makes that happen.
    const bool proposto = TotalProposto;
    // The field is open to the items while it holds their figure or zero. A typed 148,00 is
    // neither, because typing lowered the flag, so it stays even where the items add up to 150,00.
    if (proposto || (digitado && digitado->units() == 0)) {
        const Decimal itens = TotalDosItensCompra(*ClientDataSetProdutos);
        TotalProposto = itens.units() != 0;
        if (TotalProposto || proposto)
            Edt_Valor->setText(FormataValorVenda(itens));
    }
    // The ICMS base and value likewise, while both are the items' or empty: the fiscal books
    // declare the note's ICMS as its items give it.
    const std::optional<Decimal> base = Edt_BaseIcms->ValorExato(2);
    const std::optional<Decimal> icms = Edt_ValIcms->ValorExato(2);
    const bool icmsProposto = IcmsProposto;
    // Items that came with the note leave its ICMS amounts alone. For the others, base and value
    // must both be zero, or both come from the items, so a figure typed in one of them is not
    // overwritten.
    if (!ItensDaNota && (icmsProposto || (base && base->units() == 0 && icms && icms->units() == 0))) {
        const ValoresFiscaisItemCompra dosItens = IcmsDosItensCompra(*ClientDataSetProdutos);
        IcmsProposto = dosItens.baseIcms != 0 || dosItens.icms != 0;
        if (IcmsProposto || icmsProposto) {
            Edt_BaseIcms->setText(FormataValorVenda(Decimal(dosItens.baseIcms, 2)));
            Edt_ValIcms->setText(FormataValorVenda(Decimal(dosItens.icms, 2)));
        }
    }
    // The IPI likewise: it is part of the note's total the instalments are made of.
    const std::optional<Decimal> ipi = edt_ValIpi->ValorExato(2);
    const bool ipiProposto = IpiProposto;
    // The same rule as for the ICMS with a single field: a typed IPI stays, and an IPI taken from
    // the items follows them down to zero.
    if (!ItensDaNota && (ipiProposto || (ipi && ipi->units() == 0))) {
        const Decimal dosItens = IpiDosItensCompra(*ClientDataSetProdutos);
        IpiProposto = dosItens.units() != 0;
        if (IpiProposto || ipiProposto)
            edt_ValIpi->setText(FormataValorVenda(dosItens));
    }
    // The fields are read again here and not taken from the values above, because the steps before
    // may have just rewritten them.
    ValoresDaNota v;
    v.substituicao = ValorDoCampoVenda(Edt_ValIcmsSubst->ValorExato(2));
    v.produtos = ValorDoCampoVenda(Edt_Valor->ValorExato(2));
    // Freight billed apart by the carrier is not part of the note.
    v.frete = RgFrete->ItemIndex() == 1 ? ValorDoCampoVenda(Edt_Frete->ValorExato(2)) : CentavosVenda(0);
    v.seguro = ValorDoCampoVenda(Edt_ValSeguro->ValorExato(2));
    v.outrasDespesas = ValorDoCampoVenda(Edt_ValOutrasDesp->ValorExato(2));
    v.ipi = ValorDoCampoVenda(edt_ValIpi->ValorExato(2));
    v.desconto = ValorDoCampoVenda(Edt_Desconto->ValorExato(2));
    LblTotalNota->setText(FormataValorVenda(TotalDaNotaVenda(v)));
}

// ------------------------------------------------------------------ orders

void TFrm_DetalhesCabCompras::BtncarregaPedidoClick()
{
    CarregaDadosPedido();
}

// Copies the header of a pending supplier order into the purchase: supplier, store, cost centre,
// terms and freight. The items are not brought here; CarregaProdutos does that when the products
// are opened. Returns false, with the cursor on the order, when the number is empty or no pending
// order has it.
bool TFrm_DetalhesCabCompras::CarregaDadosPedido()
{
    if (Edt_Pedido->text().trimmed().isEmpty()) {
        AvisoSimples(QStringLiteral("Obrigatório informar número do pedido"));
        Edt_Pedido->setFocus();
        return false;
    }
    Descricoesf2();
    // The join leaves out an order whose supplier is not registered, which is then reported like a
    // missing one. Situation 'P' restricts the search to orders still pending.
    const QVariantMap p = LinhaCabCompras(
        QStringLiteral("select c.* from CABPEDFORN c join FORNEC f on f.CDFRN = c.CDFRN "
                       "where c.NPEDIDO = :NPEDIDO and c.SITUACAO = 'P'"),
        {{QStringLiteral("NPEDIDO"), NumeroCabCompras(Edt_Pedido->text())}});
    if (p.isEmpty()) {
        AvisoCabCompras(QStringLiteral("Pedido inexistente ou já atendido."));
        Edt_Pedido->setFocus();
        return false;
    }
    auto texto = [&p](const QString& coluna) { return dbvalue::toString(p.value(coluna)).trimmed(); };
    // Zero hands the products total back to the items: Totaliza fills a zero field with their sum,
    // whereas an older figure would stay.
    Edt_Valor->setValue(0);
    Edt_Fornec->setText(texto(QStringLiteral("CDFRN")));
    ComboEmpresa->setText(texto(QStringLiteral("CDLOJA")));
    Edt_Centro->setText(texto(QStringLiteral("CDCUSTO")));
    // The current terms are updated together with the edits. Setting the text by code runs no exit
    // check, so the order's terms do not count as a change made by the clerk.
    for (int i = 0; i < 12; ++i) {
        Edt_Prazo[i]->setText(texto(QStringLiteral("PRAZO%1").arg(i + 1)));
        PrazosAtuais[i] = Edt_Prazo[i]->text();
    }
    Edt_Frete->setValue(dbvalue::toDecimal(p.value(QStringLiteral("FRETE")), 2).toDouble());
    // Looks the names up a second time, since supplier, store and cost centre have just been
    // replaced by the order's.
    Descricoesf2();
    Totaliza();
    return true;
}

// Tells whether the order typed in the edit is pending for this purchase's supplier and store; an
// order of another supplier gets the same message as one that does not exist. The two output
// pointers may be null and are written only on success.
bool TFrm_DetalhesCabCompras::PedidoPendente(QLineEdit* edit, int* fornecedor, QString* loja)
{
    const QVariantMap p = LinhaCabCompras(
        QStringLiteral("select CDFRN, CDLOJA from CABPEDFORN where NPEDIDO = :NPEDIDO and SITUACAO = 'P' "
                       "and CDFRN = :CDFRN and CDLOJA = :CDLOJA"),
        {{QStringLiteral("NPEDIDO"), NumeroCabCompras(edit->text())},
         {QStringLiteral("CDFRN"), NumeroCabCompras(Edt_Fornec->text())},
         {QStringLiteral("CDLOJA"), Loja()}});
    if (p.isEmpty()) {
        AvisoCabCompras(QStringLiteral("Pedido inexistente ou já atendido."));
        if (edit->isEnabled())
            edit->setFocus();
        return false;
    }
    if (fornecedor)
        *fornecedor = p.value(QStringLiteral("CDFRN")).toInt();
    if (loja)
        *loja = dbvalue::toString(p.value(QStringLiteral("CDLOJA")));
    return true;
}

// Fills the item table with what is still to be received from up to three orders. The orders are
// checked before the first row is appended, so a refused one leaves the table as it was.
// Afterwards Totaliza takes up the new items.
void TFrm_DetalhesCabCompras::CarregaProdutos()
{
    if (LinhaCabCompras(QStringLiteral("select NPEDIDO from CABPEDFORN where NPEDIDO = :NPEDIDO"),
                        {{QStringLiteral("NPEDIDO"), NumeroCabCompras(Edt_Pedido->text())}})
            .isEmpty()) {
        AvisoCabCompras(QStringLiteral("Pedido inexistente."));
        return;
    }
    // The second and third orders serve the same supplier and store as the first, and are pending.
    QList<QLineEdit*> pedidos{Edt_Pedido};
    for (QLineEdit* e : {edt_Pedido2, edt_Pedido3}) {
        if (e->text().trimmed().isEmpty())
            continue;
        if (!PedidoPendente(e, nullptr, nullptr))
            return;
        pedidos << e;
    }
    MemTable& t = *ClientDataSetProdutos;
    for (QLineEdit* e : pedidos) {
        Query q(DmQuiroval->DbQuiroval);
        // The product is joined loosely, so an order line whose product is not registered still
        // comes in, with an empty description. ConfereDocumento counts such rows and refuses the
        // save until they are registered.
        q.setSql(QStringLiteral(
            "select m.CDMRC, m.COR, m.CDLOJA, m.QUANTPED, coalesce(m.QUANTATEND, 0) as QUANTATEND, m.DESCONTO, m.PRUNIT, "
            "m.IPI, d.DESCRMERC, d.IPICOMPRA from MERCPEDFORNEC m join CABPEDFORN c on c.NPEDIDO = m.NPEDIDO "
            "left join MERCAD d on d.CDMRC = m.CDMRC left join LOJA l on l.CDLOJA = m.CDLOJA "
            "where m.NPEDIDO = :NPEDIDO order by m.SEQUENCIA"));
        q.setParam(QStringLiteral("NPEDIDO"), NumeroCabCompras(e->text()));
        for (q.open(); !q.eof(); q.next()) {
            // Only the balance of the line is brought: 10 ordered with 4 already received gives an
            // item of 6. A null received quantity was turned into 0 by the query.
            const double saldo = SaldoPedidoFornecedor(q.fieldByName(QStringLiteral("QUANTPED")).asFloat(),
                                                               q.fieldByName(QStringLiteral("QUANTATEND")).asFloat());
            // A line served in full, or beyond its quantity, brings nothing more to receive.
            if (saldo <= 0)
                continue;
            const QString descricao = q.fieldByName(QStringLiteral("DESCRMERC")).asString();
            t.append();
            // The numbering runs on across the orders: three lines from the first take 1 to 3 and
            // the second starts at 4. Lines skipped above use up no number.
            t.fieldByName(QStringLiteral("ITEM")) = ProximoItem++;
            t.fieldByName(QStringLiteral("CDFRN")) = NumeroCabCompras(Edt_Fornec->text());
            t.fieldByName(QStringLiteral("NDOCUM")) = Edt_nota->text().trimmed();
            t.fieldByName(QStringLiteral("CDMRC")) = q.fieldByName(QStringLiteral("CDMRC")).asString();
            t.fieldByName(QStringLiteral("COR")) = q.fieldByName(QStringLiteral("COR")).asString();
            t.fieldByName(QStringLiteral("CDLOJA")) = q.fieldByName(QStringLiteral("CDLOJA")).asString();
            t.fieldByName(QStringLiteral("DESCRMERC")) = descricao;
            t.fieldByName(QStringLiteral("DESCRICAO")) = descricao;
            // Each item remembers its order. DadosDaCompra passes the number on, so the posting
            // can tell which of the three orders an item belongs to.
            t.fieldByName(QStringLiteral("nPedido")) = e->text().trimmed();
            t.fieldByName(QStringLiteral("QUANTFAT")) = saldo;
            t.fieldByName(QStringLiteral("DESCONTO")) = q.fieldByName(QStringLiteral("DESCONTO")).asFloat();
            t.fieldByName(QStringLiteral("PRUNIT")) = q.fieldByName(QStringLiteral("PRUNIT")).asFloat();
            // Two different sources: the IPI comes from the order line, while PERCIPI is the
            // product's own IPICOMPRA.
            t.fieldByName(QStringLiteral("IPI")) = q.fieldByName(QStringLiteral("IPI")).asFloat();
            t.fieldByName(QStringLiteral("PERCIPI")) = q.fieldByName(QStringLiteral("IPICOMPRA")).asFloat();
            // Written as zeros and not left null, so the rows carry definite numbers. The amounts
            // a note would give, such as VLITEM and BASEICMS, are not set here and remain empty.
            for (const char* zero : {"PERCICMS", "DESCONTORATEIO", "FRETE", "FRETEUNIT"})
                t.fieldByName(QLatin1String(zero)) = 0.0;
            t.fieldByName(QStringLiteral("CDMRCFRN")) = QString();
            t.fieldByName(QStringLiteral("MUDA")) = QStringLiteral("S");
            t.fieldByName(QStringLiteral("MUDAVENDA")) = QStringLiteral("N");
            t.fieldByName(QStringLiteral("MUDAFORN")) = QStringLiteral("N");
            t.post();
        }
    }
    Totaliza();
}

// Supplier and first order are locked once the products or instalments are opened, because the
// rows made from then on carry copies of them. A supplier changed afterwards would no longer match
// its items.
void TFrm_DetalhesCabCompras::DesabilitaBotoes()
{
    for (QWidget* w : std::initializer_list<QWidget*>{Edt_Pedido, BtnPedido, Edt_Fornec, BtnFornecini})
        w->setEnabled(false);
}

// Opens the products window once supplier, store and note number are known, as the item rows copy
// these. On the first opening the items of the typed orders are loaded. After the window closes
// the totals are made again and the visit is recorded for MostraSalvar.
void TFrm_DetalhesCabCompras::MercadoriasClick()
{
    struct Exigido {
        QLineEdit* edit;
        QString valor;
        const char* mensagem;
    };
    const Exigido exigidos[] = {{Edt_Fornec, Edt_Fornec->text().trimmed(), "Informe o código do fornecedor."},
                                {ComboEmpresa, Loja(), "Informe a empresa."},
                                {Edt_nota, Edt_nota->text().trimmed(), "Informe o número do documento."}};
    for (const Exigido& e : exigidos)
        if (e.valor.isEmpty()) {
            BipeCabCompras(QString::fromUtf8(e.mensagem));
            if (e.edit->isEnabled())
                e.edit->setFocus();
            return;
        }
    if (PrecoDiferente) {
        AvisoCabCompras(QStringLiteral("Existem produtos com preços diferentes do Pedido de Compra"));
        return;
    }
    DesabilitaBotoes();
    // The orders are loaded just before the first visit. On later visits they would be appended a
    // second time, and items that came with the note take their place altogether.
    if (!ProdutosMostrados && !ItensDaNota && !Edt_Pedido->text().trimmed().isEmpty())
        CarregaProdutos();
    const QString caption = QStringLiteral("Produtos de compras da nota fiscal nº ") + Edt_nota->text().trimmed()
                            + QStringLiteral(" do fornecedor ") + LblFornecedor1->text();
    if (ListaProdutos)
        ListaProdutos(*this, caption);
    else
        PageControl1->setCurrentWidget(TabProdutos);
    // Items may have been included, altered or deleted in the window, so the amounts that follow
    // them are refreshed before the clerk sees the header again.
    Totaliza();
    ProdutosMostrados = true;
    MostraSalvar();
}

void TFrm_DetalhesCabCompras::sbCarregarXMLClick()
{
    if (Edt_Pedido->text().trimmed().isEmpty()) {
        AvisoSimples(QStringLiteral("Obrigatório informar número do pedido"));
        Edt_Pedido->setFocus();
        return;
    }
    ExtraiDadosXML20();
}

// Makes the instalments when they are missing or outdated and opens their window. Instalments
// already confirmed are shown as they stand, with the clerk's alterations. Closing the window
// confirms them together with the terms they were made from.
void TFrm_DetalhesCabCompras::ParcelasClick()
{
    struct Exigido {
        QLineEdit* edit;
        bool vazio;
        const char* mensagem;
    };
    // The items' sum stands for a products total the clerk left empty.
    Totaliza();
    const QString produtos = Edt_Valor->text().trimmed();
    // The conditions are worked out once, after Totaliza, and reported in this order. The products
    // total is tested by its text, where "0,00" counts as not filled in.
    const Exigido exigidos[] = {
        {Edt_Fornec, Edt_Fornec->text().trimmed().isEmpty(), "Informe o código do fornecedor."},
        {ComboEmpresa, Loja().isEmpty(), "Informe a empresa."},
        {Edt_Valor, produtos.isEmpty() || produtos == QLatin1String("0,00"), "Informe o valor do total dos produtos."}};
    for (const Exigido& e : exigidos)
        if (e.vazio) {
            BipeCabCompras(QString::fromUtf8(e.mensagem));
            if (e.edit->isEnabled())
                e.edit->setFocus();
            return;
        }
    DesabilitaBotoes();
    if (EmissaoAlterada || PrazosAlterados) {
        const QString pergunta =
            EmissaoAlterada
                ? QStringLiteral("Você mudou a data de emissão, o sistema vai incluir novos vencimentos, deseja continuar ?")
                : QStringLiteral("Você mudou os prazos de pagamento, o sistema vai incluir novos vencimentos, deseja continuar ?");
        // Answering no leaves the old instalments and the flags as they are, so the same question
        // comes back at the next click.
        if (!AvisoUsuario(pergunta, QStringLiteral("SN"), QStringLiteral("P")))
            return;
        // All rows go, including those altered or typed by hand, and CarregaParcelas below builds
        // new ones from the present date and terms.
        ClientDataSetParcelas->emptyTable();
        EmissaoAlterada = PrazosAlterados = ParcelasConfirmadas = false;
    }
    // From here on this is the date that Dtp_EmissaoExit compares with to notice a change.
    DataGeracao = Dtp_Emissao->date();
    // If the clerk deleted the last instalment in the window, the confirmation no longer holds and
    // a new set is made.
    if (ClientDataSetParcelas->isEmpty())
        ParcelasConfirmadas = false;
    if (!ParcelasConfirmadas && !CarregaParcelas())
        return;
    const QString caption = QStringLiteral("Parcelas de compra da nota fiscal nº ") + Edt_nota->text().trimmed();
    if (ListaParcelas)
        ListaParcelas(*this, caption);
    else
        PageControl1->setCurrentWidget(TabCobranca);
    ParcelasConfirmadas = true;
    // The confirmed copy is taken after the window has closed. Edt_PrazoExit measures later edits
    // against it, so retyping the same term is not a change.
    PrazosConfirmados = PrazosAtuais;
    MostraSalvar();
}

// Appends one instalment with the header's supplier, note and store. Account and payment means
// come from the store's parameters, and the clerk can change them later in the dialog. The carrier
// is null except in the freight instalment.
void TFrm_DetalhesCabCompras::InsereParcela(int numero, const QDate& vencimento, const Decimal& valor,
                                            const QString& historico, const QVariant& transportador)
{
    MemTable& t = *ClientDataSetParcelas;
    // An instalment may be inserted before the table has been built; it is then defined here with
    // the same fields as usual.
    if (!t.active())
        DefineTabelaParcelasCompra(t);
    const ParametrosLoja parametros = ParametrosDaLojaAtual();
    const QString conta = TextoDoParametro(parametros.codContaCompra);
    t.append();
    t.fieldByName(QStringLiteral("CDFRN")) = NumeroCabCompras(Edt_Fornec->text());
    t.fieldByName(QStringLiteral("NDOCUM")) = Edt_nota->text().trimmed();
    t.fieldByName(QStringLiteral("NPARCELA")) = numero;
    t.fieldByName(QStringLiteral("CDLOJA")) = Loja();
    // A store without a purchase account in its parameters gives null here, which the grid shows
    // as an empty account name.
    t.fieldByName(QStringLiteral("CODCONTA")) = NumeroCabCompras(conta);
    t.fieldByName(QStringLiteral("DTVENCIM")) = vencimento;
    t.fieldByName(QStringLiteral("VALOR")) = valor.toDouble();
    t.fieldByName(QStringLiteral("OBS")) = historico;
    t.fieldByName(QStringLiteral("CDMPG")) = parametros.cdMpgRecNf.trimmed();
    t.fieldByName(QStringLiteral("CHEQUE")) = QString();
    t.fieldByName(QStringLiteral("CDFRNFRETE")) = transportador;
    t.post();
}

// Makes the instalments from the note's total and the filled terms, and returns false when the
// terms are refused. The rows are appended to what is in the table, so the caller empties an
// outdated set first.
bool TFrm_DetalhesCabCompras::CarregaParcelas()
{
    bool algum = false;
    for (QLineEdit* e : Edt_Prazo)
        algum = algum || !e->text().trimmed().isEmpty();
    if (!algum) {
        // One instalment due on the emission date.
        Edt_Prazo[0]->setText(QStringLiteral("0"));
        PrazosAtuais[0] = Edt_Prazo[0]->text();
    }
    // With the freight in the note, a total of 1.000,00 and a freight of 100,00 leave 900,00 for
    // the terms, and the freight follows as its own instalment of 100,00. With the freight billed
    // apart, the total does not contain it: the whole amount goes to the terms and the freight is
    // added on top.
    const Decimal frete = ValorDoCampoVenda(Edt_Frete->ValorExato(2));
    Decimal valor = ValorDoTextoVenda(LblTotalNota->text()).value_or(CentavosVenda(0));
    // Freight in the note has its own instalment, to the carrier.
    if (RgFrete->ItemIndex() == 1)
        valor = CentavosVenda(valor.units() - frete.units());   // both at two decimals
    // The division is refused by a message; an empty message means the list is valid. Nothing has
    // been inserted up to this point, so a refusal leaves the table alone.
    const ParcelasDosPrazos p = ParcelasDaVenda(Prazos(), valor);
    if (!p.mensagem.isEmpty()) {
        AvisoCabCompras(p.mensagem);
        return false;
    }
    // Keeps the highest number used, not the count, because empty terms in between leave gaps in
    // the numbering.
    int maior = 0;
    for (const ParcelaDoPrazo& parcela : p.parcelas) {
        // The days of each term are counted from the emission date, not from the entry date. This
        // is why a new emission date makes the instalments outdated.
        InsereParcela(parcela.numero, SomaDias(parcela.dias, Dtp_Emissao->date()), parcela.valor,
                      QStringLiteral("PAGAMENTO DE DUPLICATA"), QVariant());
        maior = std::max(maior, parcela.numero);
    }
    // The freight instalment follows the highest number: numbered after the count of terms it
    // would repeat the number of a later term (terms 1 and 3 give 1, 3 and then 4, not 3 again).
    if (frete.units() > 0)
        InsereParcela(maior + 1, Dtp_Emissao->date(), frete, QStringLiteral("FRETE"),
                      NumeroCabCompras(Edt_Transportador->text()));
    ClientDataSetParcelas->first();
    return true;
}

// ------------------------------------------------------------------ the save

void TFrm_DetalhesCabCompras::SalvarClick()
{
    SalvaDocumento();
}

// The checks before the save, stopping at the first failure. Missing rows, dates and terms come
// first, then the access key and the items, and the orders last. Some of them also change the
// form: they may hide the save button or rewrite the key without its blanks.
bool TFrm_DetalhesCabCompras::ConfereDocumento()
{
    MemTable& itens = *ClientDataSetProdutos;
    if (itens.isEmpty()) {
        AvisoCabCompras(QStringLiteral("Está compra está sem produtos."));
        return false;
    }
    if (ClientDataSetParcelas->isEmpty()) {
        AvisoCabCompras(QStringLiteral("Está compra está sem vencimentos."));
        return false;
    }
    // The exit methods are used for their result as well. A newly changed emission date is noticed
    // here even if the field was not left, and it lowers the confirmation of the instalments.
    if (!Dtp_EmissaoExit() || !Dtp_EntradaExit())
        return false;
    // The exit rules of the field being edited run first.
    {
        const QScopedValueRollback<bool> semSaida(avisando_, false);
        Edt_Desconto->setFocus();
    }
    // Tested after the focus move above, since an edited term raises the flag when its field is
    // left. Tested earlier, a term still being typed would go unnoticed.
    if (PrazosAlterados) {
        AvisoCabCompras(QStringLiteral("Você alterou os prazos de pagamento, clique em vencimentos para recalcular as parcelas."));
        Salvar->hide();
        return false;
    }
    if (Edt_nota->text().trimmed().isEmpty()) {
        BipeCabCompras(QStringLiteral("Informe o número do documento."));
        return false;
    }
    if (Edt_Prazo[0]->text().trimmed().isEmpty()) {
        BipeCabCompras(QStringLiteral("Informe o primeiro prazo de pagamento."));
        return false;
    }
    // An empty answer means the key is accepted or absent. Otherwise the header tab is brought
    // forward first, so that the cursor lands on a visible field.
    if (const QString recusa = RecusaChave(); !recusa.isEmpty()) {
        AvisoCabCompras(recusa);
        PageControl1->setCurrentWidget(TabDados);
        Edt_Chave->setFocus();
        return false;
    }
    // One walk gathers both facts about the items: how many have no description, which means they
    // are not registered, and whether one differs in price from its order. The price flag is made
    // anew here on each save.
    int semCadastro = 0;
    PrecoDiferente = false;
    {
        const int atual = itens.recNo();
        DataSet::ControlsDisabled parado(itens);
        for (itens.first(); !itens.eof(); itens.next()) {
            if (itens.fieldByName(QStringLiteral("DESCRMERC")).asString().trimmed().isEmpty())
                ++semCadastro;
            if (itens.fieldByName(QStringLiteral("PrUnitPedDif")).asBoolean())
                PrecoDiferente = true;
        }
        // Puts the grid back on the row the clerk had selected before the walk.
        itens.moveTo(atual);
    }
    if (semCadastro > 0) {
        AvisoCabCompras(QStringLiteral("Existem %1 produto(s) não cadastrado(s). Entre em PRODUTOS e proceda o cadastramento")
                            .arg(semCadastro));
        return false;
    }
    if (PrecoDiferente) {
        AvisoCabCompras(QStringLiteral("Existem produtos com preços diferentes do Pedido de Compra"));
        return false;
    }
    // The orders the purchase serves, the first among them, are checked again: they may have
    // been served meanwhile, or typed over after they were loaded.
    for (QLineEdit* e : {Edt_Pedido, edt_Pedido2, edt_Pedido3})
        if (!e->text().trimmed().isEmpty() && !PedidoPendente(e, nullptr, nullptr))
            return false;
    // Without the data module the entry may be complete, but there is no database to post it to.
    return DmQuiroval != nullptr;
}

// Posts the purchase inside the transaction it receives, neither starting nor ending one of its
// own. The entry is copied first, so an error in reading the form comes before the first write.
// Returns the note number of the saved purchase.
QVariant TFrm_DetalhesCabCompras::GravaDocumento(Transaction& transacao)
{
    CompraLancada compra = DadosDaCompra();
    // The posting reports its stages through this function. Events are processed so that the label
    // is repainted during the work, and user input is held back so that a second click cannot
    // start another save in the middle of the first.
    compra.etapa = [this](const QString& texto) {
        LblStatus->setText(texto);
        LblStatus->show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    if (Lancamento)
        Lancamento(transacao, compra);
    // The posting may have changed the orders served, so their open queries are closed and do not
    // go on showing the old rows. A purchase without a first order skips this.
    if (compra.pedidos[0] > 0)
        for (Query* q : {DmQuiroval->Qr_CabPedForn, DmQuiroval->Qr_MercPedForn})
            if (q)
                q->close();
    LblStatus->hide();
    return compra.nota;
}

// The save failed: the stage text left by the posting is taken away, and the entry stays as it was
// for another attempt.
void TFrm_DetalhesCabCompras::AoRecusar(const std::exception&)
{
    LblStatus->hide();
}

void TFrm_DetalhesCabCompras::AposReabrir(const QVariant&)
{
    // The print is the list's, of its current row: the purchase just saved.
    if (AvisoUsuario(QStringLiteral("Deseja imprimir a compra agora ?"), QStringLiteral("SN"), QStringLiteral("P"))
        && ImprimeCompra)
        protegido([&] { ImprimeCompra(*this); });
}

// Returns the reason for refusing the NF-e key, or an empty text when there is none. The key is
// optional, and an empty one is accepted. The supplier's two registrations, the model, the series
// and the note number are handed to the check, so that the key is compared with the note being
// entered.
QString TFrm_DetalhesCabCompras::RecusaChave()
{
    const QString chave = CaracteresCnpj(Edt_Chave->text());
    // The edit is rewritten without blanks, so the clerk sees the key in the form in which it was
    // checked.
    Edt_Chave->setText(chave);
    if (chave.isEmpty() || !DmQuiroval)
        return QString();
    const QVariantMap fornecedor = BuscaLinha(DmQuiroval->DbQuiroval, QStringLiteral("select CGC, CPF from FORNEC where CDFRN = :CDFRN"),
                                              {{QStringLiteral("CDFRN"), NumeroCabCompras(Edt_Fornec->text())}});
    return RecusaChaveNfe(chave, {dbvalue::toString(fornecedor.value(QStringLiteral("CGC"))),
                                  dbvalue::toString(fornecedor.value(QStringLiteral("CPF"))), Edt_Modelo->text(),
                                  Edt_serie->text(), Edt_nota->text()});
}

// Copies the whole entry into one structure, so that the posting works without touching the form
// or its tables. The header comes from the declared columns, the items and instalments from the
// two tables, and the rest from the store's parameters and the session.
CompraLancada TFrm_DetalhesCabCompras::DadosDaCompra() const
{
    // With nothing selected there is no position to map to a code, so the save is refused with a
    // message for the clerk.
    if (CbxFrete->currentIndex() < 0)
        throw ErroDeEntrada(QStringLiteral("Escolha por conta de quem é o frete."));
    CompraLancada c;
    c.cabecalho = ValoresCabecalho();
    // What the posting works by, as the header row holds it.
    QVariantMap coluna;
    // The list of column and value pairs is turned into a map, so that the lines below can read by
    // column name whatever the order of the declaration.
    for (const auto& [nome, valor] : c.cabecalho)
        coluna.insert(nome, valor);
    c.loja = coluna.value(QStringLiteral("CDLOJA")).toString();
    c.fornecedor = coluna.value(QStringLiteral("CDFRN")).toInt();
    c.nota = coluna.value(QStringLiteral("NDOCUM")).toString();
    c.emissao = coluna.value(QStringLiteral("DTEMISSAO")).toDate();
    c.entrada = coluna.value(QStringLiteral("DTENTR")).toDate();
    const char* const pedidos[] = {"NPEDIDO", "NPEDIDO2", "NPEDIDO3"};
    // An empty order is null in the header and becomes 0 here, which stands for "no order";
    // GravaDocumento tests for a number above 0.
    for (int i = 0; i < 3; ++i)
        c.pedidos[i] = coluna.value(QLatin1String(pedidos[i])).toInt();
    const ParametrosLoja parametros = ParametrosDaLojaAtual();
    c.pagar = coluna.value(QStringLiteral("PAGAR")).toString() == QLatin1String("S");
    c.rateio = parametros.rateioCompras;
    c.planoCompra = parametros.cdPlanCompra;
    c.planoFrete = parametros.cdPlanFrete;
    c.centroCusto = coluna.value(QStringLiteral("CDCUSTO")).toString();
    c.usuario = sessao::UsuarioAtual().left(10);
    // Taken once for the whole purchase, so that whatever the posting stamps with it carries the
    // same moment.
    c.momento = QDateTime::currentDateTime();

    MemTable& itens = *ClientDataSetProdutos;
    {
        // The row number is saved and the grid held still during the walk, then both are restored.
        // The method is const for the form, yet it does move the table's cursor.
        const int atual = itens.recNo();
        DataSet::ControlsDisabled parado(itens);
        for (itens.first(); !itens.eof(); itens.next()) {
            auto texto = [&itens](const char* n) { return itens.fieldByName(QLatin1String(n)).asString().trimmed(); };
            auto numero = [&itens](const char* n) { return itens.fieldByName(QLatin1String(n)).asFloat(); };
            // Keeps null apart from zero for the amounts that come from the note. An item typed by
            // hand has none of them and passes null on; a zero would say that the note itself gave
            // 0,00.
            auto daNota = [&itens](const char* n) {
                const Field& v = itens.fieldByName(QLatin1String(n));
                return v.isNull() ? QVariant() : QVariant(v.asFloat());
            };
            ItemCompraLancado i;
            i.item = itens.fieldByName(QStringLiteral("ITEM")).asInteger();
            i.produto = texto("CDMRC");
            i.cor = itens.fieldByName(QStringLiteral("COR")).asString();
            i.loja = texto("CDLOJA");
            // An item without an order has an empty text here, which converts to 0.
            i.pedido = texto("nPedido").toInt();
            i.quantidade = numero("QUANTFAT");
            i.validade = itens.fieldByName(QStringLiteral("Validade")).asDate();
            i.prunit = numero("PRUNIT");
            i.desconto = numero("DESCONTO");
            i.frete = numero("FRETE");
            i.ipi = numero("IPI");
            i.descontoRateio = numero("DESCONTORATEIO");
            i.freteUnit = numero("FRETEUNIT");
            i.percIpi = numero("PERCIPI");
            i.percIcms = numero("PERCICMS");
            i.prvenda = numero("PRVENDA");
            i.margem = numero("MARGEM");
            i.muda = texto("MUDA");
            i.mudaVenda = texto("MUDAVENDA");
            i.mudaForn = texto("MUDAFORN");
            i.cdmrcFrn = texto("CDMRCFRN");
            i.cfop = texto("CFOP");
            i.ncm = texto("NCM");
            i.palet = texto("Palet");
            i.prat = texto("Prat");
            i.lote = texto("Lote");
            i.vlItem = daNota("VLITEM");
            i.baseIcms = daNota("BASEICMS");
            i.valorIcms = daNota("VALORICMS");
            i.baseIcmsSt = daNota("BASEICMSST");
            i.pIcmsSt = daNota("pICMSST");
            i.vIcmsSt = daNota("vICMSST");
            i.vlDesc = daNota("VLDESC");
            c.itens << i;
        }
        itens.moveTo(atual);
    }
    MemTable& parcelas = *ClientDataSetParcelas;
    {
        const int atual = parcelas.recNo();
        DataSet::ControlsDisabled paradas(parcelas);
        for (parcelas.first(); !parcelas.eof(); parcelas.next()) {
            auto campo = [&parcelas](const char* n) -> const Field& { return parcelas.fieldByName(QLatin1String(n)); };
            ParcelaCompraLancada p;
            // Null becomes 0 in carrier and account, so 0 stands for "none" in the posted
            // instalment. A carrier above 0 marks the instalment of the freight.
            p.transportador = campo("CDFRNFRETE").isNull() ? 0 : campo("CDFRNFRETE").asInteger();
            p.conta = campo("CODCONTA").isNull() ? 0 : campo("CODCONTA").asInteger();
            p.parcela = campo("NPARCELA").asInteger();
            p.vencimento = campo("DTVENCIM").asDate();
            p.meio = campo("CDMPG").asString().trimmed();
            // Cents are rounded and not cut: 19,99 held as a floating-point number times 100 is
            // 1998.9999..., which truncation would turn into 1998 and rounding makes 1999.
            p.valor = std::llround(campo("VALOR").asFloat() * 100);
            p.historico = campo("OBS").asString();
            p.cheque = campo("CHEQUE").asString().trimmed();
            // Generated instalments have no cheque type. They get -1, the same value the
            // instalment dialog stores when no option is marked.
            p.tipoCheque = campo("TIPOCHEQUE").isNull() ? -1 : campo("TIPOCHEQUE").asInteger();
            c.parcelas << p;
        }
        parcelas.moveTo(atual);
    }
    return c;
}

// ------------------------------------------------------------------ leaving

void TFrm_DetalhesCabCompras::SairClick()
{
    if (!AvisoUsuario(QStringLiteral(" Desejar sair sem salvar ?"), QStringLiteral("SN"), QStringLiteral("P")))
        return;
    if (DmQuiroval) {
        GravaTransacao(DmQuiroval->DbQuiroval.defaultTransaction());
        if (Query* lista = DmQuiroval->Qr_CabCompras)
            protegido([&] {
                // The purchase list is opened again only if it is closed and has a statement to
                // run; an open one keeps its position.
                if (!lista->active() && !lista->sqlText().trimmed().isEmpty())
                    lista->open();
            });
    }
    Fecha();
}

// Ends the form's work once, however it is closed: pending changes are rolled back, the queries
// used are closed and the form is destroyed.
void TFrm_DetalhesCabCompras::FormClose()
{
    // Closing can be signalled more than once. The flag keeps the rollback and the destruction
    // from being repeated.
    if (fechado_)
        return;
    fechado_ = true;
    if (DmQuiroval)
        DesfazTransacao(DmQuiroval->DbQuiroval.defaultTransaction());
    protegido([&] { FechaArquivos(); });
    if (Frm_principal)
        Frm_principal->FechaTabelasAuxiliares();
    // Destroyed later from the event loop and not at once, because a handler of this same form may
    // still be running.
    deleteLater();
}

void TFrm_DetalhesCabCompras::FechaArquivos()
{
    if (!DmQuiroval)
        return;
    // The auxiliary queries are closed before the Banco2 connection below, and each pointer is
    // tested because a query may not have been created.
    for (Query* q : {DmQuiroval->IBQAux1Banco2, DmQuiroval->IbqAux2Banco2, DmQuiroval->IbqAux3Banco2})
        if (q)
            q->close();
    if (DmQuiroval->Banco2.connected())
        DmQuiroval->Banco2.close();
    for (Query* q : {DmQuiroval->Qr_MercCompras, DmQuiroval->Qr_ParcCompras})
        if (q)
            q->close();
}

// ------------------------------------------------------------------ keys, colours and exits

void TFrm_DetalhesCabCompras::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_PageDown) {
        SalvarClick();
        return;
    }
    // The third action, which the instalment dialog uses to save, is left empty: in this form Page
    // Down saves, as handled above. The fourth leaves the form.
    if (TeclaDeEntrada(focusWidget(), event, {[this] { focusNextChild(); }, [this] { focusPreviousChild(); }, {},
                                              [this] { reject(); }}))
        return;
    QDialog::keyPressEvent(event);
}

// Watches the edits and the two dates for three things: shortcuts before the field sees the key,
// the colour of the field in use, and the checks on leaving a field. Returning true keeps a
// handled key from the edit.
bool TFrm_DetalhesCabCompras::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        // P and V open the products and the due dates from the header fields, before the field
        // refuses the letter.
        const bool cabecalho = watched != Edt_Chave && watched != Edt_Modelo && watched != Edt_serie
                               && watched != Edt_Centro && watched->parent() != nullptr
                               && qobject_cast<QLineEdit*>(watched) != nullptr;
        // The four edits left out above accept letters, so P and V must remain typeable there.
        // Requiring no modifier leaves Ctrl+V free to paste into the other fields.
        if (cabecalho && tecla->modifiers() == Qt::NoModifier
            && (tecla->key() == Qt::Key_P || tecla->key() == Qt::Key_V)) {
            if (tecla->key() == Qt::Key_P)
                protegido([&] { MercadoriasClick(); });
            else
                protegido([&] { ParcelasClick(); });
            return true;
        }
        // Handled here as well as in keyPressEvent, so that an edit or date field cannot use the
        // key before the form sees it.
        if (tecla->key() == Qt::Key_PageDown) {
            SalvarClick();
            return true;
        }
        // Enter on an empty term goes on to the model.
        for (QLineEdit* e : Edt_Prazo)
            if (watched == e && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)
                && e->text().trimmed().isEmpty()) {
                Edt_Modelo->setFocus();
                return true;
            }
        if (TeclaDeEntrada(watched, tecla, {[this] { focusNextChild(); }, [this] { focusPreviousChild(); }, {}, {}}))
            return true;
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        if (auto* w = qobject_cast<QWidget*>(watched); w && Frm_principal) {
            // The palette is copied, changed in its background colour alone and set back, so the
            // other colours of the widget stay. The main window supplies one colour for entering
            // and another for leaving.
            QPalette p = w->palette();
            p.setColor(QPalette::Base, Frm_principal->CoresEdicao(event->type() == QEvent::FocusIn ? QStringLiteral("E")
                                                                                                  : QStringLiteral("S")));
            w->setPalette(p);
        }
    if (event->type() == QEvent::FocusOut && !avisando_ && !saindo_ && SaidaDoUsuario(event)) {
        // Held up during the whole check. A message box or a setFocus inside it takes the focus
        // from another field, and without the flag that loss would start a second check within the
        // first.
        const QScopedValueRollback<bool> saindoDoCampo(avisando_, true);
        protegido([&] {
            if (watched == Edt_nota) {
                Edt_notaExit(static_cast<QFocusEvent*>(event)->reason());
            } else if (watched == Edt_Fornec) {
                Edt_FornecExit();
            } else if (watched == Edt_Pgto) {
                Edt_PgtoExit();
            } else if (watched == Dtp_Emissao) {
                Dtp_EmissaoExit();
            } else if (watched == Dtp_Entrada) {
                Dtp_EntradaExit();
            } else if (watched == edt_Pedido2 || watched == edt_Pedido3) {
                auto* e = static_cast<QLineEdit*>(watched);
                // Without a supplier the lookup could not match, as PedidoPendente also compares
                // the supplier, so the order is not tested until there is one. CarregaProdutos and
                // ConfereDocumento test it again.
                if (!e->text().trimmed().isEmpty() && !Edt_Fornec->text().trimmed().isEmpty())
                    PedidoPendente(e, nullptr, nullptr);
            } else if (watched == ComboEmpresa || watched == Edt_CfOp || watched == Edt_Transportador
                       || watched == Edt_Centro || watched == Edt_Chave) {
                Descricoesf2();
            } else {
                // Finds which of the twelve terms was left and passes on its index. An edit not
                // treated above and not among the terms, such as an amount, matches nothing here.
                for (int i = 0; i < 12; ++i)
                    if (watched == Edt_Prazo[i])
                        Edt_PrazoExit(i);
            }
        });
    }
    return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------------ lookups

void TFrm_DetalhesCabCompras::MenuItem1Click()
{
    BuscaTelaCampo b{DmQuiroval->Qr_CabPedForn,
                     QStringLiteral("select c.*, f.RAZAO from CABPEDFORN c join FORNEC f on f.CDFRN = c.CDFRN "
                                    "where c.SITUACAO = 'P' and c.CDLOJA = :CDLOJA"),
                     QStringLiteral("CABPEDFORN c join FORNEC f on f.CDFRN = c.CDFRN"),
                     {},
                     QStringLiteral("where c.SITUACAO = 'P'"),
                     QStringLiteral(" order by c.NPedido"),
                     {{QStringLiteral("NPedido"), QStringLiteral("Pedido")},
                      {QStringLiteral("Razao"), QStringLiteral("Fornecedor"), 580},
                      {QStringLiteral("DtPedido"), QStringLiteral("Data")},
                      {QStringLiteral("Totpedido"), QStringLiteral("Total R$")}},
                     QStringLiteral("NPedido"),
                     {},
                     QStringLiteral("Pedido"),
                     {},
                     false,
                     {},
                     QStringLiteral("Pesquisa em pedidos")};
    // The list is limited to the orders of the current store, with the code given as a bound
    // parameter. The main window's store is used, or the form's own when there is no main window.
    b.parametros = {{QStringLiteral("CDLOJA"), Frm_principal ? Frm_principal->CodigoEmpresa() : Loja()}};
    // No label is passed because an order has no description to show.
    AbreBusca(b, Edt_Pedido, nullptr);
}


void TFrm_DetalhesCabCompras::MenuItem2Click()
{
    BuscaFornecedorCompras(Edt_Fornec, LblFornecedor1, {false, false, true, QStringLiteral("Fornecedor")});
}

// Carriers are chosen with the same supplier search as the suppliers, which agrees with
// Descricoesf2: it looks both codes up in FORNEC.
void TFrm_DetalhesCabCompras::MenuItem3Click()
{
    BuscaFornecedorCompras(Edt_Transportador, LblNome, {true, true, true, QStringLiteral("Transportador")});
}

void TFrm_DetalhesCabCompras::MenuItem5Click()
{
    BuscaTelaCampo b = BuscaCfop(CfopsBusca::Todos, ColunasBuscaCfop::Tipo);
    b.ordem.clear();   // as the operations are stored
    AbreBusca(b, Edt_CfOp, LblOperacao);
}

// Searches the stores and is connected to BtnLocal1. The method of the same name in the instalment
// dialog searches the payment means, so the two must not be confused.
void TFrm_DetalhesCabCompras::mnuPPTbl_ContaClick()
{
    BuscaTelaCampo b{DmQuiroval->Qr_Local, QStringLiteral("select * from LOJA"), QStringLiteral("LOJA"), {}, {},
                     QStringLiteral(" order by CdLoja"),
                     {{QStringLiteral("cdLoja"), QStringLiteral("Código")},
                      {QStringLiteral("Fantasia"), QStringLiteral("Nome fantasia"), 820}},
                     QStringLiteral("cdLoja"), QStringLiteral("Fantasia"), QStringLiteral("Empresa"), {}, false, {},
                     QStringLiteral("Pesquisa em empresas")};
    AbreBusca(b, ComboEmpresa, LblLocal1);
}

void TFrm_DetalhesCabCompras::BtnCentroClick()
{
    // No order clause is given for the cost centres, so the rows appear in whatever order the
    // database returns them.
    BuscaTelaCampo b{DmQuiroval->IBQuery2, QStringLiteral("select * from CENTROCUSTO"), QStringLiteral("CENTROCUSTO"),
                     {}, {}, {},
                     {{QStringLiteral("cdCusto"), QStringLiteral("Código")},
                      {QStringLiteral("DescrCusto"), QStringLiteral("Descrição"), 820}},
                     QStringLiteral("CdCusto"), QStringLiteral("DescrCusto"), QStringLiteral("Centros de custo"), {}, false,
                     {}, QStringLiteral("Pesquisa em centro de custo")};
    AbreBusca(b, Edt_Centro, LblCentro);
}
