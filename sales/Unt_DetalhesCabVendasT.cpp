/*
 * Builds the window in which one sale of kind "T", stored in CABVENDAST, is entered or changed,
 * and turns what it holds into the structure GravaVendaAgencia writes. Items and instalments wait
 * in two in-memory tables: FormShow empties them, CarregaTemporarios refills them for a stored
 * sale, the windows opened by MercadoriasClick and ParcelasClick work on them through the form,
 * and GravaDocumento reads them out. A changed date, term, discount or products total raises
 * DataMudou, PrazosMudaram or ValoresMudaram and clears ParcelasConferem. ParcelasClick then makes
 * the instalments again and offers the save once they agree. The flag avisando_ keeps field-exit
 * handlers quiet while a notice or lookup window holds the focus.
 */
#include "sales/Unt_DetalhesCabVendasT.h"

#include "core/ClientesRepresentante.h"
#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/LinhasDoDocumento.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/TelaPar.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/UntAjuda.h"
#include "core/Unt_FrameBase.h"
#include "core/senha.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "finance/CamposTitulo.h"
#include "finance/RegrasFinanceiras.h"
#include "partners/TelaClientes.h"
#include "partners/TelaForn.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "registers/DetalhesFun.h"
#include "sales/LancamentoVendaAgencia.h"
#include "sales/RegrasVendas.h"
#include "sales/Unt_DetalhesCabVendas.h"
#include "sales/Unt_ConsultaMercadoriasCabVendasT.h"
#include "sales/Unt_ConsultaParcelasCabVendasT.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTextEdit>
#include <QTreeWidget>

TFrm_DetalhesCabVendasT* Frm_DetalhesCabVendasT = nullptr;

// Sets up one row per item. The fields and the derived TOTAL must be defined before createDataSet.
// TOTAL is fed by PRUNIT, DESCONTO and QUANTIDADE, which is why neither CarregaTemporarios nor
// GravaDocumento touches it.
void DefineTabelaProdutosVendaT(MemTable& t)
{
    DefineCamposDaLinha(t, {{"ITEM", FieldType::Integer}, {"DESCRMERC", FieldType::String, 40},
                            {"CDLOJA", FieldType::String, 3}, {"NBOLETO", FieldType::Integer},
                            {"CDMRC", FieldType::String, 14}, {"NPEDIDO", FieldType::Integer},
                            {"QUANTIDADE", FieldType::Float}, {"PRUNIT", FieldType::Float},
                            {"DESCONTO", FieldType::Float}, {"TIPOOPER", FieldType::String, 1},
                            {"TBOLETO", FieldType::String, 20}, {"OC", FieldType::String, 10},
                            {"LOTE", FieldType::String, 15}, {"COMISSAOPRODVENDA", FieldType::Float}});
    ColunaValorDaLinha(t, "TOTAL", "PRUNIT", "DESCONTO", "QUANTIDADE");
    FormataMoedaDaLinha(t, {"PRUNIT", "DESCONTO", "COMISSAOPRODVENDA", "TOTAL"});
    t.setObjectName(QStringLiteral("ClientDataSetProdutos"));
    t.createDataSet();
    // Sorting by item number makes the save walk the items in that order, whatever order they were
    // appended in.
    t.setIndexFieldNames(QStringLiteral("ITEM"));
}

// Sets up one row per instalment. VALOR and VALORC are held here in reais as floats, while
// ParcelaVendaAgencia carries whole cents; AcrescentaParcelaCabVendasT and GravaDocumento convert
// at the two borders.
void DefineTabelaParcelasVendaT(MemTable& t)
{
    DefineCamposDaLinha(t, {{"CDLOJA", FieldType::String, 3}, {"NBOLETO", FieldType::Integer},
                            {"NPARCELA", FieldType::Integer}, {"CDPLAN", FieldType::String, 12},
                            {"NDOCUM", FieldType::String, 10}, {"CDCOM", FieldType::String, 3},
                            {"CDMPG", FieldType::String, 3}, {"HISTORICO", FieldType::String, 50},
                            {"DTVENC", FieldType::Date}, {"DTITULO", FieldType::Date},
                            {"CODCONTA", FieldType::Integer}, {"TIPOCHEQUE", FieldType::Integer},
                            {"VALOR", FieldType::Float}, {"VALORC", FieldType::Float}});
    t.addCalcField(QStringLiteral("DESCRMEIO"), FieldType::String, 20);
    // The means' description is read each time the row is shown.
    t.setOnCalcFields([](DataSet& d) {
        // A blank means, or a form without the data module, gives an empty description and no
        // query. Otherwise the text is cut to 20 characters, the width of the calculated field.
        const QString meio = d.fieldByName(QStringLiteral("CDMPG")).asString().trimmed();
        d.fieldByName(QStringLiteral("DESCRMEIO")) =
            meio.isEmpty() || !DmQuiroval
                ? QString()
                : BuscaCampo(QStringLiteral("DESCRMEIO"), QStringLiteral("CDMPG"), QStringLiteral("MEIOPGTO"),
                             DmQuiroval->DbQuiroval, meio)
                      .left(20);
    });
    FormataMoedaDaLinha(t, {"VALOR", "VALORC"});
    t.setObjectName(QStringLiteral("ClientDataSetParcelas"));
    t.createDataSet();
    t.setIndexFieldNames(QStringLiteral("NPARCELA"));
}

namespace {

// Shown by AjudaF2 for a stored sale, one element per line of the help window. The text is decoded
// as UTF-8, so the accents depend on the source staying in that encoding.
const char* const kAjudaAlteracaoVendaT[] = {
    "Na alteração de vendas, ",
    "cliente e representante não podem ser alterados. ",
    "Para alterar vencimentos, mude os prazos e clique no botão",
    "Vencimentos, ao fazer isso o programa vai detectar que houve ",
    "mudança e vai emitir uma mensagem dizendo que você alterou ",
    "os prazos e por isso ele vai apagar os vencimentos já cadastrados",
    "e incluir os novos. ",
    "Se você alterar as quantidades ou os preços dos produtos, o valor da ",
    "venda muda, o programa detecta e manda você clicar nos vencimentos ",
    "para recalcular os mesmos.",
    "Ao gravar a venda o programa recalculará o estoque e refará o contas",
    "a receber com os vencimentos alterados.",
    "Se sair sem gravar o programa não mudará nada e a venda fica como estava.",
};
// Shown by AjudaF2 for a new sale. It promises that the means of payment comes from the store's
// parameters, which GeracaoCabVendasT does; a change there needs a change here too.
const char* const kAjudaInclusaoVendaT[] = {
    "Aqui você cadastra suas vendas.                                         ",
    "Se quiser importar dados de um pedido, informe o      ",
    "numero do mesmo. Ao fazer isso, o programa carregará a venda com os     ",
    "dados do pedido. Neste caso, precisa clicar em vencimentos para gerar as ",
    "prestações no contas a receber em cima dos prazos do pedido. Os produtos   ",
    "não precisa porque já foram importados.",
    "Agora se não escolheu um pedido tem que informar tudo.                   ",
    "preencha o VALOR DA NOTA e depois inclua os produtos clicando             ",
    "no botão produtos logo abaixo. Ao fazer isso a tela de cadastro se abrirá ",
    "e é nela que você vai informar os produtos.                               ",
    "Ao sair dos produtos o programa vai verificar se o total dos produtos    ",
    "bate com o valor informado e avisa se estiver errado.              ",
    "Agora informe os prazos e os meios de pagamento. Para incluir os prazos, ",
    "digite nos quadrinhos aqui nesta tela.                                   ",
    "Por exemplo: se pagar á vista, não precisa colocar nada, basta clicar em ",
    "vencimentos para gerar a parcela unica. Agora se você definiu que        ",
    "vai recber do cliente hoje e daqui a um mês.Coloque no 1º prazo o       ",
    "numero zero e no 2º prazo 30, depois clique em vencimentos, o programa   ",
    "calcular as datas em cima dos prazos informados e vai dividir o valor da ",
    "compra por cada parcela.                                             ",
    "O programa vai trazer a forma de pagamento que tiver cadastrada nos       ",
    "parametros do sistema, se não estiver nada definido ele não vai trazer   ",
    "nada, de uma forma ou de outra a forma de pagamento pode ser mudada      ",
    "aqui nas parcelas. Se você desejar sempre que entrar em vencimentos,já   ",
    "vir com uma outra forma de pagamento, basta clicar em sistema no menu    ",
    "principal depois em parametros clique na palheta Iniciar variáveis.Ali   ",
    "tem vendas, e meio de pagamento de vendas, troque e depois grave.      ",
    "Você verá que a partir daí o meio de pagamento que virá será o informado ",
    "por você. Após definir os vencimentos, pode encerrar a venda.  ",
    "Quando gravar a venda, o programa gerará no contas a receber o número de ",
    "prestações a receber com os vencimentos e valores aqui informados e ",
    "calculados.       ",
};

// The buttons and the kind AvisoUsuario takes for a plain notice. The question about the client's
// discount passes "SN" and "P" instead and tests the returned bool.
const QString kOkCabVendasT = QStringLiteral("OK");
const QString kInformaCabVendasT = QStringLiteral("I");

void AvisoCabVendasT(const QString& texto)
{
    AvisoUsuario(texto, kOkCabVendasT, kInformaCabVendasT);
}

QLabel* RotuloCabVendasT(QWidget* pai, const QString& texto, int x, int y)
{
    auto* l = new QLabel(texto, pai);
    l->move(x, y);
    l->adjustSize();
    return l;
}

// tamanho caps what can be typed, such as 3 characters for the representative's code. The edit
// becomes a descendant of the form through pai, which is how the constructor's findChildren loop
// reaches it to install the event filter.
QLineEdit* EditCabVendasT(QWidget* pai, const char* nome, int x, int y, int largura, int tamanho)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(tamanho);
    e->setGeometry(x, y, largura, 21);
    return e;
}

// Used for percentages as well as amounts, both with two decimals. The control is itself a
// QLineEdit, so it gets the same event filter and textEdited signal as the plain edits.
TCurencyEdit* MoedaCabVendasT(QWidget* pai, const char* nome, int x, int y, int largura)
{
    auto* e = new TCurencyEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setDecimalPlaces(2);
    e->setValue(0);
    e->setGeometry(x, y, largura, 21);
    return e;
}

// Takes its place from the edit, so the edit needs its geometry first. QRect::right() is the last
// pixel inside: an edit at x 8 and 90 wide has right 97, the button starts at 99, and one pixel
// stays free.
QPushButton* BotaoCabVendasT(QWidget* pai, const char* nome, const QWidget* edit)
{
    QPushButton* b = CriaBotaoTela(pai, nome, QStringLiteral("..."));
    b->setGeometry(edit->geometry().right() + 2, edit->y(), 24, 21);
    return b;
}

// Continues the row from the button: one at x 99 and 24 wide has right 122, so the description
// starts at 126.
QLabel* DescricaoCabVendasT(QWidget* pai, const char* nome, const QWidget* botao, int largura)
{
    QLabel* l = CriaRotuloTela(pai, nome, largura);
    l->setGeometry(botao->geometry().right() + 4, botao->y(), largura, 21);
    return l;
}

// Rounds to two decimals and returns whole cents, so 10.10 gives 1010. Amounts are compared in
// this form because two floats showing the same figure may differ in their last bits and would
// report a change nobody made.
qint64 CentavosCabVendasT(double valor)
{
    return dbvalue::toDecimal(valor, 2).units();
}

// Column names must be given in upper case, since the client lookup in Descricoesf2 stores them
// that way and map keys are case-sensitive.
QString TextoCabVendasT(const QVariantMap& linha, const char* coluna)
{
    return dbvalue::toString(linha.value(QLatin1String(coluna))).trimmed();
}

// A code typed into a whole-number key's edit; none when it is not one.
QVariant CodigoCabVendasT(const QString& texto)
{
    // Surrounding blanks are accepted, so " 42 " gives 42. An empty text or "12a" gives an invalid
    // variant, which tells the caller to skip the query.
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
}

// One instalment, stored or just made, appended to the header's table (a made one has no
// document number nor cheque kind).
void AcrescentaParcelaCabVendasT(MemTable& t, const ParcelaVendaAgencia& p, const QDate& titulo, int boleto)
{
    // The caller decides whether the table is emptied first, as this adds a row and leaves the
    // others alone. DTITULO is the date passed in, the same for all rows of a sale, while DTVENC
    // is the instalment's own.
    t.append();
    t.fieldByName(QStringLiteral("DTITULO")) = titulo;
    t.fieldByName(QStringLiteral("CDLOJA")) = p.loja;
    t.fieldByName(QStringLiteral("NBOLETO")) = boleto;
    t.fieldByName(QStringLiteral("NPARCELA")) = p.parcela;
    t.fieldByName(QStringLiteral("CDMPG")) = p.meio;
    t.fieldByName(QStringLiteral("HISTORICO")) = p.historico;
    t.fieldByName(QStringLiteral("DTVENC")) = p.vencimento;
    // Cents become reais: 12345 is stored as 123.45. GravaDocumento turns it back by rounding to
    // two decimals, so the trip through a float loses no cent.
    t.fieldByName(QStringLiteral("VALOR")) = static_cast<double>(p.valor) / 100.0;
    t.fieldByName(QStringLiteral("VALORC")) = static_cast<double>(p.valorc) / 100.0;
    // Account 0 stands for none, as GeracaoCabVendasT gives it when the store has no account set,
    // and the column is then left unset.
    if (p.conta != 0)
        t.fieldByName(QStringLiteral("CODCONTA")) = p.conta;
    // Without a cheque kind the column stays null. GravaDocumento tests for that null, so a
    // default written here would be saved as a real kind.
    if (p.tipoCheque.isValid() && !p.tipoCheque.isNull())
        t.fieldByName(QStringLiteral("TIPOCHEQUE")) = p.tipoCheque.toInt();
    t.fieldByName(QStringLiteral("NDOCUM")) = p.documento;
    t.post();
}

} // namespace

TFrm_DetalhesCabVendasT::TFrm_DetalhesCabVendasT(QWidget* parent) : TCabecalhoVenda(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesCabVendasT"));
    new TGuardaJanela(this);
    // Edt_PrazoExit and FormShow assign these lists by position, which is valid in a QStringList
    // just for elements that exist. The twelve slots are therefore made up front, one for each
    // term edit.
    for (int i = 0; i < 12; ++i) {
        PrazosAtuais << QString();
        PrazosOriginais << QString();
    }
    // Both tables have the form as Qt parent and are deleted with it, so the destructor leaves
    // them alone.
    ClientDataSetProdutos = new MemTable(this);
    DefineTabelaProdutosVendaT(*ClientDataSetProdutos);
    ClientDataSetParcelas = new MemTable(this);
    DefineTabelaParcelasVendaT(*ClientDataSetParcelas);

    Lblfinanceiro = new QLabel(this);
    Lblfinanceiro->setObjectName(QStringLiteral("Lblfinanceiro"));
    Lblfinanceiro->setGeometry(8, 4, 900, 18);
    Lblfinanceiro->setAlignment(Qt::AlignCenter);

    // ------------------------------------------------------------ the sale
    auto* venda = new QGroupBox(this);
    venda->setObjectName(QStringLiteral("PnlVenda"));
    venda->setGeometry(4, 24, 910, 214);
    RotuloCabVendasT(venda, QStringLiteral("Nº da Venda"), 8, 10);
    LblBoleto = CriaRotuloTela(venda, "LblBoleto", 80);
    LblBoleto->setGeometry(8, 26, 90, 21);
    QFont negrito = LblBoleto->font();
    negrito.setBold(true);
    LblBoleto->setFont(negrito);
    RotuloCabVendasT(venda, QStringLiteral("Data da venda"), 110, 10);
    CriaDataDaVenda(venda, 110, 26);
    RotuloCabVendasT(venda, QStringLiteral("Nota fiscal"), 232, 10);
    LblNotaFiscal = EditCabVendasT(venda, "LblNotaFiscal", 232, 26, 100, 10);
    AceitaSoNumeros(LblNotaFiscal);

    RotuloCabVendasT(venda, QStringLiteral("Cliente comprador"), 8, 54);
    Edt_cliente = EditCabVendasT(venda, "Edt_cliente", 8, 70, 90, 9);
    AceitaSoNumeros(Edt_cliente);
    BtnCliente = BotaoCabVendasT(venda, "BtnCliente", Edt_cliente);
    BtnCliente->setToolTip(QStringLiteral("Consulta Clientes ativos"));
    LblCliente = DescricaoCabVendasT(venda, "LblCliente", BtnCliente, 320);
    RotuloCabVendasT(venda, QStringLiteral("Cliente contas a receber"), 460, 54);
    Edt_Cliente1 = EditCabVendasT(venda, "Edt_Cliente1", 460, 70, 90, 9);
    AceitaSoNumeros(Edt_Cliente1);
    BitBtn3 = BotaoCabVendasT(venda, "BitBtn3", Edt_Cliente1);
    BitBtn3->setToolTip(QStringLiteral("Consulta Clientes ativos"));
    lblcliente1 = DescricaoCabVendasT(venda, "lblcliente1", BitBtn3, 320);
    // A hidden holder for the observation of the client last described. The user sees that text as
    // a notice from Descricoesf2.
    lblobscli = new QLabel(venda);
    lblobscli->setObjectName(QStringLiteral("lblobscli"));
    lblobscli->hide();

    RotuloCabVendasT(venda, QStringLiteral("Representante"), 8, 98);
    Edt_CdCom = EditCabVendasT(venda, "Edt_CdCom", 8, 114, 60, 3);
    ForcaMaiusculas(Edt_CdCom);
    BtnComis = BotaoCabVendasT(venda, "BtnComis", Edt_CdCom);
    LblComis = DescricaoCabVendasT(venda, "LblComis", BtnComis, 250);
    RotuloCabVendasT(venda, QStringLiteral("Comissão de venda %"), 360, 98);
    Edt_PercComis = MoedaCabVendasT(venda, "Edt_PercComis", 360, 114, 90);
    RotuloCabVendasT(venda, QStringLiteral("Fornecedor"), 492, 98);
    Edt_CdFrn = EditCabVendasT(venda, "Edt_CdFrn", 492, 114, 90, kDigitosCodigoFornecedor);
    AceitaSoNumeros(Edt_CdFrn);
    BitBtn1 = BotaoCabVendasT(venda, "BitBtn1", Edt_CdFrn);
    LblFornecedor = DescricaoCabVendasT(venda, "LblFornecedor", BitBtn1, 288);

    RotuloCabVendasT(venda, QStringLiteral("Comissão representante %"), 8, 142);
    Edt_Perc = MoedaCabVendasT(venda, "Edt_Perc", 8, 158, 90);
    RotuloCabVendasT(venda, QStringLiteral("Credor"), 460, 142);
    Edt_CdFrn1 = EditCabVendasT(venda, "Edt_CdFrn1", 460, 158, 90, kDigitosCodigoFornecedor);
    AceitaSoNumeros(Edt_CdFrn1);
    BitBtn2 = BotaoCabVendasT(venda, "BitBtn2", Edt_CdFrn1);
    LblCredor = DescricaoCabVendasT(venda, "LblCredor", BitBtn2, 320);
    // This and the next two controls are hidden but still in use. AoAbrir copies the creditor's
    // code into Edt_CdFrn2, while Edt_PedTalao and RgInativaProduto are in the field table and are
    // stored with the header.
    Edt_CdFrn2 = EditCabVendasT(venda, "Edt_CdFrn2", 0, 0, 10, kDigitosCodigoFornecedor);
    Edt_CdFrn2->hide();
    Edt_PedTalao = EditCabVendasT(venda, "Edt_PedTalao", 0, 0, 10, 7);
    ForcaMaiusculas(Edt_PedTalao);
    Edt_PedTalao->hide();
    RgInativaProduto = new TRadioGroup(QStringLiteral("Inativa produto na venda"), {QStringLiteral("Sim"), QStringLiteral("Não")}, venda);
    RgInativaProduto->setObjectName(QStringLiteral("RgInativaProduto"));
    // Index 1 is "Não". The field table pairs "Sim" with code 0 and "Não" with code 1, so the
    // stored value is the position of the choice and must not be read as a yes/no flag.
    RgInativaProduto->setItemIndex(1);
    RgInativaProduto->hide();

    // ------------------------------------------------------------ terms and values
    auto* prazos = new QGroupBox(QStringLiteral("Prazo de pagamento (Dias)"), this);
    prazos->setObjectName(QStringLiteral("GrpPrazos"));
    prazos->setGeometry(4, 242, 910, 64);
    // Index 0 is the edit named Edt_prazo1. The boxes step by 74 pixels, so the twelfth starts at
    // 8 + 11 * 74 = 822 and ends at 882, inside the 910 wide group.
    for (int i = 0; i < 12; ++i) {
        RotuloCabVendasT(prazos, QStringLiteral("%1ª").arg(i + 1), 8 + i * 74, 18);
        Edt_prazo[i] = EditCabVendasT(prazos, QStringLiteral("Edt_prazo%1").arg(i + 1).toLatin1().constData(), 8 + i * 74,
                                      34, 60, 3);
        AceitaSoNumeros(Edt_prazo[i]);
    }
    auto* valores = new QGroupBox(QStringLiteral("Valores"), this);
    valores->setObjectName(QStringLiteral("GrpValores"));
    valores->setGeometry(4, 310, 910, 110);
    RotuloCabVendasT(valores, QStringLiteral("Total dos produtos R$"), 8, 20);
    Edt_Valor = MoedaCabVendasT(valores, "Edt_Valor", 8, 36, 140);
    // Not typed by the user. MercadoriasClick reads the products total back from here when the
    // items window closes, and Totaliza takes the discount off it.
    Edt_Valor->setEnabled(false);
    RotuloCabVendasT(valores, QStringLiteral("Desconto  (%)"), 170, 20);
    Edt_PercDesconto = MoedaCabVendasT(valores, "Edt_PercDesconto", 170, 36, 100);
    RotuloCabVendasT(valores, QStringLiteral("Desconto  (R$)"), 290, 20);
    Edt_Desconto = MoedaCabVendasT(valores, "Edt_Desconto", 290, 36, 140);
    RotuloCabVendasT(valores, QStringLiteral("Total da nota"), 450, 20);
    LblTotalNota = CriaRotuloTela(valores, "LblTotalNota", 140);
    LblTotalNota->setGeometry(450, 36, 160, 21);
    LblTotalNota->setFont(negrito);
    LblDescontoCliente = new QLabel(valores);
    LblDescontoCliente->setObjectName(QStringLiteral("LblDescontoCliente"));
    LblDescontoCliente->setGeometry(8, 66, 600, 21);

    // ------------------------------------------------------------ notices and the bar
    LblStatus = new QLabel(this);
    LblStatus->setObjectName(QStringLiteral("LblStatus"));
    LblStatus->setGeometry(8, 426, 900, 18);
    // This notice appears when a term or the products total has changed and the instalments must
    // be redone. LblAviso2 below appears when the instalment window closes without the instalments
    // agreeing.
    LblAviso = new QLabel(QStringLiteral("O botão salvar só será habilitado depois de acertar os vencimentos."), this);
    LblAviso->setObjectName(QStringLiteral("LblAviso"));
    LblAviso->setGeometry(8, 446, 900, 18);
    LblAviso2 = new QLabel(QStringLiteral("O Total dos produtos está diferente do total dos vencimentos. "), this);
    LblAviso2->setObjectName(QStringLiteral("LblAviso2"));
    LblAviso2->setGeometry(8, 466, 900, 18);
    auto* barra = new QFrame(this);
    barra->setObjectName(QStringLiteral("PnlBotoes"));
    barra->setGeometry(4, 500, 910, 60);
    PintaPainel(barra, clSilver);
    Mercadorias = BotaoDaBarra(barra, "Mercadorias", QStringLiteral("        Produtos"), 8, 150);
    Parcelas = BotaoDaBarra(barra, "Parcelas", QStringLiteral("        Vencimentos"), 166, 160);
    Salvar = BotaoDaBarra(barra, "Salvar", QStringLiteral("      Salvar"), 620, 130);
    Sair = BotaoDaBarra(barra, "Sair", QStringLiteral("      Sair"), 760, 130);
    new TDestaqueBotoes(barra, {Mercadorias, Parcelas, Salvar, Sair});
    connect(Mercadorias, &TBotaoPainel::clicked, this, [this] { protegido([this] { MercadoriasClick(); }); });
    connect(Parcelas, &TBotaoPainel::clicked, this, [this] { protegido([this] { ParcelasClick(); }); });
    connect(Salvar, &TBotaoPainel::clicked, this, [this] { protegido([this] { SalvarClick(); }); });
    connect(Sair, &TBotaoPainel::clicked, this, [this] { SairClick(); });
    Salvar->hide();
    // Replaceable hooks, set here to the usual windows. They are called with the form itself and a
    // caption, and an empty one is skipped.
    ListaItens = MostraItensDaVendaT;
    ListaParcelas = MostraParcelasDaVendaT;

    // The member pointer has to be captured by value in the connected lambda, which lives as long
    // as the connection and so outlasts this call.
    auto liga = [this](QPushButton* b, void (TFrm_DetalhesCabVendasT::*acao)()) {
        connect(b, &QPushButton::clicked, this, [this, acao] { protegido([&] { (this->*acao)(); }); });
    };
    liga(BtnCliente, &TFrm_DetalhesCabVendasT::MenuItem2Click);
    liga(BitBtn3, &TFrm_DetalhesCabVendasT::BitBtn3Click);
    liga(BtnComis, &TFrm_DetalhesCabVendasT::MenuItem3Click);
    liga(BitBtn1, &TFrm_DetalhesCabVendasT::MenuItem4Click);
    liga(BitBtn2, &TFrm_DetalhesCabVendasT::BitBtn2Click);

    // A new sale's values.
    LblBoleto->setText(QStringLiteral("0"));
    Dtp_Venda->setDate(QDate::currentDate());
    // The date the instalments are counted from. Dtp_VendaExit compares against it, so starting
    // equal to the sale's date means that leaving the field unchanged reports nothing.
    DataDasParcelas = Dtp_Venda->date();

    // Has to follow the creation of the last edit, because findChildren returns just what exists
    // at that moment. An edit created below this loop would get no exit or key handling. Dtp_Venda
    // is no QLineEdit and is added by itself.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->installEventFilter(this);
    Dtp_Venda->installEventFilter(this);
    // While a notice or lookup is up, focus leaves the field for that window and not by the user's
    // choice, so such exits are dropped.
    connect(Edt_PercDesconto, &TCurencyEdit::OnExit, this, [this] {
        if (!avisando_ && !saindo_)
            protegido([this] { Edt_PercDescontoExit(); });
    });
    connect(Edt_Desconto, &TCurencyEdit::OnExit, this, [this] {
        if (avisando_ || saindo_)
            return;
        // Edt_DescontoExit can show a notice, which takes the focus and would fire this exit
        // again. The flag is therefore raised for the whole handler, and the rollback restores it
        // even when the handler throws.
        const QScopedValueRollback<bool> saindoDoCampo(avisando_, true);
        protegido([this] { Edt_DescontoExit(); });
    });
    // textEdited fires for typing and not for values set in code, so the note total follows the
    // keystrokes. A typed percentage becomes an amount when its field is left; until then Totaliza
    // works with the amount already in Edt_Desconto.
    for (TCurencyEdit* e : {Edt_Desconto, Edt_PercDesconto})
        connect(e, &QLineEdit::textEdited, this, [this] { Totaliza(); });
    // Only what the user types shows the save: a description refresh setting the commission in
    // code does not, since the instalments may no longer agree.
    connect(LblNotaFiscal, &QLineEdit::textEdited, this, [this] { MostraSalvar(true); });
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{Edt_PercComis, Edt_Perc, Edt_PedTalao})
        connect(e, &QLineEdit::textEdited, this, [this] {
            MostraSalvar(true);
            LblNotaFiscal->setEnabled(true);
        });
    for (TCurencyEdit* e : {Edt_Valor, Edt_PercDesconto, Edt_Desconto, Edt_PercComis, Edt_Perc})
        e->setValue(0);
    // The field table keeps pointers to the controls, so it is declared after all of them exist.
    DeclaraCamposVendaT();
    setFixedSize(922, 566);
}

// Ties each control to its column once, and both the loading of a stored sale and ValoresCabecalho
// go by this list. A new header column needs an entry here and no code in AoAbrir or
// GravaDocumento.
void TFrm_DetalhesCabVendasT::DeclaraCamposVendaT()
{
    auto ouNulo = [](QWidget* e, const char* coluna) { return CampoTela{e, coluna, FormaCampo::AparadoOuNulo}; };
    auto inteiro = [](QWidget* e, const char* coluna) { return CampoTela{e, coluna, FormaCampo::Inteiro}; };
    auto valor = [](QWidget* e, const char* coluna) { return CampoTela{e, coluna, FormaCampo::Valor}; };
    // The date and the note total carry their own read and write functions. The total sits in a
    // label as formatted money and is parsed back from that text; a text without a value, such as
    // the cleared label of a new sale, counts as 0.
    QList<CampoTela> campos{
        CampoProprioTela(
            Dtp_Venda, "DTVND", [this](const QVariant& v) { Dtp_Venda->setDate(dbvalue::toDate(v)); },
            [this]() -> QVariant { return Dtp_Venda->date(); }),
        inteiro(Edt_cliente, "CDCLIE"),
        inteiro(Edt_Cliente1, "CDCLIE1"),
        ouNulo(Edt_CdCom, "CDCOM"),
        inteiro(Edt_CdFrn, "CDFRN"),
        inteiro(Edt_CdFrn1, "CDFRN1"),
        inteiro(LblNotaFiscal, "NF"),
        // Shown as the note total and its discount give it (AoAbrir).
        valor(Edt_Valor, "SUBTOTAL"),
        // The note total as Totaliza shows it.
        CampoProprioTela(
            LblTotalNota, "TOTBOLETO",
            [this](const QVariant& v) { LblTotalNota->setText(FormataValorVenda(dbvalue::toDecimal(v, 2))); },
            [this]() -> QVariant { return QVariant::fromValue(ValorDoTextoVenda(LblTotalNota->text()).value_or(CentavosVenda(0))); }),
        valor(Edt_Desconto, "DESCACRES"),
        valor(Edt_PercComis, "PERCCOMIS"),
        valor(Edt_Perc, "PERC"),
        valor(Edt_PercDesconto, "PERCDESCONTO"),
        ouNulo(Edt_PedTalao, "NPEDTALAO"),
        // "Sim", "Não"
        CampoEscolhaTela(RgInativaProduto, "INATIVAPRODUTOS", {QStringLiteral("0"), QStringLiteral("1")}, 1),
    };
    // Position matters here: the name at index i is paired with Edt_prazo[i], so PRAZO1 belongs to
    // index 0. Reordering the names would move stored terms to other boxes.
    static const char* const prazos[] = {"PRAZO1", "PRAZO2", "PRAZO3", "PRAZO4",  "PRAZO5",  "PRAZO6",
                                         "PRAZO7", "PRAZO8", "PRAZO9", "PRAZO10", "PRAZO11", "PRAZO12"};
    for (int i = 0; i < 12; ++i)
        campos << inteiro(Edt_prazo[i], prazos[i]);
    // The three key columns of the row. ValorDaChave supplies the store and the kind, and leaves
    // the number to the base class.
    DeclaraCabecalho(this, QStringLiteral("CABVENDAST"),
                     {QStringLiteral("CDLOJA"), QStringLiteral("TBOLETO"), QStringLiteral("NBOLETO")}, campos);
}

void TFrm_DetalhesCabVendasT::AoAbrir(const DataSet& linha)
{
    // Expects the field table to have filled the controls already, as it reads Edt_CdFrn1 and
    // Dtp_Venda back further down.
    auto moeda = [&linha](const char* c) { return linha.fieldByName(QLatin1String(c)).asFloat(); };
    LblBoleto->setText(linha.fieldByName(QStringLiteral("NBOLETO")).asString().trimmed());
    LblNotaFiscal->setEnabled(true);
    // A stored sale keeps who bought and who represents.
    for (QWidget* w : std::initializer_list<QWidget*>{Edt_cliente, BtnCliente, Edt_CdCom, BtnComis})
        w->setEnabled(false);
    Edt_CdFrn2->setText(Edt_CdFrn1->text());
    DataDasParcelas = Dtp_Venda->date();
    // Totaliza in reverse: a stored total of 950,00 with a discount of 50,00 gives products of
    // 1000,00. When FormShow calls Totaliza afterwards, the label comes out at 950,00 again.
    Edt_Valor->setValue(moeda("TOTBOLETO") + moeda("DESCACRES"));
}

TFrm_DetalhesCabVendasT::~TFrm_DetalhesCabVendasT()
{
    // Cleared just when it still points to this object, so destroying one instance does not blank
    // the pointer to another.
    if (Frm_DetalhesCabVendasT == this)
        Frm_DetalhesCabVendasT = nullptr;
}

void TFrm_DetalhesCabVendasT::ParcelasConferidas(bool conferem)
{
    // The instalment list's verdict on whether the instalments agree with the sale. A false one
    // also raises ValoresMudaram, so the next ParcelasClick treats them as outdated and makes them
    // again.
    ParcelasConferem = conferem;
    if (!conferem)
        ValoresMudaram = true;
}

QString TFrm_DetalhesCabVendasT::Loja() const
{
    // Read from the main window at each call and not kept, so reads, keys and the save all use the
    // company selected at that moment. Without the main window it is empty.
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
}

// ------------------------------------------------------------------ showing

void TFrm_DetalhesCabVendasT::FormShow()
{
    // Both tables are emptied before anything else because CarregaTemporarios appends; rows from
    // an earlier showing would otherwise be mixed into this sale. The descriptions are refreshed
    // last, once both branches have put their codes in place.
    ClientDataSetProdutos->emptyTable();
    ClientDataSetParcelas->emptyTable();
    // A change of a sale with a received receivable or a paid payable writes its commission only.
    ParcelaQuitada = false;
    // A number of 0 in the key means the sale was not found, and nothing is blocked then. The flag
    // stands for whatever reason BloqueioDaVendaAgencia returns, which is why the notices in
    // MercadoriasClick and ParcelasClick mention an invoice as well as a received instalment.
    if (!Inclusao() && DmQuiroval) {
        Transaction& t = DmQuiroval->IBTransactionQuiroval;
        const ChaveVendaAgencia chave = LeChaveVendaAgencia(t, Loja(), NumeroBoleto());
        ParcelaQuitada = chave.numero != 0 && !BloqueioDaVendaAgencia(t, chave).isEmpty();
    }
    // The same test on "V" sets gerarFinanceiro in GravaDocumento. The two must stay alike, or
    // this line would tell the user something other than what the save does.
    Lblfinanceiro->setText(ParametrosDaLojaAtual().gerarFinanceiro == QLatin1String("V")
                               ? QStringLiteral("O financeiro está configurado para ser gerado ao gravar a venda.")
                               : QStringLiteral("O financeiro está configurado para ser gerado na tela de notas fiscais."));
    LblStatus->hide();
    LblAviso->hide();
    LblAviso2->hide();
    ProdutosVistos = ParcelasConferem = GerarParcelas = PrazosMudaram = ValoresMudaram = DataMudou = false;
    MostraSalvar(false);
    if (!Inclusao()) {
        Totaliza();
        // Current and original terms start equal to the stored ones, so Edt_PrazoExit reports a
        // change just when a text differs from what was loaded.
        for (int i = 0; i < 12; ++i)
            PrazosAtuais[i] = PrazosOriginais[i] = Edt_prazo[i]->text();
        // The baselines of change detection: MercadoriasClick compares the products total with
        // TotalProdutosOriginal, and Edt_DescontoExit the discount with DescontoOriginal.
        TotalProdutosAtual = TotalProdutosOriginal = Edt_Valor->Value();
        DescontoOriginal = Edt_Desconto->Value();
        CarregaTemporarios();
        Dtp_Venda->setFocus();
    } else {
        ContadorItens = 1;
        LblTotalNota->clear();
        // A new sale takes no invoice number yet. The field opens after the instalment window,
        // after an items window that leaves the save available, or when a commission is typed.
        LblNotaFiscal->setEnabled(false);
        TotalProdutosAtual = TotalProdutosOriginal = DescontoOriginal = 0;
        for (QWidget* w : std::initializer_list<QWidget*>{Edt_CdCom, BtnComis, Edt_cliente, BtnCliente})
            w->setEnabled(true);
        Edt_CdFrn->clear();
        Edt_CdFrn1->clear();
        // A new sale starts on the store's own default client. Just the code is set here; the
        // name, the representative and the offer of a discount come from the Descricoesf2 call
        // below.
        Edt_cliente->setText(TextoDoParametro(ParametrosDaLojaAtual().clientesDiversos));
        Edt_cliente->setFocus();
    }
    move(105, 113);
    // Descricoesf2 raises the same flag itself. Each rollback restores the value it found, so the
    // flag stays up until this outer one ends with the method.
    const QScopedValueRollback<bool> abrindo(avisando_, true);
    Descricoesf2();
}

void TFrm_DetalhesCabVendasT::CarregaTemporarios()
{
    // Ends one above the number of items loaded: three items leave it at 4. With no items, or
    // without the data module, it stays at 1.
    ContadorItens = 1;
    if (!DmQuiroval)
        return;
    Transaction& t = DmQuiroval->IBTransactionQuiroval;
    MemTable& itens = *ClientDataSetProdutos;
    for (const ItemVendaAgenciaLido& i : LeItensVendaAgencia(t, Loja(), NumeroBoleto())) {
        itens.append();
        itens.fieldByName(QStringLiteral("ITEM")) = i.item;
        // Cut to the 40 characters DESCRMERC was defined with.
        itens.fieldByName(QStringLiteral("DESCRMERC")) = i.descricao.left(40);
        itens.fieldByName(QStringLiteral("LOTE")) = i.lote;
        itens.fieldByName(QStringLiteral("NBOLETO")) = NumeroBoleto();
        itens.fieldByName(QStringLiteral("CDMRC")) = i.produto;
        itens.fieldByName(QStringLiteral("CDLOJA")) = Loja();
        itens.fieldByName(QStringLiteral("NPEDIDO")) = i.pedido;
        itens.fieldByName(QStringLiteral("QUANTIDADE")) = i.quantidade;
        itens.fieldByName(QStringLiteral("DESCONTO")) = i.desconto;
        itens.fieldByName(QStringLiteral("PRUNIT")) = i.preco;
        itens.fieldByName(QStringLiteral("COMISSAOPRODVENDA")) = i.comissao;
        // Both columns carry the fixed kind "T", the value ValorDaChave gives for the header's
        // TBOLETO.
        itens.fieldByName(QStringLiteral("TIPOOPER")) = QStringLiteral("T");
        itens.fieldByName(QStringLiteral("TBOLETO")) = QStringLiteral("T");
        itens.post();
        ++ContadorItens;
    }
    itens.first();
    MemTable& parcelas = *ClientDataSetParcelas;
    // The title date of each row comes from the sale's date in the header and not from the stored
    // instalment, so the header must be loaded before this runs.
    for (const ParcelaVendaAgencia& p : LeParcelasVendaAgencia(t, Loja(), NumeroBoleto()))
        AcrescentaParcelaCabVendasT(parcelas, p, Dtp_Venda->date(), NumeroBoleto());
    parcelas.first();
}

// ------------------------------------------------------------------ the codes

bool TFrm_DetalhesCabVendasT::Descricoesf2()
{
    // Describes all the codes at once, whichever field was left, so a client's observation is told
    // again at each refresh. The result is true even after a code was not found; that is reported
    // by a notice and the focus.
    if (!DmQuiroval)
        return true;
    Database& db = DmQuiroval->DbQuiroval;
    const QScopedValueRollback<bool> avisando(avisando_, true);
    const RestricaoClientes restricao = RestricaoClientes::DoUsuario();
    // A client under the user's client condition: one the user may not see is none.
    auto leCliente = [&](const QLineEdit* edit) {
        // The map stays empty when the code is no number, is unknown, belongs to a client whose
        // status is not 'A', or is outside the user's client condition. The caller treats these
        // cases alike, as not found.
        QVariantMap c;
        const QVariant codigo = CodigoCabVendasT(edit->text());
        if (!codigo.isValid())
            return c;
        Query q(db, DmQuiroval->IBTransactionQuiroval);
        // Junta puts the user's condition into the SQL and Vincula binds what it needs, so the two
        // go together and both come before open.
        q.setSql(QStringLiteral("select FANTASIA, NOME, OBSCLI, CDCOM, DESCONTO from CLIENTES where ")
                 + restricao.Junta(QStringLiteral("Clientes.CdClie = :cdclie and Clientes.STATUS = 'A'")));
        q.setParam(QStringLiteral("cdclie"), codigo);
        restricao.Vincula(q);
        q.open();
        if (!q.eof())
            for (int i = 0; i < q.fieldCount(); ++i)
                c.insert(q.field(i).name().toUpper(), q.field(i).value());
        return c;
    };
    // Lives outside the lambda so that the second pass can still see it. Just the buyer sets it,
    // so the client who pays never brings in a representative of its own.
    QString cdcomComprador;
    auto cliente = [&](QLineEdit* edit, QLabel* rotulo) {
        if (edit->text().trimmed().isEmpty()) {
            rotulo->clear();
            return;
        }
        const QVariantMap c = leCliente(edit);
        // A client registered without a trade name is shown by its name, not told as missing.
        rotulo->setText(TextoCabVendasT(c, "FANTASIA").trimmed().isEmpty() ? TextoCabVendasT(c, "NOME")
                                                                           : TextoCabVendasT(c, "FANTASIA"));
        const QString obs = TextoCabVendasT(c, "OBSCLI");
        lblobscli->setText(obs);
        if (!obs.isEmpty())
            AvisoCabVendasT(QStringLiteral("Obs : ") + obs + QLatin1Char('.'));
        if (edit == Edt_cliente)
            cdcomComprador = TextoCabVendasT(c, "CDCOM");
        // Fills a blank representative and leaves one already typed or stored as it is.
        if (Edt_CdCom->text().trimmed().isEmpty() && !cdcomComprador.isEmpty())
            Edt_CdCom->setText(cdcomComprador);
        // The registered discount is offered on a new sale; a stored one keeps the discount it was
        // saved with. Declining sets DescontoCliente back to 0.
        if (Inclusao()) {
            DescontoCliente = dbvalue::toDecimal(c.value(QStringLiteral("DESCONTO")), 2).toDouble();
            LblDescontoCliente->clear();
            if (DescontoCliente > 0) {
                const QString desconto = br::formatFloat(QStringLiteral("0.00"), DescontoCliente);
                if (AvisoUsuario(QStringLiteral("Este cliente tem desconto de ") + desconto
                                     + QStringLiteral(" % cadastrado para venda, deseja usá-lo nesta. ?"),
                                 QStringLiteral("SN"), QStringLiteral("P"))) {
                    LblDescontoCliente->setText(QStringLiteral("Desconto percentual do cliente ") + desconto + QStringLiteral(" %"));
                    // A value set in code does not count as leaving the field, so the exit handler
                    // is called by hand to work out the amount, lock it and refresh the total.
                    Edt_PercDesconto->setValue(DescontoCliente);
                    Edt_PercDescontoExit();
                } else {
                    DescontoCliente = 0;
                }
            }
        }
        if (rotulo->text().isEmpty()) {
            AvisoCabVendasT(QStringLiteral("O código do cliente não foi encontrado."));
            edit->setFocus();
        }
    };
    // The buyer has to be first, because the pass for the second client may use the representative
    // the buyer's pass found.
    cliente(Edt_cliente, LblCliente);
    cliente(Edt_Cliente1, lblcliente1);

    DescreveRepresentante();
    const struct {
        QLineEdit* edit;
        QLabel* rotulo;
        const char* mensagem;
    } fornecedores[] = {{Edt_CdFrn1, LblCredor, "O código do credor não foi encontrado."},
                        {Edt_CdFrn, LblFornecedor, "O código do fornecedor não foi encontrado."}};
    for (const auto& f : fornecedores) {
        // Supplier and creditor may be left blank: the label is cleared and nothing is told. A
        // code without a description is told, and the focus returns to its field.
        if (f.edit->text().trimmed().isEmpty()) {
            f.rotulo->clear();
            continue;
        }
        f.rotulo->setText(BuscaCampoNumerico(QStringLiteral("FANTASIAFORNEC"), QStringLiteral("CDFRN"), QStringLiteral("FORNEC"),
                                             db, f.edit->text()));
        if (f.rotulo->text().isEmpty()) {
            AvisoCabVendasT(QString::fromUtf8(f.mensagem));
            f.edit->setFocus();
        }
    }
    return true;
}

// ------------------------------------------------------------------ date, terms, values

void TFrm_DetalhesCabVendasT::Dtp_VendaExit()
{
    // Compares with the date the instalments were last counted from. A different one outdates all
    // due dates, so the save stays hidden until ParcelasClick has made them again.
    if (Dtp_Venda->date() != DataDasParcelas) {
        DataMudou = true;
        ParcelasConferem = false;
        MostraSalvar(false);
    }
}

void TFrm_DetalhesCabVendasT::Edt_PrazoExit(int indice)
{
    // The texts are compared and not the numbers, so "030" in place of "30" counts as a change. A
    // change hides the save and shows why.
    PrazosAtuais[indice] = Edt_prazo[indice]->text();
    if (PrazosAtuais[indice] != PrazosOriginais[indice]) {
        PrazosMudaram = true;
        LblAviso->show();
        MostraSalvar(false);
        ParcelasConferem = false;
    }
}

void TFrm_DetalhesCabVendasT::Edt_PercDescontoExit()
{
    // A percentage above 0 rules the amount and locks it: 5 % on products of 200,00 puts 10,00
    // into Edt_Desconto and leaves a total of 190,00. At 0 the amount is unlocked and keeps its
    // figure, to be typed over freely.
    if (Edt_PercDesconto->Value() > 0) {
        Edt_Desconto->setValue(
            PercentualDaVenda(dbvalue::toDecimal(Edt_PercDesconto->Value(), 2), ValorDoCampoVenda(Edt_Valor->ValorExato(2))).toDouble());
        Edt_Desconto->setEnabled(false);
    } else {
        Edt_Desconto->setEnabled(true);
    }
    Totaliza();
}

void TFrm_DetalhesCabVendasT::Edt_DescontoExit()
{
    // The total is refreshed whether or not anything changed. The notice appears when the discount
    // differs in cents from DescontoOriginal, which ParcelasClick renews when it discards old
    // instalments, so the comparison is with the discount those were replaced for.
    Totaliza();
    if (CentavosCabVendasT(Edt_Desconto->Value()) != CentavosCabVendasT(DescontoOriginal)) {
        ParcelasConferem = false;
        ValoresMudaram = true;
        MostraSalvar(false);
        AvisoCabVendasT(QStringLiteral("Você alterou o valor da venda. Entre em vencimentos para mudar os valores das parcelas."));
    }
}

void TFrm_DetalhesCabVendasT::Totaliza()
{
    // Subtracts in whole cents, so no float error reaches the label: 100000 less 5000 shows the
    // value of 95000 cents. The instalments, the credit check and the stored TOTBOLETO all read
    // this label back, so it must be refreshed after any change of the products total or discount.
    LblTotalNota->setText(
        FormataValorVenda(CentavosVenda(ValorDoCampoVenda(Edt_Valor->ValorExato(2)).units() - ValorDoCampoVenda(Edt_Desconto->ValorExato(2)).units())));
}

// ------------------------------------------------------------------ items and instalments

void TFrm_DetalhesCabVendasT::MercadoriasClick()
{
    if (Edt_cliente->text().trimmed().isEmpty()) {
        AvisoCabVendasT(QStringLiteral("Informe o cliente."));
        Edt_cliente->setFocus();
        return;
    }
    if (!Inclusao() && ParcelaQuitada) {
        AvisoCabVendasT(QStringLiteral("Esta venda já tem nota fiscal ou parcela quitada."));
        return;
    }
    // The buyer no longer changes once items are entered.
    Edt_cliente->setEnabled(false);
    BtnCliente->setEnabled(false);
    // Taken at the first opening of the items in a showing. Later openings leave the discount's
    // baseline alone, so a change made in between is still noticed.
    if (!ProdutosVistos) {
        TotalProdutosAtual = Edt_Valor->Value();
        DescontoOriginal = Edt_Desconto->Value();
    }
    // The text "0" is how a sale without a number shows, so the caption leaves the number out.
    const QString numero = LblBoleto->text().trimmed();
    if (ListaItens)
        ListaItens(*this, numero == QLatin1String("0") ? QStringLiteral("Produtos da venda ")
                                                        : QStringLiteral("Produtos da Venda nº ") + numero);
    ProdutosVistos = true;
    if (ParcelasConferem) {
        LblNotaFiscal->setEnabled(true);
        MostraSalvar(true);
    }
    // This comparison has the last word over the save shown just above. If the total was 500,00
    // when the form opened and is now 620,00, the instalments are outdated and the save is hidden.
    // For a new sale the original is 0, so entering items leads through the instalments first.
    TotalProdutosAtual = Edt_Valor->Value();
    if (CentavosCabVendasT(TotalProdutosAtual) != CentavosCabVendasT(TotalProdutosOriginal)) {
        ParcelasConferem = false;
        ValoresMudaram = true;
        MostraSalvar(false);
        LblAviso->show();
    } else {
        MostraSalvar(true);
        LblNotaFiscal->setEnabled(true);
        LblAviso->hide();
    }
    LblAviso2->hide();
}

void TFrm_DetalhesCabVendasT::ParcelasClick()
{
    if (!Inclusao() && ParcelaQuitada) {
        AvisoCabVendasT(QStringLiteral("Esta venda já tem nota fiscal ou parcela quitada."));
        return;
    }
    // The instalments share out the note total, so without products there is nothing to divide.
    if (CentavosCabVendasT(Edt_Valor->Value()) == 0) {
        AvisoCabVendasT(QStringLiteral("Antes de inserir os vencimentos, insira os produtos."));
        return;
    }
    // Moving the focus makes the discount's exit handler run now. Without it a discount just typed
    // would not yet have raised ValoresMudaram, and the test below would keep the old instalments.
    if (Edt_Desconto->hasFocus())
        Edt_prazo[0]->setFocus();
    if (DataMudou || PrazosMudaram || ValoresMudaram) {
        // As the sale's header: values changed before any instalment was made are not asked about.
        const bool soValoresSemParcelas = !DataMudou && !PrazosMudaram && ClientDataSetParcelas->isEmpty();
        // A refusal returns before anything is touched: the old instalments and the change flags
        // stay, so the question comes again at the next click.
        if (!soValoresSemParcelas
            && !ConfirmaNovosVencimentos(
                DataMudou, PrazosMudaram,
                QStringLiteral("Você mudou os prazos de pagamento, o sistema vai incluir novos vencimentos, deseja continuar ?")))
            return;
        // The old instalments go, the flags are cleared, and the current total and discount become
        // the new baseline. Leaving the discount field without changing it then raises no further
        // notice.
        ClientDataSetParcelas->emptyTable();
        ParcelasConferem = DataMudou = PrazosMudaram = ValoresMudaram = false;
        TotalProdutosAtual = Edt_Valor->Value();
        DescontoOriginal = Edt_Desconto->Value();
    }
    // Recorded after the question, since a refusal must leave the changed date still pending.
    DataDasParcelas = Dtp_Venda->date();
    // An empty table forces the making of instalments even for a sale already in the database,
    // whose rows may just have been discarded above.
    if (ClientDataSetParcelas->isEmpty()) {
        GerarParcelas = true;
        ParcelasConferem = false;
    }
    // Asks the database whether this store already holds the number. Without the data module the
    // sale counts as not stored.
    bool gravada = false;
    if (DmQuiroval)
        gravada = !BuscaLinha(DmQuiroval->DbQuiroval,
                              QStringLiteral("select NBOLETO from CABVENDAST where NBOLETO = :NBOLETO and CDLOJA = :CDLOJA"),
                              {{QStringLiteral("NBOLETO"), NumeroBoleto()}, {QStringLiteral("CDLOJA"), Loja()}})
                       .isEmpty();
    // A stored sale whose instalments are intact goes straight to the list. CarregaParcelas must
    // be the last condition, because it appends rows as well as answering; when it refuses a term,
    // the list is not opened.
    if ((!gravada || GerarParcelas) && !ParcelasConferem && !CarregaParcelas())
        return;
    if (ListaParcelas)
        ListaParcelas(*this, QStringLiteral("Parcelas da venda nº ") + LblBoleto->text().trimmed());
    // Read after the list has closed, because the list reports its verdict through
    // ParcelasConferidas while it is open.
    MostraSalvar(ParcelasConferem);
    LblAviso2->setVisible(!ParcelasConferem);
    LblAviso->hide();
    LblNotaFiscal->setEnabled(true);
}

namespace {

// Gathers what the instalments are made from. CarregaParcelas and ComissaoDevida both use it, so
// the two work from the same figures. The amount is the total shown in the label, in cents, and an
// account of 0 means the store has none set.
GeracaoParcelasAgencia GeracaoCabVendasT(const TFrm_DetalhesCabVendasT& f, const QString& loja)
{
    GeracaoParcelasAgencia g;
    g.loja = loja;
    g.numero = f.NumeroBoleto();
    g.data = f.Dtp_Venda->date();
    g.totalNota = ValorDoTextoVenda(f.LblTotalNota->text()).value_or(CentavosVenda(0)).units();
    g.percComis = f.Edt_PercComis->Value();
    g.perc = f.Edt_Perc->Value();
    const ParametrosLoja parametros = ParametrosDaLojaAtual();
    g.conta = parametros.codContaVenda.value_or(0);
    g.meio = parametros.cdMpgVenda.trimmed();
    return g;
}

QStringList PrazosCabVendasT(const TFrm_DetalhesCabVendasT& f)
{
    QStringList prazos;
    for (const QLineEdit* e : f.Edt_prazo)
        prazos << e->text();
    return prazos;
}

} // namespace

bool TFrm_DetalhesCabVendasT::CarregaParcelas()
{
    // A copy of the twelve texts, because GeraParcelasAgencia takes the list and may alter it. Its
    // first element is read back below.
    QStringList prazos = PrazosCabVendasT(*this);
    QList<ParcelaVendaAgencia> geradas;
    try {
        geradas = GeraParcelasAgencia(prazos, GeracaoCabVendasT(*this, Loja()));
    } catch (const ErroFinanceiro& e) {
        // A refused term throws before any row is appended, so the table is left as it was and the
        // user gets the message.
        AvisoCabVendasT(QString::fromStdString(e.what()));
        return false;
    }
    // If the first term was altered while the instalments were made, the edit is brought into
    // line, so the screen shows the term the due dates were counted from.
    if (prazos.value(0) != Edt_prazo[0]->text())
        Edt_prazo[0]->setText(prazos.value(0));
    MemTable& t = *ClientDataSetParcelas;
    // Appends without clearing; ParcelasClick has emptied the table when it held outdated rows.
    for (const ParcelaVendaAgencia& p : geradas)
        AcrescentaParcelaCabVendasT(t, p, Dtp_Venda->date(), NumeroBoleto());
    t.first();
    return true;
}

qint64 TFrm_DetalhesCabVendasT::ComissaoDevida() const
{
    // Makes the instalments afresh from the current edits without touching the table, and adds up
    // their valor, not valorc. The result is in cents; -1 marks refused terms and so stays apart
    // from a sum of 0.
    QStringList prazos = PrazosCabVendasT(*this);
    qint64 soma = 0;
    try {
        for (const ParcelaVendaAgencia& p : GeraParcelasAgencia(prazos, GeracaoCabVendasT(*this, Loja())))
            soma += p.valor;
    } catch (const ErroFinanceiro&) {
        return -1;
    }
    return soma;
}

bool TFrm_DetalhesCabVendasT::VerificaVencimentos()
{
    // The shared check decides. When it passes, the table is put back on its first row.
    if (!TCabecalhoVenda::VerificaVencimentos())
        return false;
    ClientDataSetParcelas->first();
    return true;
}

// ------------------------------------------------------------------ the save

void TFrm_DetalhesCabVendasT::SalvarClick()
{
    // Without the data module the click does nothing, which lets ConfereDocumento and
    // GravaDocumento use its transaction without testing for it.
    if (DmQuiroval)
        SalvaDocumento();
}

bool TFrm_DetalhesCabVendasT::ConfereDocumento()
{
    // A blocked sale writes its commission alone, so the checks on client, instalments and credit
    // below do not apply. Returning true lets the save go on.
    if (SoComissao()) {
        AvisoCabVendasT(QStringLiteral("Esta venda já tem parcela quitada por tanto só será gravado o percentual de comissão."));
        return true;
    }
    if (Edt_cliente->text().trimmed().isEmpty()) {
        AvisoCabVendasT(QStringLiteral("O cliente não foi informado."));
        Edt_cliente->setFocus();
        return false;
    }
    if (!VerificaVencimentos())
        return false;
    Transaction& t = DmQuiroval->IBTransactionQuiroval;
    const Centavos total = ValorDoTextoVenda(LblTotalNota->text()).value_or(CentavosVenda(0)).units();
    // A change is judged without the receivables it replaces.
    const VendaSubstituida substituida = Inclusao() ? VendaSubstituida{} : VendaAgenciaSubstituida(Loja(), NumeroBoleto());
    // Buyer and paying client are each held against the whole note total, not a share of it. A
    // blank code is skipped, and an empty answer means the limit is not exceeded.
    for (QLineEdit* e : {Edt_cliente, Edt_Cliente1}) {
        if (e->text().trimmed().isEmpty())
            continue;
        const QString limite = LimiteDeCreditoExcedido(t, e->text().trimmed().toInt(), Dtp_Venda->date(), total, substituida);
        if (!limite.isEmpty()) {
            AvisoCabVendasT(limite);
            return false;
        }
    }
    if (Edt_CdCom->text().trimmed().isEmpty()) {
        AvisoUsuario(QStringLiteral("Informe o representante."), kOkCabVendasT, QStringLiteral("P"));
        // AoAbrir disables the representative on a stored sale. It is opened again here because
        // the user could not otherwise supply the code the save insists on.
        Edt_CdCom->setEnabled(true);
        BtnComis->setEnabled(true);
        Edt_CdCom->setFocus();
        return false;
    }
    return true;
}

bool TFrm_DetalhesCabVendasT::ConfirmaGravacao()
{
    // The notice in ConfereDocumento has already said what will be stored, so no question follows.
    if (SoComissao())
        return true;
    if (!EditorDocumento::ConfirmaGravacao())
        return false;
    // Just a blank is refused: payment on the spot has to be stated as 0 and passes.
    if (Edt_prazo[0]->text().trimmed().isEmpty()) {
        QApplication::beep();
        AvisoSimples(QStringLiteral("Informe o primeiro prazo de pagamento."));
        Edt_prazo[0]->setFocus();
        return false;
    }
    return true;
}

QVariant TFrm_DetalhesCabVendasT::GravaDocumento(Transaction& t)
{
    const QString loja = Loja();
    try {
        // The short path for a blocked sale: it writes the commission columns, returns the number
        // it already has, and reads neither items nor instalments.
        if (SoComissao()) {
            GravaComissaoVendaAgencia(t, loja, NumeroBoleto(), ValoresCabecalho(), CabecalhoLido());
            return NumeroBoleto();
        }
        VendaAgenciaLancada v;
        v.loja = loja;
        // A new sale goes in with 0. GravaVendaAgencia returns the number it was stored under, and
        // AposGravar shows it.
        v.numero = Inclusao() ? 0 : NumeroBoleto();
        v.nomeCliente = LblCliente->text();
        v.gerarFinanceiro = ParametrosDaLojaAtual().gerarFinanceiro == QLatin1String("V");
        v.usuario = Frm_principal ? Frm_principal->UsuarioAtual() : QString();
        MemTable& itens = *ClientDataSetProdutos;
        for (itens.first(); !itens.eof(); itens.next()) {
            ItemVendaAgencia i;
            i.item = itens.fieldByName(QStringLiteral("ITEM")).asInteger();
            i.produto = itens.fieldByName(QStringLiteral("CDMRC")).asString().trimmed();
            i.lote = itens.fieldByName(QStringLiteral("LOTE")).asString().trimmed();
            i.pedido = itens.fieldByName(QStringLiteral("NPEDIDO")).asInteger();
            i.quantidade = itens.fieldByName(QStringLiteral("QUANTIDADE")).asFloat();
            i.preco = itens.fieldByName(QStringLiteral("PRUNIT")).asFloat();
            i.desconto = itens.fieldByName(QStringLiteral("DESCONTO")).asFloat();
            i.comissao = itens.fieldByName(QStringLiteral("COMISSAOPRODVENDA")).asFloat();
            v.itens << i;
        }
        MemTable& parcelas = *ClientDataSetParcelas;
        for (parcelas.first(); !parcelas.eof(); parcelas.next()) {
            auto texto = [&](const char* c) { return parcelas.fieldByName(QLatin1String(c)).asString().trimmed(); };
            ParcelaVendaAgencia p;
            p.parcela = parcelas.fieldByName(QStringLiteral("NPARCELA")).asInteger();
            // A row without a store of its own is saved under the current one.
            p.loja = texto("CDLOJA").isEmpty() ? loja : texto("CDLOJA");
            p.vencimento = parcelas.fieldByName(QStringLiteral("DTVENC")).asDate();
            // Reais back to whole cents, 123.45 to 12345, the reverse of
            // AcrescentaParcelaCabVendasT.
            p.valor = CentavosCabVendasT(parcelas.fieldByName(QStringLiteral("VALOR")).asFloat());
            p.valorc = CentavosCabVendasT(parcelas.fieldByName(QStringLiteral("VALORC")).asFloat());
            p.meio = texto("CDMPG");
            p.conta = parcelas.fieldByName(QStringLiteral("CODCONTA")).asInteger();
            p.historico = texto("HISTORICO");
            p.documento = texto("NDOCUM");
            const Field& cheque = parcelas.fieldByName(QStringLiteral("TIPOCHEQUE"));
            // A null or negative cheque kind is left unset, so it does not reach the save as a
            // kind; 0 is a valid one.
            if (!cheque.isNull() && cheque.asInteger() >= 0)
                p.tipoCheque = cheque.asInteger();
            v.parcelas << p;
        }
        LblStatus->setText(Inclusao() ? QStringLiteral("STATUS: Analisando movimentação nos arquivos.")
                                      : QStringLiteral("STATUS: O sistema está verificando se teve alterações. Este processo "
                                                       "pode demorar alguns segundos."));
        LblStatus->show();
        // repaint draws at once. The save keeps the event loop busy, so an ordinary update would
        // show the text only after the work is done. The step callback below does the same for
        // each stage.
        LblStatus->repaint();
        v.etapa = [this](const QString& texto) {
            LblStatus->setText(texto);
            LblStatus->repaint();
        };
        v.lido = CabecalhoLido();
        const int numero = GravaVendaAgencia(t, v, ValoresCabecalho());
        LblStatus->hide();
        return numero;
    } catch (const ErroFinanceiro& e) {
        // A refusal of the save (the credit limit, a received instalment, a sale deleted
        // elsewhere) is told as it is.
        throw ErroDeEntrada(e.mensagem());
    }
}

void TFrm_DetalhesCabVendasT::AoRecusar(const std::exception&)
{
    // When the save throws, the hide at the end of GravaDocumento is not reached, so the progress
    // text is taken down here.
    LblStatus->hide();
}

void TFrm_DetalhesCabVendasT::AposGravar(const QVariant& numero)
{
    // Replaces the "0" of a new sale with its stored number; after a change the same number is
    // written again.
    LblBoleto->setText(QString::number(numero.toInt()));
}

// ------------------------------------------------------------------ leaving

void TFrm_DetalhesCabVendasT::ReabreListaFechada()
{
    // Prefers the list that opened the editor and falls back on the shared query. It is opened
    // just when it is closed and has SQL, since a query without text cannot be opened.
    Query* lista = ListaDocumento() ? ListaDocumento() : (DmQuiroval ? DmQuiroval->Qr_Cabvendast : nullptr);
    if (lista && !lista->active() && !lista->sql().join(QLatin1Char(' ')).trimmed().isEmpty())
        protegido([&] { lista->open(); });
}

void TFrm_DetalhesCabVendasT::FechaTabelas()
{
    // Closes the shared item, instalment and client queries. Qr_Cabvendast is left out, as
    // ReabreListaFechada may want that one open.
    if (DmQuiroval)
        for (Query* q : {DmQuiroval->Qr_Mercvendast, DmQuiroval->Qr_Parcvendast, DmQuiroval->Qr_Clientes})
            if (q)
                q->close();
}

void TFrm_DetalhesCabVendasT::AjudaF2()
{
    QStringList linhas;
    if (Inclusao())
        for (const char* l : kAjudaInclusaoVendaT)
            linhas << QString::fromUtf8(l);
    else
        for (const char* l : kAjudaAlteracaoVendaT)
            linhas << QString::fromUtf8(l);
    auto* ajuda = new TFrmAjuda(this);
    ajuda->BtnEnviar->hide();
    if (ajuda->TrAjuda)
        ajuda->TrAjuda->hide();
    ajuda->setWindowTitle(Inclusao() ? QStringLiteral("Tela de ajuda: Cadastro de vendas ")
                                     : QStringLiteral("Tela de ajuda: alteração de vendas "));
    ajuda->DefineLinhas(linhas);
    if (ajuda->Texto) {
        // setAlignment acts on the paragraphs in the selection, so the whole text is selected
        // first; otherwise just the cursor's paragraph would be centred.
        ajuda->Texto->selectAll();
        ajuda->Texto->setAlignment(Qt::AlignCenter);
    }
    ui::modal(ajuda);
}

QList<QObject*> TFrm_DetalhesCabVendasT::CamposComAjuda() const
{
    QList<QObject*> campos{Dtp_Venda, Edt_cliente, Edt_Cliente1, Edt_CdCom, Edt_CdFrn, Edt_CdFrn1, Edt_Valor};
    for (QLineEdit* e : Edt_prazo)
        campos << e;
    return campos;
}

bool TFrm_DetalhesCabVendasT::TeclaDoCampo(QObject* campo, const QKeyEvent* tecla)
{
    // Enter in the discount, on the main keys or the keypad, goes on to the first term. Moving the
    // focus also runs the discount's exit handler. Returning true marks the key as dealt with.
    if (campo != Edt_Desconto || (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter))
        return false;
    Edt_prazo[0]->setFocus();
    return true;
}

void TFrm_DetalhesCabVendasT::SaidaDoCampo(QObject* watched)
{
    // The discount and its percentage are absent here because they are handled through their own
    // OnExit signals. A code field refreshes all the descriptions, as one code can fill in
    // another.
    if (watched == Dtp_Venda) {
        Dtp_VendaExit();
    } else if (watched == Edt_cliente || watched == Edt_Cliente1 || watched == Edt_CdCom || watched == Edt_CdFrn
               || watched == Edt_CdFrn1 || watched == Edt_CdFrn2) {
        Descricoesf2();
    }
}

// ------------------------------------------------------------------ the lookups

namespace {

// The sale's clients with their representative and address; in the order they were read.
BuscaTelaCampo BuscaClientesCabVendasT()
{
    BuscaTelaCampo b = BuscaClientesDocumento(ColunasBuscaClientes::Representante);
    b.ordem.clear();
    b.descricao = QStringLiteral("Nome");
    return b;
}

BuscaTelaCampo BuscaFornecedoresCabVendasT(bool credores)
{
    // The creditors, or every kind of party under the other suppliers' name.
    BuscaTelaCampo b = BuscaFornecedoresDocumento(credores ? SelecaoFornec::OutrosCredores : SelecaoFornec::Todos,
                                                  ColunasBuscaFornec::Documentos);
    b.titulo = QStringLiteral("Outros Fornecedores");
    b.tituloPesquisa = QStringLiteral("Pesquisa em outros fornecedores");
    return b;
}

} // namespace

void TFrm_DetalhesCabVendasT::BuscaClienteVenda(QLineEdit* edit, QWidget* foco)
{
    {
        // The inner block lifts the guard before the descriptions are refreshed and the focus
        // moves on. A cancelled lookup returns from here and leaves code, name and focus
        // untouched.
        const QScopedValueRollback<bool> buscando(avisando_, true);
        if (!AbreBuscaClientes(BuscaClientesCabVendasT(), edit, nullptr))
            return;
    }
    Descricoesf2();
    foco->setFocus();
}

void TFrm_DetalhesCabVendasT::MenuItem2Click()
{
    BuscaClienteVenda(Edt_cliente, Edt_CdCom);
}

void TFrm_DetalhesCabVendasT::BitBtn3Click()
{
    BuscaClienteVenda(Edt_Cliente1, Edt_Cliente1);
}

void TFrm_DetalhesCabVendasT::MenuItem3Click()
{
    {
        // Unlike the client lookup, this one does not look at the outcome: the descriptions are
        // refreshed and the focus goes to the sale's commission either way.
        const QScopedValueRollback<bool> buscando(avisando_, true);
        AbreBusca(BuscaRepresentantes(), Edt_CdCom, LblComis);
    }
    Descricoesf2();
    Edt_PercComis->setFocus();
}

void TFrm_DetalhesCabVendasT::MenuItem4Click()
{
    BuscaFornecedor(false, Edt_CdFrn, LblFornecedor);
}

void TFrm_DetalhesCabVendasT::BitBtn2Click()
{
    BuscaFornecedor(true, Edt_CdFrn1, LblCredor);
}

void TFrm_DetalhesCabVendasT::BuscaFornecedor(bool credores, QLineEdit* edit, QLabel* rotulo)
{
    // The guard lasts until the focus is back in the edit. The lookup is given the label together
    // with the edit, so no Descricoesf2 call follows. Both lists pass the same arguments for
    // including a new supplier and differ just in the selection shown.
    const QScopedValueRollback<bool> buscando(avisando_, true);
    AbreBuscaFornecedores(BuscaFornecedoresCabVendasT(credores), edit, rotulo, SelecaoFornec::OutrosCredores,
                          QStringLiteral("Inclusão de outros fornecedores"));
    edit->setFocus();
}

// The agency sale's key beside its number: the store and the kind.
QVariant TFrm_DetalhesCabVendasT::ValorDaChave(const QString& coluna, const QVariant& documento) const
{
    // The number alone does not identify the row. The store is the current company and the kind is
    // the constant "T", so neither depends on the document passed in; the number is left to the
    // base class.
    if (coluna == QLatin1String("CDLOJA"))
        return Loja();
    if (coluna == QLatin1String("TBOLETO"))
        return QStringLiteral("T");
    return EditorDocumento::ValorDaChave(coluna, documento);
}
