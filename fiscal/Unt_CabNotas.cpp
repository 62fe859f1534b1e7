/*
 * Edits one outgoing fiscal note, either of a sale or of the other family, and hands it to
 * GravaNotaFiscal to be written. A new sale note starts from a sale number, whose items,
 * instalments, client and freight fill two in-memory tables and the edits; a stored note fills
 * them from its own rows. Changes to the items run through TotalizaProdutos, which feeds the tax
 * computation and the instalments' shares. The window title tells include from alteration, and the
 * status as read decides what may be edited. The flag avisando_ keeps the field-exit checks quiet
 * while a message or search is open.
 */
#include "fiscal/Unt_CabNotas.h"

#include "core/senha.h"
#include "core/ClientesRepresentante.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/GravacaoBanco.h"
#include "core/ItensDoDocumento.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/TelaPar.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/UntAjuda.h"
#include "core/UntFrameBotoesDeBaixo.h"
#include "core/Unt_FrameBase.h"
#include "db/DataSetModel.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "finance/CamposTitulo.h"
#include "partners/TelaForn.h"
#include "registers/MensagensNF.h"
#include "partners/TelaClientes.h"
#include "fiscal/Unt_DetalhesNotas.h"
#include "db/BrLocale.h"
#include "platform/Caminhos.h"
#include "platform/Dialogs.h"
#include "registers/Unt_OpFiscal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTime>

// Each pointer names the open form of its family. The destructor sets a pointer back to null when
// it still points at the form being destroyed.
TFrm_CabNotas* Frm_CabNotas = nullptr;
TFrm_CabNotasOut* Frm_CabNotasOut = nullptr;

// The three observation lines proposed for CFOP 5101, used by Descricoesf2. Each line is looked up
// on its own in the connection ini file, so a store can replace one line and keep the built-in
// text of the other two.
QStringList ObservacaoPadrao5101()
{
    const QSettings s(caminhos::conexaoIni(), QSettings::IniFormat);
    const QStringList padrao{QStringLiteral("A - Classif. IPI - 19022000, Aliquota - Zero"),
                             QStringLiteral("Embalagens: Isento de ICMS, conforme convênio"),
                             QStringLiteral("89/91 alterado pelo convênio 10/92 e 103/96.")};
    QStringList linhas;
    // The keys count from 1 while the loop counts from 0: i = 0 reads Observacao5101_1 and i = 2
    // reads Observacao5101_3. QSettings gives the built-in text only for a key that does not
    // exist; a key present with an empty value gives an empty line.
    for (int i = 0; i < 3; ++i)
        linhas << s.value(QStringLiteral("notafiscal/Observacao5101_%1").arg(i + 1), padrao[i]).toString();
    return linhas;
}

// Lays out the two tables that hold the note's items and instalments until the save. Nothing typed
// in them reaches the database before GravaDocumento walks them. The field sizes here are the
// limits that CarregaClientDataset has to respect when it copies descriptions.
void DefineTabelasNota(MemTable& p, MemTable& v)
{
    p.clearFieldDefs();
    p.addFieldDef(QStringLiteral("ITEM"), FieldType::Integer);
    p.addFieldDef(QStringLiteral("Cdmrc"), FieldType::String, 14);
    p.addFieldDef(QStringLiteral("DescrMerc"), FieldType::String, 40);
    p.addFieldDef(QStringLiteral("quantidade"), FieldType::Float);
    p.addFieldDef(QStringLiteral("PrUnit"), FieldType::Float);
    p.addFieldDef(QStringLiteral("Desconto"), FieldType::Float);
    p.addFieldDef(QStringLiteral("cfop"), FieldType::String, 8);
    p.addFieldDef(QStringLiteral("SitTributaria"), FieldType::String, 3);
    p.addFieldDef(QStringLiteral("clasfiscal"), FieldType::String, 12);
    p.addCalcField(QStringLiteral("Total"), FieldType::Float);
    // The line total is never stored; it is worked out from the row: unit price 10,00 less
    // discount 1,50, times quantity 3, gives 25,50. The discount is therefore per unit, not per
    // line. TotalizaProdutos repeats this formula, so a change to one needs the same change in the
    // other.
    p.setOnCalcFields([](DataSet& d) {
        d.fieldByName(QStringLiteral("Total")) =
            (d.fieldByName(QStringLiteral("PrUnit")).asFloat() - d.fieldByName(QStringLiteral("Desconto")).asFloat())
            * d.fieldByName(QStringLiteral("quantidade")).asFloat();
    });
    for (const char* f : {"PrUnit", "Desconto", "Total"})
        p.setDisplayFormat(QLatin1String(f), QStringLiteral(",0.00"));
    // The quantity follows the decimals configured in the main window. Without a main window, or
    // with an empty format there, it falls back to two decimals like the amounts.
    p.setDisplayFormat(QStringLiteral("quantidade"), Frm_principal && !Frm_principal->FormatoDecimais.isEmpty()
                                                         ? Frm_principal->FormatoDecimais
                                                         : QStringLiteral(",0.00"));
    p.setObjectName(QStringLiteral("ClientDataSetProd"));
    p.createDataSet();
    // The item number is also the row order. The walk that closes the gap after a deletion and the
    // walk of the save both count on the rows coming in ascending ITEM.
    p.setIndexFieldNames(QStringLiteral("ITEM"));

    v.clearFieldDefs();
    v.addFieldDef(QStringLiteral("Nparcela"), FieldType::Integer);
    v.addFieldDef(QStringLiteral("DescrMeio"), FieldType::String, 40);
    v.addFieldDef(QStringLiteral("DtVenc"), FieldType::Date);
    v.addFieldDef(QStringLiteral("Valor"), FieldType::Float);
    // The means' code and the account are carried for the save only; the instalments grid shows
    // the description and leaves these two out.
    v.addFieldDef(QStringLiteral("CdMpg"), FieldType::String, 3);
    v.addFieldDef(QStringLiteral("CODCONTA"), FieldType::Integer);
    v.setDisplayFormat(QStringLiteral("Valor"), QStringLiteral(",0.00"));
    v.setObjectName(QStringLiteral("ClientDataSetParc"));
    v.createDataSet();
    v.setIndexFieldNames(QStringLiteral("Nparcela"));
}

// Splits a total into equal instalments whose sum is exactly the total. 100,00 in 3 is 10000
// cents: the share is 3333, and the first instalment takes 10000 - 2 x 3333 = 3334, which gives
// 33,34, 33,33 and 33,33. Zero or fewer instalments give an empty list, which also keeps the
// division away from zero.
QList<Decimal> DivideParcelasNota(const Decimal& total, int parcelas)
{
    QList<Decimal> partes;
    if (parcelas <= 0)
        return partes;
    // The split is done in whole cents, because shares taken from a floating-point amount would
    // not add up to the total again. A total that cannot be brought to two decimals counts as
    // 0,00.
    const qint64 centavos = total.rescaled(2).value_or(Decimal(0, 2)).units();
    const qint64 parte = centavos / parcelas;
    for (int i = 0; i < parcelas; ++i)
        partes << Decimal(parte, 2);
    // The integer division drops the remainder, so the first instalment gets whatever the other
    // shares leave over. With one instalment nothing is subtracted and it takes the whole total.
    partes[0] = Decimal(centavos - parte * (parcelas - 1), 2);
    return partes;
}

void BuscaCfopNota(QLineEdit* cfop, QLabel* descricao)
{
    AbreBusca(BuscaCfop(CfopsBusca::Saidas), cfop, descricao);
}

// Shows the operation's description beside the code and tells whether the caller may go on. An
// empty code passes, since whether a CFOP is required is decided in ConfereDocumento. An unknown
// code is reported, erased and given the focus, and the answer is false.
bool ConfereCfopNota(QLineEdit* cfop, QLabel* descricao)
{
    if (cfop->text().trimmed().isEmpty()) {
        descricao->clear();
        return true;
    }
    // Without the data module there is nothing to look the code up in, so it is accepted as typed.
    if (!DmQuiroval)
        return true;
    // The description doubles as the existence test: an empty label after the lookup means that
    // the operation is not registered.
    descricao->setText(BuscaCampo(QStringLiteral("DESCROP"), QStringLiteral("CFOP"), QStringLiteral("OPFISCAL"), DmQuiroval->DbQuiroval,
                                  cfop->text().trimmed()));
    if (!descricao->text().isEmpty())
        return true;
    QApplication::beep();
    AvisoUsuario(QStringLiteral("Operação não cadastrada."), QStringLiteral("OK"), QStringLiteral("I"));
    cfop->clear();
    cfop->setFocus();
    return false;
}

namespace {

// The most characters a clerk types into an edit that holds more (what is stored or copied).
const char* const kLimiteDigitadoNota = "limiteDigitado";

void AvisoNota(const QString& texto)
{
    AvisoUsuario(texto, QStringLiteral("OK"), QStringLiteral("I"));
}

QString MoedaNota(double valor)
{
    return br::number(valor, 2, true);
}

QString MoedaNota(const Decimal& valor)
{
    return br::number(valor.toDouble(), 2, true);
}

// An amount as the edit shows it: the thousands separators dropped, the decimal comma read;
// nothing for an empty (or unreadable) text.
std::optional<Decimal> LeValorNota(const QString& texto)
{
    // Each dot is taken as a thousands separator, never as a decimal point: "1.234,56" becomes
    // "1234,56" before it is parsed, and "1.50" would be read as 150.
    const QString t = RemoveCaractere(texto.trimmed(), QStringLiteral("."));
    if (t.isEmpty())
        return std::nullopt;
    const std::optional<Decimal> d = Decimal::parse(t);
    if (!d)
        return std::nullopt;
    // The amount is brought to two decimals here, so that what the callers compare, add or show is
    // already in cents.
    return d->rescaled(2);
}

// A size of 0 or less sets no limit and leaves Qt's default length. The object name is set from
// the code because findChildren and the screen helpers work on the finished widgets, not on the
// member names.
QLineEdit* EditNota(QWidget* pai, const char* nome, int tamanho, bool maiusculas = false)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    if (tamanho > 0)
        e->setMaxLength(tamanho);
    if (maiusculas)
        ForcaMaiusculas(e);
    return e;
}

// The amount and weight edits: digits and one decimal comma.
QLineEdit* ValorNota(QWidget* pai, const char* nome)
{
    auto* e = EditNota(pai, nome, 18);
    AceitaSoNumeros(e, true);
    // The right alignment is more than looks: eventFilter recognises an amount edit by it and then
    // rewrites the text with two decimals on leaving. An edit aligned to the right for another
    // reason would be treated as an amount as well.
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

QString DataNota(const QVariant& v)
{
    return v.isNull() ? QString() : dbvalue::toDate(v).toString(QStringLiteral("dd/MM/yyyy"));
}

// A typed date of a mask edit: nothing when blank, else the date or an ErroDeEntrada.
QVariant DataDaMascaraNota(const QLineEdit* e, const QString& campo)
{
    if (TextoDaMascaraTela(e).isNull())
        return QVariant();
    // QDate refuses a day that does not exist, so 31/02/2024 ends in the ErroDeEntrada, with the
    // field's label in its text, rather than being stored as another date.
    const QDate d = QDate::fromString(e->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        throw ErroDeEntrada(QStringLiteral("O campo \"%1\" não tem uma data válida.").arg(campo));
    return d;
}

// A typed time of a mask edit: nothing when blank, else the time or an ErroDeEntrada.
QVariant HoraDaMascaraNota(const QLineEdit* e)
{
    if (TextoDaMascaraTela(e).isNull())
        return QVariant();
    // The pattern takes an hour without its leading zero, while the load writes the time as HH:mm.
    // An hour past 23 or a minute past 59 gives an invalid time and refuses the save.
    const QTime h = QTime::fromString(e->text().trimmed(), QStringLiteral("H:mm"));
    if (!h.isValid())
        throw ErroDeEntrada(QStringLiteral("O campo \"Hora Saída\" não tem uma hora válida."));
    return h;
}

} // namespace

// ------------------------------------------------------------------ construction

TFrm_CabNotas::TFrm_CabNotas(FamiliaNota familia, QWidget* parent) : TDialogoComSaida(parent), Familia(familia)
{
    setObjectName(familia == FamiliaNota::Outras ? QStringLiteral("Frm_CabNotasOut") : QStringLiteral("Frm_CabNotas"));
    // The title carries the mode: Inclusao() and Alteracao() compare its first five letters. The
    // form is therefore in include mode from its construction until PreparaAlteracaoNota gives it
    // another title.
    setWindowTitle(QStringLiteral("Inclusão de nota fiscal de saída"));
    new TGuardaJanela(this);
    const bool venda = familia == FamiliaNota::Venda;

    auto* topo = new QWidget(this);
    topo->setObjectName(QStringLiteral("PnlTopo"));
    topo->setGeometry(4, 4, 770, 100);
    TGradeTela g(topo, 3, 2, 90);
    Edt_Boleto = EditNota(topo, "Edt_Boleto", 9);
    AceitaSoNumeros(Edt_Boleto);
    BtnBoleto = CriaBotaoTela(topo, "BtnBoleto", QStringLiteral("..."));
    auto* rotuloBoleto = CriaRotuloTela(topo, "LblBoleto", 40);
    g.codigo(QStringLiteral("Nº Venda / outras saídas"), Edt_Boleto, BtnBoleto, rotuloBoleto);
    // An other outgoing note belongs to no sale, so the sale's edit, button and label are created
    // but hidden. They still exist because the shared code reads and writes them for both
    // families.
    if (!venda) {
        Edt_Boleto->hide();
        BtnBoleto->hide();
        rotuloBoleto->hide();
    }
    // The label and the edit share one cell for the number. FormShow leaves one of them visible:
    // the edit under typed numbering, the label when the number comes from the store's counter.
    LblNota = CriaRotuloTela(topo, "LblNota", 80);
    Edt_NumeroNota = EditNota(topo, "Edt_NumeroNota", 8);
    AceitaSoNumeros(Edt_NumeroNota);
    auto* numero = new QWidget(topo);
    {
        auto* l = new QHBoxLayout(numero);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(LblNota);
        l->addWidget(Edt_NumeroNota);
    }
    g.campo(QStringLiteral("Nº Nota Fiscal:"), numero);
    LBlSerie = CriaRotuloTela(topo, "LBlSerie", 30);
    g.campo(QStringLiteral("Série"), LBlSerie);
    g.quebra();
    Lblfinanceiro = CriaRotuloTela(topo, "Lblfinanceiro", 300);
    g.sozinho(Lblfinanceiro, 2);
    LblCancelada = CriaRotuloTela(topo, "LblCancelada", 200);
    LblCancelada->setText(QStringLiteral("ESTA NOTA ESTÁ CANCELADA."));
    LblCancelada->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    LblCancelada->hide();
    g.sozinho(LblCancelada);
    // This edit stays hidden and only holds the supplier's code of an other note. It is bound to
    // CDFRN in DeclaraCamposNota, and Descricoesf2 turns it into the name shown in LblCredor.
    Edt_Credor = EditNota(topo, "Edt_Credor", 9);
    Edt_Credor->hide();
    LblCredor = CriaRotuloTela(topo, "LblCredor", 100);
    g.sozinho(LblCredor);
    g.fim();

    // The order of the options is a rule: index 0 is pending, 1 issued and 2 cancelled.
    // StatusDaNota, ConfirmaGravacao and the STATUS entry in DeclaraCamposNota all rely on these
    // positions.
    RgStatus = new TRadioGroup(QStringLiteral("Status da Nota"),
                               {QStringLiteral("Pendente"), QStringLiteral("Emitida"), QStringLiteral("Cancelada")}, this);
    RgStatus->setObjectName(QStringLiteral("RgStatus"));
    RgStatus->setGeometry(784, 2, 220, 104);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(4, 110, 1000, 424);
    TsNota1 = new QWidget;
    TsNota1->setObjectName(QStringLiteral("TsNota1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    TsProdutos = new QWidget;
    TsProdutos->setObjectName(QStringLiteral("TsProdutos"));
    TsVencimentos = new QWidget;
    TsVencimentos->setObjectName(QStringLiteral("TsVencimentos"));
    // The page positions are used as numbers elsewhere: 0 tax, 1 carrier, 2 products, 3
    // instalments. Inserting or moving a tab means changing PageControl1Change, MostraStatus and
    // the three row buttons' handlers too.
    PageControl1->addTab(TsNota1, QStringLiteral("     Cálculo de Imposto    "));
    PageControl1->addTab(TabSheet2, QStringLiteral("     Transportador / Dados Adicionais   "));
    PageControl1->addTab(TsProdutos, QStringLiteral("          Produtos             "));
    PageControl1->addTab(TsVencimentos, QStringLiteral("          Vencimentos      "));

    // The tax page.
    PnlImposto = new QWidget(TsNota1);
    // The fields sit on a panel inside the page, so that MostraStatus can lock them all at once
    // for a note that is not pending while the page itself can still be opened and read.
    PnlImposto->setObjectName(QStringLiteral("PnlImposto"));
    PnlImposto->setGeometry(0, 0, 990, 390);
    {
        TGradeTela t(PnlImposto, 4, 2, 90);
        Edt_Modelo = EditNota(PnlImposto, "Edt_Modelo", 1, true);
        t.campo(QStringLiteral("Modelo"), Edt_Modelo);
        Edt_Emissao = CriaMascaraTela(PnlImposto, "Edt_Emissao", "99/99/9999");
        t.campo(QStringLiteral("Data de emissão"), Edt_Emissao);
        Msk_DataSaida = CriaMascaraTela(PnlImposto, "Msk_DataSaida", "99/99/9999");
        t.campo(QStringLiteral("Data Saída"), Msk_DataSaida);
        Msk_Hora = CriaMascaraTela(PnlImposto, "Msk_Hora", "90:99");
        t.campo(QStringLiteral("Hora Saída"), Msk_Hora);
        Edt_CfOp = EditNota(PnlImposto, "Edt_CfOp", 8, true);
        AceitaSoNumeros(Edt_CfOp);
        BitBtn2 = CriaBotaoTela(PnlImposto, "BitBtn2", QStringLiteral("..."));
        LblOperacao = CriaRotuloTela(PnlImposto, "LblOperacao", 200);
        t.codigo(QStringLiteral("C.F.O.P."), Edt_CfOp, BitBtn2, LblOperacao, 2);
        Edt_cliente = EditNota(PnlImposto, "Edt_cliente", kDigitosCodigoNumerado);
        AceitaSoNumeros(Edt_cliente);
        BtnCliente = CriaBotaoTela(PnlImposto, "BtnCliente", QStringLiteral("..."));
        LblCliente = CriaRotuloTela(PnlImposto, "LblCliente", 200);
        t.codigo(QStringLiteral("Cliente"), Edt_cliente, BtnCliente, LblCliente, 2);
        t.titulo(QStringLiteral("Cálculo do Imposto"));
        // Each row holds the address of the member that the loop below fills, so one pass creates
        // the edit, stores it in its member and places it with its caption. An amount added here
        // also gets the alignment that eventFilter looks for, but it still needs its column in
        // DeclaraCamposNota.
        const struct {
            QLineEdit** edit;
            const char* nome;
            const char* rotulo;
        } valores[] = {
            {&Edt_BaseIcms, "Edt_BaseIcms", "Báse de Cálculo do ICMS"},
            {&Edt_ValIcms, "Edt_ValIcms", "Valor do ICMS"},
            {&Edt_baseIcmsSubst, "Edt_baseIcmsSubst", "Base de Cálc ICMS Subst."},
            {&EDt_ValIcmsSubst, "EDt_ValIcmsSubst", "Valor do ICMS Subst."},
            {&Edt_TotProdutos, "Edt_TotProdutos", "Total Produtos"},
            {&Edt_ValFrete, "Edt_ValFrete", "Valor do Frete"},
            {&Edt_ValSeguro, "Edt_ValSeguro", "Valor do Seguro"},
            {&Edt_ValOutrasDesp, "Edt_ValOutrasDesp", "Outras despesas acessórias"},
            {&Edt_VAlIpi, "Edt_VAlIpi", "Valor do total do IPI"},
            {&Edt_TotNota, "Edt_TotNota", "Valor total nota"},
            {&Edt_PesoBruto, "Edt_PesoBruto", "Peso Bruto"},
            {&Edt_PesoLiquido, "Edt_PesoLiquido", "Peso Liquido"},
        };
        for (const auto& v : valores) {
            *v.edit = ValorNota(PnlImposto, v.nome);
            t.campo(QString::fromUtf8(v.rotulo), *v.edit);
        }
        t.fim();
    }

    // The carrier page.
    PnlTransportador = new QWidget(TabSheet2);
    PnlTransportador->setObjectName(QStringLiteral("PnlTransportador"));
    PnlTransportador->setGeometry(0, 0, 990, 390);
    {
        TGradeTela t(PnlTransportador, 4, 2, 60);
        t.titulo(QStringLiteral("Transportador / Volumes Transportados"));
        Edt_Transportador = EditNota(PnlTransportador, "Edt_Transportador", kDigitosCodigoFornecedor);
        AceitaSoNumeros(Edt_Transportador);
        BtnTransp = CriaBotaoTela(PnlTransportador, "BtnTransp", QStringLiteral("..."));
        LblNome = CriaRotuloTela(PnlTransportador, "LblNome", 250);
        t.codigo(QStringLiteral("Transportador"), Edt_Transportador, BtnTransp, LblNome, 2,
                 QStringLiteral("Nome / Razão Social"));
        LblEndereco = CriaRotuloTela(PnlTransportador, "LblEndereco", 200);
        t.campo(QStringLiteral("Endereço"), LblEndereco, 2);
        LblMunicipio = CriaRotuloTela(PnlTransportador, "LblMunicipio", 150);
        t.campo(QStringLiteral("Município"), LblMunicipio);
        LblUf = CriaRotuloTela(PnlTransportador, "LblUf", 30);
        t.campo(QStringLiteral("UF"), LblUf);
        LBlInscricao = CriaRotuloTela(PnlTransportador, "LBlInscricao", 120);
        t.campo(QStringLiteral("Inscrição Municipal"), LBlInscricao);
        RgFretePorConta = new TRadioGroup(QStringLiteral("Frete por Conta"),
                                          {QStringLiteral("Emitente"), QStringLiteral("Destinatário")}, PnlTransportador);
        RgFretePorConta->setObjectName(QStringLiteral("RgFretePorConta"));
        RgFretePorConta->setItemIndex(0);
        t.sozinho(RgFretePorConta);
        Edt_Placa = EditNota(PnlTransportador, "Edt_Placa", 8, true);
        t.campo(QStringLiteral("Placa Veículo"), Edt_Placa);
        // The column holds 3 and the clerk types a state's two letters.
        Edt_Uf = EditNota(PnlTransportador, "Edt_Uf", 3, true);
        // setMaxLength must allow what the column can hold, so the shorter limit for typing
        // travels as a property, which eventFilter checks at each printable key.
        Edt_Uf->setProperty(kLimiteDigitadoNota, 2);
        t.campo(QStringLiteral("UF"), Edt_Uf);
        Edt_Qtde = EditNota(PnlTransportador, "Edt_Qtde", 3);
        AceitaSoNumeros(Edt_Qtde);
        t.campo(QStringLiteral("Quantidade"), Edt_Qtde);
        Edt_Especie = EditNota(PnlTransportador, "Edt_Especie", 12, true);
        t.campo(QStringLiteral("Espécie"), Edt_Especie);
        Edt_Marca = EditNota(PnlTransportador, "Edt_Marca", 10, true);
        t.campo(QStringLiteral("Marca"), Edt_Marca);
        Edt_Numero = EditNota(PnlTransportador, "Edt_Numero", 20, true);
        t.campo(QStringLiteral("Numero"), Edt_Numero);
        t.titulo(QStringLiteral("Informações Complementares"));
        // The lines hold their column's 60, so that a stored or copied line is never cut; typing
        // stops at 58.
        Edt_Obs1 = EditNota(PnlTransportador, "Edt_Obs1", 60, true);
        Edt_Obs2 = EditNota(PnlTransportador, "Edt_Obs2", 60, true);
        // Line 3 keeps its case.
        Edt_Obs3 = EditNota(PnlTransportador, "Edt_Obs3", 60);
        Edt_Obs4 = EditNota(PnlTransportador, "Edt_Obs4", 60, true);
        for (QLineEdit* o : {Edt_Obs1, Edt_Obs2, Edt_Obs3, Edt_Obs4}) {
            o->setProperty(kLimiteDigitadoNota, 58);
            o->setMinimumWidth(480);
            t.sozinho(o, 4);
        }
        BitBtn1 = CriaBotaoTela(PnlTransportador, "BitBtn1", QStringLiteral("Mensagens NF"));
        t.sozinho(BitBtn1);
        t.fim();
    }

    ClientDataSetProd = new MemTable(this);
    ClientDataSetParc = new MemTable(this);
    // The fields must exist before the models below name them as columns.
    DefineTabelasNota(*ClientDataSetProd, *ClientDataSetParc);
    auto grade = [](QWidget* pagina, const char* nome) {
        auto* v = new QTableView(pagina);
        v->setObjectName(QLatin1String(nome));
        v->setGeometry(4, 4, 980, 350);
        // The grids are read-only; a row changes through the item or instalment window, after
        // which the button handlers bring the totals up to date.
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
        return v;
    };
    Dbg_Grid1 = grade(TsProdutos, "Dbg_Grid1");
    ModeloProd = new DataSetModel(ClientDataSetProd, this);
    ModeloProd->setColumns({QStringLiteral("ITEM"), QStringLiteral("Cdmrc"), QStringLiteral("DescrMerc"), QStringLiteral("quantidade"),
                            QStringLiteral("PrUnit"), QStringLiteral("Desconto"), QStringLiteral("Total")},
                           {QStringLiteral("Item"), QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("Quant."),
                            QStringLiteral("Pr Unit."), QStringLiteral("Desconto"), QStringLiteral("Total")});
    ModeloProd->bindView(Dbg_Grid1);
    Dbg_Grid = grade(TsVencimentos, "Dbg_Grid");
    ModeloParc = new DataSetModel(ClientDataSetParc, this);
    ModeloParc->setColumns({QStringLiteral("Nparcela"), QStringLiteral("DescrMeio"), QStringLiteral("DtVenc"), QStringLiteral("Valor")},
                           {QStringLiteral("Parcela"), QStringLiteral("Meio Pagamento"), QStringLiteral("Dt Vencimento"),
                            QStringLiteral("Valor")});
    ModeloParc->bindView(Dbg_Grid);
    auto total = [](QWidget* pagina, const char* nome) {
        auto* r = new QLabel(QStringLiteral("TOTAL R$:"), pagina);
        r->setGeometry(700, 362, 80, 20);
        auto* l = new QLabel(QStringLiteral("0,00"), pagina);
        l->setObjectName(QLatin1String(nome));
        l->setGeometry(790, 362, 190, 20);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    LblTotalProd = total(TsProdutos, "LblTotalProd");
    LblTotalParc = total(TsVencimentos, "LblTotalParc");

    TFrameBotoesDeBaixo1 = new TFrameBotoesDeBaixo(this);
    TFrameBotoesDeBaixo1->setGeometry(4, 540, 785, 64);
    TFrameBotoesDeBaixo1->Btn_Salvar->setToolTip(QStringLiteral("Salvar os dados da Nota Fiscal"));

    // Binds a button to a method and runs it inside protegido. The inner lambda captures the
    // method pointer by value, because the click comes long after this constructor's local
    // variables are gone.
    auto liga = [this](QPushButton* b, void (TFrm_CabNotas::*acao)()) {
        connect(b, &QPushButton::clicked, this, [this, acao] { protegido([&] { (this->*acao)(); }); });
    };
    liga(BtnBoleto, &TFrm_CabNotas::BtnBoletoClick);
    liga(BitBtn2, &TFrm_CabNotas::MenuItem5Click);
    liga(BtnCliente, &TFrm_CabNotas::MenuItem2Click);
    liga(BtnTransp, &TFrm_CabNotas::MenuItem1Click);
    liga(BitBtn1, &TFrm_CabNotas::BitBtn1Click);
    auto painel = [this](TBotaoPainel* b, void (TFrm_CabNotas::*acao)()) {
        connect(b, &TBotaoPainel::clicked, this, [this, acao] { protegido([&] { (this->*acao)(); }); });
    };
    painel(TFrameBotoesDeBaixo1->Btn_Incluir, &TFrm_CabNotas::TFrameBotoesDeBaixo1Btn_IncluirClick);
    painel(TFrameBotoesDeBaixo1->Btn_Alterar, &TFrm_CabNotas::TFrameBotoesDeBaixo1Btn_AlterarClick);
    painel(TFrameBotoesDeBaixo1->Btn_Excluir, &TFrm_CabNotas::TFrameBotoesDeBaixo1Btn_ExcluirClick);
    painel(TFrameBotoesDeBaixo1->Btn_Salvar, &TFrm_CabNotas::TFrameBotoesDeBaixo1Btn_SalvarClick);
    painel(TFrameBotoesDeBaixo1->Btn_Sair, &TFrm_CabNotas::TFrameBotoesDeBaixo1Btn_SairClick);
    // A double click on a row is the same as the alter button. It works even while the buttons are
    // hidden, which is why that handler tests the status itself.
    connect(Dbg_Grid1, &QTableView::doubleClicked, this, [this] { protegido([this] { TFrameBotoesDeBaixo1Btn_AlterarClick(); }); });
    connect(Dbg_Grid, &QTableView::doubleClicked, this, [this] { protegido([this] { TFrameBotoesDeBaixo1Btn_AlterarClick(); }); });
    // Connected after the tabs were added: QTabWidget announces a page change when its first tab
    // goes in, and the handler uses the button frame, which did not exist at that point.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int p) { protegido([&] { PageControl1Change(p); }); });

    // Runs once all edits are in place, since findChildren sees only the widgets that exist now.
    // An edit created later would miss the typing limit, the F1 help, the colours and the exit
    // checks until it gets the filter itself.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->installEventFilter(this);
    MostraBotoes(false);
    setFixedSize(1008, 610);
    DeclaraCamposNota();
}

// Ties each edit to its header column, with the form in which it is read and written. The save
// takes its values from this table through ValoresCabecalho, so an edit that is not declared here
// does not reach the stored header.
void TFrm_CabNotas::DeclaraCamposNota()
{
    auto aparado = [](QWidget* e, const char* coluna) { return CampoTela{e, coluna, FormaCampo::AparadoOuNulo}; };
    auto valor = [](QLineEdit* e, const char* coluna) { return CampoTela{e, coluna, FormaCampo::ValorOuNulo}; };
    // A date needs its own pair of functions: one shows the stored value as dd/MM/yyyy, the other
    // reads the mask back and refuses an impossible date. The caption is passed along so that the
    // refusal can name the field.
    auto data = [](QLineEdit* e, const char* coluna, const QString& nome) {
        return CampoProprioTela(
            e, coluna, [e](const QVariant& v) { e->setText(DataNota(v)); },
            [e, nome]() -> QVariant { return DataDaMascaraNota(e, nome); });
    };
    QList<CampoTela> campos{
        aparado(Edt_CfOp, "CFOP"),
        aparado(Edt_Modelo, "MODELO"),
        CampoTela{Edt_cliente, "CDCLIE", FormaCampo::Inteiro},
        data(Edt_Emissao, "DTEMISSAO", QStringLiteral("Data de emissão")),
        data(Msk_DataSaida, "DTSAIDA", QStringLiteral("Data Saída")),
        CampoProprioTela(
            Msk_Hora, "HRSAIDA",
            [this](const QVariant& v) {
                Msk_Hora->setText(v.isNull() ? QString() : v.toTime().toString(QStringLiteral("HH:mm")));
            },
            [this]() -> QVariant { return HoraDaMascaraNota(Msk_Hora); }),
        valor(Edt_BaseIcms, "BASEICMS"),
        valor(Edt_ValIcms, "VALORICMS"),
        valor(Edt_baseIcmsSubst, "BASESUBST"),
        valor(EDt_ValIcmsSubst, "VALORSUBST"),
        valor(Edt_TotProdutos, "TOTPRODUTOS"),
        valor(Edt_ValFrete, "VALFRETE"),
        valor(Edt_ValSeguro, "VALSEGURO"),
        valor(Edt_ValOutrasDesp, "OUTRASDESP"),
        valor(Edt_VAlIpi, "TOTIPI"),
        valor(Edt_TotNota, "VALTOTNOTA"),
        valor(Edt_PesoBruto, "PESOBRUTO"),
        valor(Edt_PesoLiquido, "PESOLIQUIDO"),
        aparado(Edt_Transportador, "CD_TRANSPORTADOR"),
        aparado(Edt_Placa, "PLACAVEIC"),
        aparado(Edt_Uf, "UFVEIC"),
        CampoTela{Edt_Qtde, "QTDE", FormaCampo::Inteiro},
        aparado(Edt_Especie, "ESPECIE"),
        aparado(Edt_Marca, "MARCA"),
        aparado(Edt_Numero, "NUMERO"),
        aparado(Edt_Obs1, "OBS1"),
        aparado(Edt_Obs2, "OBS2"),
        aparado(Edt_Obs3, "OBS3"),
        aparado(Edt_Obs4, "OBS4"),
        CampoTela{LBlSerie, "SERIE", FormaCampo::Aparado},
        // "Emitente", "Destinatário": a stored code of neither shows the addressee.
        CampoEscolhaTela(RgFretePorConta, "CONTAFRETE", {QStringLiteral("E"), QStringLiteral("D")}, 1),
        // "Pendente", "Emitida", "Cancelada"; the rule writes an include's as pending.
        CampoEscolhaTela(RgStatus, "STATUS", {QStringLiteral("P"), QStringLiteral("E"), QStringLiteral("C")}, 0),
    };
    // The supplier's column is declared only for the other notes, which are the ones that carry a
    // CDFRN.
    if (Familia == FamiliaNota::Outras)
        campos << CampoTela{Edt_Credor, "CDFRN", FormaCampo::Inteiro};
    // The header table depends on the family, but the three key columns are the same for both.
    // ValorDaChave gives the store and the sale; the note's number comes with the document.
    DeclaraCabecalho(this, QLatin1String(TabelasDaFamilia(Familia).cabecalho),
                     {QStringLiteral("CDLOJA"), QStringLiteral("NBOLETO"), QStringLiteral("NF")}, campos);
}

TFrm_CabNotas::~TFrm_CabNotas()
{
    // The test keeps a second form of the same family intact: destroying this one must not clear a
    // pointer that meanwhile names the other.
    if (Frm_CabNotas == this)
        Frm_CabNotas = nullptr;
    if (Frm_CabNotasOut == this)
        Frm_CabNotasOut = nullptr;
}

TFrm_CabNotasOut::TFrm_CabNotasOut(QWidget* parent) : TFrm_CabNotas(FamiliaNota::Outras, parent) {}

// The mode is read from the window title and kept nowhere else. A title that no longer begins with
// "Inclu" or "Alter" would make both tests false, and the form would neither propose a new note
// nor treat the note as stored.
bool TFrm_CabNotas::Inclusao() const
{
    return windowTitle().left(5) == QLatin1String("Inclu");
}

bool TFrm_CabNotas::Alteracao() const
{
    return windowTitle().left(5) == QLatin1String("Alter");
}

QString TFrm_CabNotas::Loja() const
{
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
}

// Under tipoNota "1" the clerk types the note's number; with any other value the number comes from
// the store's counter.
bool TFrm_CabNotas::NumeracaoDigitada() const
{
    return ParametrosDaLojaAtual().tipoNota == QLatin1String("1");
}

// With this setting the CFOP belongs to each item. The header's CFOP may then stay empty,
// CalculaIcms does nothing, and TotalizaProdutos leaves the note's total as typed.
bool TFrm_CabNotas::CfopPorItem() const
{
    return ParametrosDaLojaAtual().tipoNotaCfop == QLatin1String("C");
}

// Reads the number from the control that is in use under the store's numbering. AoAbrir fills both
// controls for a stored note, so the answer does not depend on the setting there. An empty or
// non-numeric text gives 0.
int TFrm_CabNotas::NumeroNota() const
{
    const QString t = (NumeracaoDigitada() ? Edt_NumeroNota->text() : LblNota->text()).trimmed();
    return t.toInt();
}

// The status as it was read, not what the status box shows now. Marking "Cancelada" on a pending
// note therefore locks nothing before the save, and the note can still be changed or the mark
// taken back. A note being included counts as pending.
QString TFrm_CabNotas::StatusDaNota() const
{
    if (!Alteracao())
        return QStringLiteral("P");
    return IndiceStatusInicial == 2 ? QStringLiteral("C") : IndiceStatusInicial == 1 ? QStringLiteral("E") : QStringLiteral("P");
}

bool TFrm_CabNotas::Cancelada() const
{
    return StatusDaNota() == QLatin1String("C");
}

// ------------------------------------------------------------------ preparing (the lists)

void PreparaInclusaoNota(TFrm_CabNotas& f, Query* lista)
{
    f.IncluiDocumento(lista);
    // Puts the form back in include mode, which the same form may have left for an alteration.
    f.setWindowTitle(QStringLiteral("Inclusão de nota fiscal de saída"));
    f.DescontoNota = 0;
    f.LblOperacao->clear();
    f.LblCliente->clear();
    // This is only a preview: the counter is not advanced here. Another workstation may take the
    // number first, so the saved note can get a different one, which AposGravar then shows.
    if (DmQuiroval)
        f.LblNota->setText(mostraProximaNota(DmQuiroval->IBTransactionQuiroval, f.Loja()));
    f.Edt_Emissao->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    f.RgFretePorConta->setItemIndex(0);
    // No status is marked on a new note. The box has no say there, because StatusDaNota answers
    // pending and an include is written as pending.
    f.RgStatus->setItemIndex(-1);
    for (QLineEdit* e : {f.Edt_BaseIcms, f.Edt_ValIcms, f.Edt_baseIcmsSubst, f.EDt_ValIcmsSubst, f.Edt_TotProdutos, f.Edt_ValFrete,
                         f.Edt_ValSeguro, f.Edt_ValOutrasDesp, f.Edt_VAlIpi, f.Edt_TotNota})
        e->setText(QStringLiteral("0,00"));
    // A sale's note opens its pages once a sale is accepted.
    f.PageControl1->setEnabled(f.Familia == FamiliaNota::Outras);
    f.PageControl1->setCurrentIndex(0);
}

void PreparaAlteracaoNota(TFrm_CabNotas& f, Query& q)
{
    // The title is set before the document is opened, so that Alteracao() already answers
    // correctly for whatever runs during the load.
    f.setWindowTitle(QStringLiteral("Alteração de Nota Fiscal da empresa: ")
                     + (Frm_principal ? Frm_principal->ComboEmpresa->currentText() : QString()));
    f.AbreDocumento(q);
}

// Completes a stored note after its header is on the screen. The sale's edit and button are closed
// because the sale is part of the note's key, and the number goes to both the label and the edit
// so that NumeroNota finds it under either numbering.
void TFrm_CabNotas::AoAbrir(const DataSet& linha)
{
    auto texto = [&linha](const char* c) { return linha.fieldByName(QLatin1String(c)).asString().trimmed(); };
    Edt_Boleto->setText(texto("NBOLETO"));
    Edt_Boleto->setEnabled(false);
    BtnBoleto->setEnabled(false);
    LblNota->setText(texto("NF"));
    Edt_NumeroNota->setText(texto("NF"));
    // The status is taken from the box, so the header must already have been shown in it. This
    // index stays the note's status for the rest of the editing, and ConfirmaGravacao returns the
    // box to it when a cancellation is declined.
    IndiceStatusInicial = RgStatus->ItemIndex();
    PageControl1->setEnabled(true);
    PageControl1->setCurrentIndex(0);
    // The sale's discount or surcharge, above zero, as the note's items are shown less it.
    DescontoNota = 0;
    if (Familia == FamiliaNota::Venda && DmQuiroval) {
        // One number may occur with more than one TBOLETO. The descending order puts "V" before
        // "C", so the row of type V wins when both exist.
        const QVariantMap venda =
            BuscaLinha(DmQuiroval->DbQuiroval,
                       QStringLiteral("select first 1 DESCACRES from CABVENDAS where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO "
                                      "order by TBOLETO desc"),
                       {{QStringLiteral("CDLOJA"), Loja()}, {QStringLiteral("NBOLETO"), texto("NBOLETO").toInt()}});
        // Only a positive value counts: 5 takes 5,00 off the products' total in TotalizaProdutos,
        // while -5 becomes 0 and leaves the total as it is.
        DescontoNota = std::max(0.0, dbvalue::toDouble(venda.value(QStringLiteral("DESCACRES"))));
    }
}

// ------------------------------------------------------------------ opening

void TFrm_CabNotas::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Qt sends a show event each time the window appears, not just the first time. FormShow
    // empties the item and instalment tables, so running it again would throw away what was typed.
    if (mostrado_)
        return;
    mostrado_ = true;
    protegido([&] { FormShow(); });
}

// Sets the form up once it is visible: first the parts that depend on the store's parameters,
// then, for a stored note only, its rows and totals. A new note stops halfway, since a sale's
// items arrive when Edt_BoletoExit accepts its number.
void TFrm_CabNotas::FormShow()
{
    // Setting the focus and showing messages below would set off the exit checks of the edits; the
    // flag holds them back and returns to its former value on every way out, the early return
    // included.
    const QScopedValueRollback<bool> avisando(avisando_, true);
    Lblfinanceiro->setVisible(Familia == FamiliaNota::Venda);
    Lblfinanceiro->setText(ParametrosDaLojaAtual().gerarFinanceiro == QLatin1String("V")
                               ? QStringLiteral("O financeiro está configurado para ser gerado na tela de venda.")
                               : QStringLiteral("O financeiro está configurado para ser gerado após a impressão da nota fiscal."));
    const bool digitada = NumeracaoDigitada();
    LblNota->setVisible(!digitada);
    Edt_NumeroNota->setVisible(digitada);
    if (Inclusao()) {
        // The series goes with the numbering: 1 for typed numbers, 2 for the counter's. It is set
        // only on an include, so a stored note keeps the series it was saved with.
        LBlSerie->setText(digitada ? QStringLiteral("1") : QStringLiteral("2"));
        Edt_Modelo->setText(ParametrosDaLojaAtual().modelo.trimmed().left(1));
    } else {
        Edt_NumeroNota->setEnabled(false);
    }
    if (Frm_principal) {
        Frm_principal->CoresDoGrid(Dbg_Grid1);
        Frm_principal->CoresDoGrid(Dbg_Grid);
    }
    ClientDataSetProd->emptyTable();
    ClientDataSetParc->emptyTable();
    PageControl1->setCurrentIndex(0);
    if (Inclusao()) {
        MostraStatus();
        return;
    }
    // The sale's type is needed later by PageControl1Change, which refuses the instalments page
    // for type "C".
    if (Familia == FamiliaNota::Venda && DmQuiroval)
        TipoVenda = BuscaCampoNumerico(QStringLiteral("TBOLETO"), QStringLiteral("NBOLETO"), QStringLiteral("CABVENDAS"),
                                       DmQuiroval->DbQuiroval, Edt_Boleto->text(), QStringLiteral("CDLOJA"), Loja());
    // The order matters: the rows are loaded first, the totals are taken from the rows, and the
    // tax is computed from the totals.
    CarregaClientDataset();
    TotalizaProdutos();
    TotalizaParcelas();
    // TotalizaProdutos may already have run the tax computation, which writes its own products'
    // total into this edit. For a SUFRAMA client and items of 100,00 the edit then shows 93,00;
    // the label still has 100,00, and the edit gets that back before a sale note is computed
    // again.
    Edt_TotProdutos->setText(LblTotalProd->text());
    if (Descricoesf2() && Familia == FamiliaNota::Venda)
        CalculaIcms();
    // The client's edit sits on a panel that only a pending note leaves enabled, so only then can
    // it take the focus.
    if (StatusDaNota() == QLatin1String("P"))
        Edt_cliente->setFocus();
}

// Locks the form by the status as read. Pending: everything is open. Issued: both field panels are
// locked, but the status box and the save button stay, so that the note can still be cancelled.
// Cancelled: the status box is locked too and the save button disappears.
void TFrm_CabNotas::MostraStatus()
{
    const QString status = StatusDaNota();
    const bool cancelada = status == QLatin1String("C");
    const bool pendente = status == QLatin1String("P");
    LblCancelada->setVisible(cancelada);
    RgStatus->setEnabled(!cancelada);
    PnlImposto->setEnabled(pendente);
    PnlTransportador->setEnabled(pendente);
    TFrameBotoesDeBaixo1->Btn_Salvar->setVisible(!cancelada);
    const int pagina = PageControl1->currentIndex();
    MostraBotoes(pendente && (pagina == 2 || pagina == 3));
}

// The caller says whether the page wants the row buttons and the status has the last word:
// MostraBotoes(true) on an issued or cancelled note still hides them.
void TFrm_CabNotas::MostraBotoes(bool mostra)
{
    const bool pendente = StatusDaNota() == QLatin1String("P");
    for (TBotaoPainel* b : {TFrameBotoesDeBaixo1->Btn_Incluir, TFrameBotoesDeBaixo1->Btn_Alterar, TFrameBotoesDeBaixo1->Btn_Excluir})
        b->setVisible(mostra && pendente);
}

// ------------------------------------------------------------------ the sale

void TFrm_CabNotas::Edt_BoletoExit()
{
    // Takes over the typed sale: refusal check, header, items and instalments, then the totals.
    // Other notes have no sale, and an empty edit is left alone so that the clerk can pass through
    // it.
    if (Familia != FamiliaNota::Venda || Edt_Boleto->text().trimmed().isEmpty() || !DmQuiroval)
        return;
    Transaction& tr = DmQuiroval->IBTransactionQuiroval;
    const int nboleto = Edt_Boleto->text().trimmed().toInt();
    // Passing through the edit again keeps what was loaded and typed since; another number loads
    // that sale afresh.
    if (Edt_Boleto->text().trimmed() == vendaCarregada_)
        return;
    if (Inclusao()) {
        // Refused here, so that the clerk learns it before filling in the note. This does not
        // replace the check inside the save, since another workstation may write a note for the
        // same sale in the meantime.
        if (const auto recusa = RecusaVendaDaNota(tr, Loja(), nboleto)) {
            AvisoNota(*recusa);
            Edt_Boleto->clear();
            Edt_Boleto->setFocus();
            return;
        }
    }
    const QVariantMap venda = BuscaLinha(DmQuiroval->DbQuiroval,
                                         QStringLiteral("select first 1 TBOLETO, CFOP, CDCLIE, FRETE, DESCACRES from CABVENDAS "
                                                        "where CDLOJA = :CDLOJA and NBOLETO = :NBOLETO order by TBOLETO desc"),
                                         {{QStringLiteral("CDLOJA"), Loja()}, {QStringLiteral("NBOLETO"), nboleto}});
    if (venda.isEmpty()) {
        AvisoNota(QStringLiteral("Código não encontrado."));
        Edt_Boleto->clear();
        Edt_Boleto->setFocus();
        return;
    }
    // Remembered only once the sale has been found and accepted. A refused number never gets here,
    // so typing it again has it checked again.
    vendaCarregada_ = Edt_Boleto->text().trimmed();
    // Must be known before CarregaClientDataset runs, because the item query selects the sale by
    // its number and this type.
    TipoVenda = dbvalue::toString(venda.value(QStringLiteral("TBOLETO"))).trimmed();
    // Only a type "C" sale passes its own CFOP on to the note; for other sales the edit keeps what
    // it has.
    if (TipoVenda == QLatin1String("C"))
        Edt_CfOp->setText(dbvalue::toString(venda.value(QStringLiteral("CFOP"))).trimmed());
    CarregaClientDataset();
    const double desconto = venda.value(QStringLiteral("DESCACRES")).isNull()
                                ? 0
                                : dbvalue::toString(venda.value(QStringLiteral("DESCACRES"))).toDouble();
    // Set before TotalizaProdutos, which subtracts it. A surcharge, stored as a negative value, or
    // no value at all counts as 0.
    DescontoNota = desconto > 0 ? desconto : 0;
    PageControl1->setEnabled(true);
    if (Inclusao()) {
        // The client goes in before the totals, because TotalizaProdutos computes the tax only
        // when a client is filled in. The freight comes first for the same reason: it is one of
        // the amounts added by the computation.
        Edt_cliente->setText(dbvalue::toString(venda.value(QStringLiteral("CDCLIE"))).trimmed());
        const QVariant frete = venda.value(QStringLiteral("FRETE"));
        Edt_ValFrete->setText(MoedaNota(frete.isNull() ? 0.0 : dbvalue::toString(frete).toDouble()));
        PageControl1->setCurrentIndex(0);
        // The totals wait for the checks: an unknown client has no tax data to compute with, and
        // the message has already been shown.
        if (Descricoesf2())
            TotalizaProdutos();
        (NumeracaoDigitada() ? Edt_NumeroNota : Edt_CfOp)->setFocus();
    } else {
        TotalizaProdutos();
    }
    TotalizaParcelas();
}

// Refills both tables from one of two sources. A new sale note copies the sale's items and
// instalments; in the other cases the note's own rows are read by store, sale and number. Both
// tables are emptied first, so choosing another sale leaves nothing of the one before.
void TFrm_CabNotas::CarregaClientDataset()
{
    MemTable& p = *ClientDataSetProd;
    MemTable& v = *ClientDataSetParc;
    p.emptyTable();
    v.emptyTable();
    PageControl1->setEnabled(true);
    if (!DmQuiroval)
        return;
    const TabelasNota tabelas = TabelasDaFamilia(Familia);
    const bool daVenda = Inclusao() && Familia == FamiliaNota::Venda;
    // Other notes are stored under NBOLETO 0, so the same where clause serves both families.
    const int nboleto = Familia == FamiliaNota::Venda ? Edt_Boleto->text().trimmed().toInt() : 0;
    Database& db = DmQuiroval->DbQuiroval;
    Query q(db, DmQuiroval->IBTransactionQuiroval);
    // Outer joins: an item whose product, or an instalment whose means, is no longer registered
    // stays, so that a later save drops nothing.
    if (daVenda) {
        // A sale's items take CFOP, tax situation and classification from the product register, as
        // the note starts from the current ones. The query for a stored note reads these three
        // from the note's own items, so a later change in the register does not alter it.
        q.setSql(QStringLiteral("select m.CDMRC, m.QUANTIDADE, m.PRUNIT, m.DESCONTO, p.DESCRMERC, p.PESOB, p.PESOLIQ, "
                                "p.CFOP, p.SITTRIBUTARIA, p.CLASFISC as CLASFISCAL from CABVENDAS v join MERCVENDAS m on ")
                 + JuncaoItensDoDocumento(DocumentoComItens::Venda, QStringLiteral("m"), QStringLiteral("v"))
                 + QStringLiteral(" left join MERCAD p on p.CDMRC = m.CDMRC where v.CDLOJA = :CDLOJA and v.NBOLETO = :NBOLETO "
                                  "and v.TBOLETO = :TBOLETO order by m.ITEM"));
        q.setParam(QStringLiteral("CDLOJA"), Loja());
        q.setParam(QStringLiteral("NBOLETO"), nboleto);
        // Until a sale has given its type, an ordinary sale, "V", is assumed.
        q.setParam(QStringLiteral("TBOLETO"), TipoVenda.isEmpty() ? QStringLiteral("V") : TipoVenda);
    } else {
        q.setSql(QStringLiteral("select m.CDMRC, m.QUANTIDADE, m.PRUNIT, m.DESCONTO, p.DESCRMERC, p.PESOB, p.PESOLIQ, "
                                "m.CFOP, m.SITTRIBUTARIA, m.CLASFISCAL from ")
                 + QLatin1String(tabelas.itens)
                 + QStringLiteral(" m left join MERCAD p on p.CDMRC = m.CDMRC "
                                  "where m.CDLOJA = :CDLOJA and m.NBOLETO = :NBOLETO and m.NF = :NF order by m.ITEM"));
        q.setParam(QStringLiteral("CDLOJA"), Loja());
        q.setParam(QStringLiteral("NBOLETO"), nboleto);
        q.setParam(QStringLiteral("NF"), NumeroNota());
    }
    q.open();
    double bruto = 0, liquido = 0;
    int item = 0;
    {
        const DataSet::ControlsDisabled parado(p);
        for (; !q.eof(); q.next()) {
            // The weights add up quantity times the product's unit weight: 3 units with PESOB 0,5
            // put 1,5 into the gross weight. An item whose product is gone from the register has
            // no weight to add.
            const double quantidade = q.fieldByName(QStringLiteral("QUANTIDADE")).asFloat();
            bruto += quantidade * q.fieldByName(QStringLiteral("PESOB")).asFloat();
            liquido += quantidade * q.fieldByName(QStringLiteral("PESOLIQ")).asFloat();
            p.append();
            // Numbered 1, 2, 3 ... as the note's items always are.
            p.fieldByName(QStringLiteral("ITEM")) = ++item;
            p.fieldByName(QStringLiteral("Cdmrc")) = q.fieldByName(QStringLiteral("CDMRC")).asString();
            // Cut to the 40 characters that the table's field was given in DefineTabelasNota.
            p.fieldByName(QStringLiteral("DescrMerc")) = q.fieldByName(QStringLiteral("DESCRMERC")).asString().left(40);
            p.fieldByName(QStringLiteral("quantidade")) = quantidade;
            p.fieldByName(QStringLiteral("PrUnit")) = q.fieldByName(QStringLiteral("PRUNIT")).asFloat();
            p.fieldByName(QStringLiteral("Desconto")) = q.fieldByName(QStringLiteral("DESCONTO")).asFloat();
            p.fieldByName(QStringLiteral("cfop")) = q.fieldByName(QStringLiteral("CFOP")).asString().trimmed();
            p.fieldByName(QStringLiteral("SitTributaria")) = q.fieldByName(QStringLiteral("SITTRIBUTARIA")).asString().trimmed();
            p.fieldByName(QStringLiteral("clasfiscal")) = q.fieldByName(QStringLiteral("CLASFISCAL")).asString().trimmed();
            p.post();
        }
    }
    q.close();
    // The computed weights are only a proposal for a new sale note. A stored note keeps the
    // weights in its header, which the clerk may have corrected by hand.
    if (daVenda) {
        Edt_PesoBruto->setText(MoedaNota(bruto));
        Edt_PesoLiquido->setText(MoedaNota(liquido));
    }

    if (daVenda) {
        q.setSql(QStringLiteral("select p.NPARCELA, p.CDMPG, p.CODCONTA, p.DTVENC, p.VALOR, m.DESCRMEIO from PARCVENDAS p "
                                "left join MEIOPGTO m on m.CDMPG = p.CDMPG where p.CDLOJA = :CDLOJA and p.NBOLETO = :NBOLETO "
                                "order by p.NPARCELA"));
        q.setParam(QStringLiteral("CDLOJA"), Loja());
        q.setParam(QStringLiteral("NBOLETO"), nboleto);
    } else {
        q.setSql(QStringLiteral("select p.NPARCELA, p.CDMPG, p.CODCONTA, p.DTVENC, p.VALOR, m.DESCRMEIO from ")
                 + QLatin1String(tabelas.parcelas)
                 + QStringLiteral(" p left join MEIOPGTO m on m.CDMPG = p.CDMPG "
                                  "where p.CDLOJA = :CDLOJA and p.NBOLETO = :NBOLETO and p.NF = :NF order by p.NPARCELA"));
        q.setParam(QStringLiteral("CDLOJA"), Loja());
        q.setParam(QStringLiteral("NBOLETO"), nboleto);
        q.setParam(QStringLiteral("NF"), NumeroNota());
    }
    q.open();
    {
        const DataSet::ControlsDisabled parado(v);
        for (; !q.eof(); q.next()) {
            v.append();
            v.fieldByName(QStringLiteral("Nparcela")) = q.fieldByName(QStringLiteral("NPARCELA")).asInteger();
            v.fieldByName(QStringLiteral("CdMpg")) = q.fieldByName(QStringLiteral("CDMPG")).asString().trimmed();
            // Copied as a variant, not as an integer, so that a missing account stays null through
            // to the save and does not turn into account 0.
            v.fieldByName(QStringLiteral("CODCONTA")) = q.fieldByName(QStringLiteral("CODCONTA")).value();
            v.fieldByName(QStringLiteral("DescrMeio")) = q.fieldByName(QStringLiteral("DESCRMEIO")).asString().left(40);
            v.fieldByName(QStringLiteral("DtVenc")) = q.fieldByName(QStringLiteral("DTVENC")).value();
            v.fieldByName(QStringLiteral("Valor")) = q.fieldByName(QStringLiteral("VALOR")).asFloat();
            v.post();
        }
    }
    q.close();
    p.first();
    v.first();
    // The pages were opened at the top of this method, so the locks that belong to the note's
    // status have to be put back at the end.
    MostraStatus();
}

// ------------------------------------------------------------------ totals and tax

void TFrm_CabNotas::TotalizaProdutos()
{
    MemTable& p = *ClientDataSetProd;
    // Adds up the rows: 2 x (10,00 - 1,00) + 1 x 5,00 = 23,00. The walk moves the table's cursor,
    // so the row that was current is noted first and restored afterwards; otherwise the clerk's
    // selected row would change with each total.
    double soma = 0;
    {
        const DataSet::ControlsDisabled parado(p);
        const int atual = p.recNo();
        for (p.first(); !p.eof(); p.next())
            soma += (p.fieldByName(QStringLiteral("PrUnit")).asFloat() - p.fieldByName(QStringLiteral("Desconto")).asFloat())
                    * p.fieldByName(QStringLiteral("quantidade")).asFloat();
        p.moveTo(atual);
    }
    // The sale's discount comes off once, from the sum and not from the items: 23,00 with a
    // discount of 3,00 shows 20,00. The label keeps this figure as the base of the tax and of the
    // instalments, while the edit may be changed by the clerk or by the computation.
    const QString texto = MoedaNota(soma - DescontoNota);
    Edt_TotProdutos->setText(texto);
    LblTotalProd->setText(texto);
    // A first total equal to the products, which the tax computation replaces when a client is
    // filled in. With the CFOP per item nothing would replace it, so the typed total is left
    // alone.
    if (!CfopPorItem())
        Edt_TotNota->setText(texto);
    // The rates depend on the client's state and kind, so without a client there is nothing to
    // compute.
    if (!Edt_cliente->text().trimmed().isEmpty())
        CalculaIcms();
}

void TFrm_CabNotas::TotalizaParcelas()
{
    MemTable& v = *ClientDataSetParc;
    double soma = 0;
    const DataSet::ControlsDisabled parado(v);
    const int atual = v.recNo();
    for (v.first(); !v.eof(); v.next())
        soma += v.fieldByName(QStringLiteral("Valor")).asFloat();
    v.moveTo(atual);
    LblTotalParc->setText(MoedaNota(soma));
}

// Shares the products' total out again over the existing instalments, keeping their number, dates
// and means. Values typed by hand are lost, which is why altering a row does not call this and
// including one does.
void TFrm_CabNotas::RecalculaParcelas()
{
    MemTable& v = *ClientDataSetParc;
    const int n = v.recordCount();
    if (n == 0)
        return;
    // The total is read back from the label, so the instalments add up to the figure on the
    // screen, cent by cent.
    const QList<Decimal> partes = DivideParcelasNota(LeValorNota(LblTotalProd->text()).value_or(Decimal(0, 2)), n);
    {
        const DataSet::ControlsDisabled parado(v);
        int i = 0;
        // The rows come in instalment order, so the first one receives the share with the odd
        // cents. Changing the value does not touch the indexed number, and the walk is not
        // disturbed by its own edits.
        for (v.first(); !v.eof(); v.next()) {
            v.edit();
            v.fieldByName(QStringLiteral("Valor")) = partes.value(i++).toDouble();
            v.post();
        }
        v.first();
    }
    TotalizaParcelas();
}

// Gathers the amounts from the screen, lets the free CalculaIcms compute and writes the results
// back. For example, a natural person with products of 1.000,00 and a rate of 17,5 gets a base of
// 1.000,00 and an ICMS value of 175,00. Bases and values corrected by hand are overwritten at each
// run.
void TFrm_CabNotas::CalculaIcms()
{
    if (CfopPorItem() || !DmQuiroval)
        return;
    EntradaIcms e;
    e.dados = LeDadosIcms(DmQuiroval->DbQuiroval, Loja(), Edt_cliente->text().trimmed().toInt());
    // Two product totals go in: the one of the items from the label and the one in the edit. The
    // SUFRAMA reduction starts from the label, which this method never writes, so a second run
    // does not reduce twice: 100,00 gives 93,00 each time.
    e.totalLabel = LeValorNota(LblTotalProd->text()).value_or(Decimal(0, 2));
    e.totalProdutos = LeValorNota(Edt_TotProdutos->text()).value_or(Decimal(0, 2));
    QLineEdit* extras[4] = {Edt_ValFrete, Edt_ValSeguro, Edt_ValOutrasDesp, Edt_VAlIpi};
    // An empty edit is passed on as no value; the result then brings it back as 0,00.
    for (int i = 0; i < 4; ++i)
        e.extras[i] = LeValorNota(extras[i]->text());
    // The leading :: reaches the free function; without it the name would be found in the class,
    // whose method takes no arguments.
    const ResultadoIcms r = ::CalculaIcms(e);
    Edt_BaseIcms->setText(MoedaNota(r.baseIcms));
    Edt_ValIcms->setText(MoedaNota(r.valorIcms));
    Edt_baseIcmsSubst->setText(MoedaNota(r.baseSubst));
    EDt_ValIcmsSubst->setText(MoedaNota(r.valorSubst));
    Edt_TotProdutos->setText(MoedaNota(r.totalProdutos));
    for (int i = 0; i < 4; ++i)
        extras[i]->setText(MoedaNota(r.extras[i]));
    Edt_TotNota->setText(MoedaNota(r.totalNota));
}

// ------------------------------------------------------------------ checks

bool TFrm_CabNotas::Descricoesf2()
{
    // Checks the typed codes and shows their names, in the order supplier, client, carrier and
    // CFOP, and stops at the first one that is unknown. It serves both the exit of a field and the
    // save, so an empty code is no error here. Without the data module it approves, as nothing can
    // be looked up.
    if (!DmQuiroval)
        return true;
    Database& db = DmQuiroval->DbQuiroval;
    // The messages and focus changes below take the focus away from the edit being left, which
    // would start the same check again from eventFilter.
    const QScopedValueRollback<bool> avisando(avisando_, true);
    if (Familia == FamiliaNota::Outras && !Edt_Credor->text().trimmed().isEmpty()) {
        LblCredor->setText(BuscaCampoNumerico(QStringLiteral("FANTASIAFORNEC"), QStringLiteral("CDFRN"), QStringLiteral("FORNEC"),
                                              db, Edt_Credor->text()));
        if (LblCredor->text().isEmpty()) {
            AvisoNota(QStringLiteral("O código do fornecedor / outro fornecedor não foi encontrado."));
            return false;
        }
    }
    if (!Edt_cliente->text().trimmed().isEmpty()) {
        LblCliente->setText(NomeClienteVisivel(Edt_cliente->text(), false));
        if (LblCliente->text().isEmpty()) {
            AvisoNota(QStringLiteral("O código do cliente não foi encontrado."));
            Edt_cliente->setFocus();
            return false;
        }
    } else {
        LblCliente->clear();
    }
    if (!Edt_Transportador->text().trimmed().isEmpty()) {
        // The type is part of the search, so a registered supplier that is not a carrier is
        // refused like an unknown code.
        const QVariantMap t = BuscaLinha(db,
                                         QStringLiteral("select CDFRN, RAZAO, ENDERECO, CDCID, CDUF, INSCEST from FORNEC "
                                                        "where CDFRN = :CDFRN and TIPO = 'T'"),
                                         {{QStringLiteral("CDFRN"), Edt_Transportador->text().trimmed().toInt()}});
        if (t.isEmpty()) {
            AvisoNota(QStringLiteral("O código do transportador não foi encontrado."));
            // The carrier is optional, so an unknown code is erased together with the data of the
            // carrier shown before, and the note can be saved without one.
            Edt_Transportador->clear();
            for (QLabel* l : {LblNome, LblEndereco, LblMunicipio, LblUf, LBlInscricao})
                l->clear();
            Edt_Transportador->setFocus();
            return false;
        }
        DadosTransp(t);
    } else {
        LblNome->clear();
    }
    if (!ConfereCfopNota(Edt_CfOp, LblOperacao))
        return false;
    // The standard lines are proposed only while the first line is empty. Since this method runs
    // at several field exits and again at the save, a filled first line must stop it, or it would
    // write over the clerk's text each time.
    if (Edt_CfOp->text().trimmed() == QLatin1String("5101") && Edt_Obs1->text().trimmed().isEmpty()) {
        const QStringList linhas = ObservacaoPadrao5101();
        Edt_Obs1->setText(linhas.value(0));
        Edt_Obs2->setText(linhas.value(1));
        Edt_Obs3->setText(linhas.value(2));
    }
    return true;
}

// Shows a carrier's row in the labels. The row has only the city's code, so the name needs a
// second lookup, which is skipped when there is no code.
void TFrm_CabNotas::DadosTransp(const QVariantMap& t)
{
    auto texto = [&t](const char* c) { return dbvalue::toString(t.value(QLatin1String(c))).trimmed(); };
    Edt_Transportador->setText(texto("CDFRN"));
    LblNome->setText(texto("RAZAO"));
    LblEndereco->setText(texto("ENDERECO"));
    LblMunicipio->setText(texto("CDCID").isEmpty() ? QString()
                                                   : BuscaCampoNumerico(QStringLiteral("CIDADE"), QStringLiteral("CODCID"),
                                                                        QStringLiteral("CIDADE"), DmQuiroval->DbQuiroval,
                                                                        texto("CDCID")));
    LblUf->setText(texto("CDUF"));
    LBlInscricao->setText(texto("INSCEST"));
}

// An early warning while a new note is being typed, looking at the sale notes and the other notes
// of the store alike. The save checks the number again, since it may be taken between this moment
// and then.
void TFrm_CabNotas::Edt_NumeroNotaExit()
{
    if (Edt_NumeroNota->text().trimmed().isEmpty() || !DmQuiroval || !Inclusao())
        return;
    if (NumeroNotaUsado(DmQuiroval->IBTransactionQuiroval, Loja(), Edt_NumeroNota->text().trimmed().toInt())) {
        AvisoNota(QStringLiteral("O número da nota já existe."));
        Edt_NumeroNota->setFocus();
    }
}

// A sale note cannot get items, instalments or a save before a sale is chosen. Other notes pass,
// as they belong to none.
bool TFrm_CabNotas::VerificaBoleto()
{
    if (Familia == FamiliaNota::Venda && Edt_Boleto->text().trimmed().isEmpty()) {
        AvisoNota(QStringLiteral("Você não escolheu uma venda ."));
        return false;
    }
    return true;
}

// ------------------------------------------------------------------ pages

void TFrm_CabNotas::PageControl1Change(int pagina)
{
    TBotaoPainel* b[3] = {TFrameBotoesDeBaixo1->Btn_Incluir, TFrameBotoesDeBaixo1->Btn_Alterar, TFrameBotoesDeBaixo1->Btn_Excluir};
    if (pagina == 2) {
        b[0]->setText(QStringLiteral("      Incluir produto"));
        b[1]->setText(QStringLiteral("      Alterar produto"));
        b[2]->setText(QStringLiteral("      Excluir produto"));
        // Asking for the buttons is not enough to show them: MostraBotoes still hides them when
        // the note is not pending.
        MostraBotoes(true);
    } else if (pagina == 3) {
        if (Familia == FamiliaNota::Venda && TipoVenda == QLatin1String("C")) {
            AvisoNota(QStringLiteral("Você selecionou uma outra saída. Somente vendas tem vencimentos."));
            // Going back to the first page raises the page change again, and that nested call,
            // with page 0, hides the row buttons. Nothing more is left to do here.
            PageControl1->setCurrentIndex(0);
            return;
        }
        b[0]->setText(QStringLiteral("      Incluir parcela"));
        b[1]->setText(QStringLiteral("      Alterar parcela"));
        b[2]->setText(QStringLiteral("      Excluir parcela"));
        MostraBotoes(true);
    } else {
        MostraBotoes(false);
        // The focus is given only when the panel is open, that is, for a pending note.
        if (pagina == 1 && PnlTransportador->isEnabled())
            Edt_Transportador->setFocus();
    }
}

// ------------------------------------------------------------------ lookups

void TFrm_CabNotas::BtnBoletoClick()
{
    if (!DmQuiroval || !Edt_Boleto->isEnabled())
        return;
    // The search gets a query of its own, deleted on both ways out below. As a child of the form
    // it would also go with the form if it were still there.
    auto* propria = new Query(DmQuiroval->DbQuiroval, DmQuiroval->IBTransactionQuiroval, this);
    // Only the store's sales without a note that stands (pending or issued).
    const QString condicao = QStringLiteral(
        "where v.CDLOJA = :CDLOJA and v.NF is null and (v.GRAVOUNF is null or v.GRAVOUNF <> 'S') and not exists "
        "(select 1 from CABNOTAFISCAL n where n.CDLOJA = v.CDLOJA and n.NBOLETO = v.NBOLETO and n.STATUS in ('P', 'E'))");
    // The same condition is given twice: inside the full statement and on its own, beside the from
    // clause and the columns. Both must stay alike, or the search could offer sales that the first
    // list leaves out.
    BuscaTelaCampo b{propria,
                     QStringLiteral("select v.NBOLETO, Clientes.NOME from CABVENDAS v join CLIENTES Clientes on "
                                    "Clientes.CDCLIE = v.CDCLIE ")
                         + condicao,
                     QStringLiteral("CABVENDAS v join CLIENTES Clientes on Clientes.CDCLIE = v.CDCLIE"),
                     QStringLiteral("v.NBOLETO, Clientes.NOME"),
                     condicao,
                     QStringLiteral(" order by v.NBOLETO"),
                     {{QStringLiteral("NBOLETO"), QStringLiteral("Nº Venda")}, {QStringLiteral("NOME"), QStringLiteral("Nome"), 870}},
                     QStringLiteral("NBOLETO"),
                     {},
                     QStringLiteral("Vendas"),
                     {},
                     false,
                     {},
                     QStringLiteral("Pesquisa em vendas"),
                     {{QStringLiteral("CDLOJA"), Loja()}}};
    if (!RestringeBuscaClientes(b)) {
        delete propria;
        return;
    }
    {
        // The flag covers only the search window; the block ends before Edt_BoletoExit. Because
        // the field's exit is held back while the search is open, the chosen sale has to be loaded
        // by that explicit call, which does nothing when the number is empty or already loaded.
        const QScopedValueRollback<bool> avisando(avisando_, true);
        AbreBusca(b, Edt_Boleto, nullptr);
    }
    delete propria;
    Edt_BoletoExit();
}

void TFrm_CabNotas::MenuItem5Click()
{
    const QScopedValueRollback<bool> avisando(avisando_, true);
    BuscaCfopNota(Edt_CfOp, LblOperacao);
}

void TFrm_CabNotas::MenuItem2Click()
{
    // Its own query over the few columns it shows; no "Incluir" here.
    BuscaTelaCampo b = BuscaClientesDocumento(ColunasBuscaClientes::Documentos);
    b.consulta = DmQuiroval->Qr_ClientesConsultas;
    // Only active clients are offered. A code typed by hand does not go through this list and is
    // checked in Descricoesf2.
    b.sql = QStringLiteral("select CDCLIE, NOME, FANTASIA, CGC, CPF, EMAIL, FONERES from Clientes where Clientes.STATUS = 'A'");
    b.campos = QStringLiteral("cdclie,Nome,Fantasia,CGC,CPF,EMAIL,FONERES");
    b.descricao = QStringLiteral("Nome");
    if (!RestringeBuscaClientes(b))
        return;
    const QScopedValueRollback<bool> avisando(avisando_, true);
    AbreBusca(b, Edt_cliente, LblCliente);
}

void TFrm_CabNotas::MenuItem1Click()
{
    BuscaTelaCampo b = BuscaFornecedoresDocumento(SelecaoFornec::Transportadores, ColunasBuscaFornec::Razao);
    b.titulo = QStringLiteral("Transportador");
    {
        const QScopedValueRollback<bool> avisando(avisando_, true);
        AbreBusca(b, Edt_Transportador, LblNome);
    }
    // The search brings back the code and the name only; Descricoesf2 reads the carrier again for
    // the address, city, state and registration.
    if (!Edt_Transportador->text().trimmed().isEmpty())
        Descricoesf2();
}

void TFrm_CabNotas::BitBtn1Click()
{
    const QScopedValueRollback<bool> avisando(avisando_, true);
    CopiaMensagemNF(Edt_Obs1, Edt_Obs2, Edt_Obs3, Edt_Obs4);
}

// ------------------------------------------------------------------ items and instalments

void TFrm_CabNotas::TFrameBotoesDeBaixo1Btn_IncluirClick()
{
    // Opens the item or instalment window for a new row, depending on the page. Either way the
    // products' total is taken first and then shared out over the instalments, so a new instalment
    // makes the others smaller: 100,00 in two of 50,00 becomes 33,34, 33,33 and 33,33.
    if (!VerificaBoleto())
        return;
    if (PageControl1->currentIndex() == 2) {
        AbreItemNota(*this, true);
    } else if (PageControl1->currentIndex() == 3) {
        AbreParcelaNota(*this, true);
    } else {
        return;
    }
    TotalizaProdutos();
    RecalculaParcelas();
    // Needed for a note without instalments, where RecalculaParcelas returns before it updates the
    // label.
    TotalizaParcelas();
}

void TFrm_CabNotas::TFrameBotoesDeBaixo1Btn_AlterarClick()
{
    // The double click on a grid reaches this method whatever buttons are visible, so the status
    // is tested here and not left to the hidden button.
    if (!VerificaBoleto() || Cancelada() || StatusDaNota() != QLatin1String("P"))
        return;
    if (PageControl1->currentIndex() == 2 && !ClientDataSetProd->isEmpty())
        AbreItemNota(*this, false);
    else if (PageControl1->currentIndex() == 3 && !ClientDataSetParc->isEmpty())
        AbreParcelaNota(*this, false);
    else
        return;
    // The instalments are totalled but not shared out again, so that a value the clerk has just
    // typed into one of them stays.
    TotalizaProdutos();
    TotalizaParcelas();
}

void TFrm_CabNotas::TFrameBotoesDeBaixo1Btn_ExcluirClick()
{
    if (!VerificaBoleto() || PageControl1->currentIndex() != 2)
        return;
    MemTable& p = *ClientDataSetProd;
    if (p.isEmpty()) {
        AvisoNota(QStringLiteral("Arquivo vazio."));
        return;
    }
    if (AvisoUsuario(QStringLiteral("Deseja excluir o produto ") + p.fieldByName(QStringLiteral("DescrMerc")).asString().trimmed()
                         + QStringLiteral(" ?, este registro será definitivamente excluído. Confirma ?"),
                     QStringLiteral("SN"), QStringLiteral("P"))) {
        // The number is read before the row goes, because after remove the cursor stands on
        // another row or on none.
        const int excluido = p.fieldByName(QStringLiteral("ITEM")).asInteger();
        p.remove();
        // The items behind it move up one number: 1, 2, 3 ... without a gap.
        const DataSet::ControlsDisabled parado(p);
        // Deleting item 2 of 4 turns 3 into 2 and 4 into 3. Going upwards, each new number has
        // just been freed, so no two rows share one, and the order of the rows, which is indexed
        // by this field, does not change during the walk.
        for (p.first(); !p.eof(); p.next()) {
            const int n = p.fieldByName(QStringLiteral("ITEM")).asInteger();
            if (n > excluido) {
                p.edit();
                p.fieldByName(QStringLiteral("ITEM")) = n - 1;
                p.post();
            }
        }
        p.first();
        TFrameBotoesDeBaixo1->Btn_Salvar->setEnabled(true);
    }
    TotalizaProdutos();
    RecalculaParcelas();
}

// ------------------------------------------------------------------ save

void TFrm_CabNotas::TFrameBotoesDeBaixo1Btn_SalvarClick()
{
    // A cancelled note is final: it is not written again even if this is called without the
    // button.
    if (!DmQuiroval || Cancelada())
        return;
    SalvaDocumento();
}

// The checks before anything is written, from the number and the sale to the header's CFOP and
// client, ending with the lookup of all codes in Descricoesf2. The first failure shows its
// message, puts the focus where it belongs and stops the save.
bool TFrm_CabNotas::ConfereDocumento()
{
    if (NumeracaoDigitada() && Inclusao() && Edt_NumeroNota->text().trimmed().isEmpty()) {
        AvisoNota(QStringLiteral("Informe o numero da nota fiscal ."));
        Edt_NumeroNota->setFocus();
        return false;
    }
    if (!VerificaBoleto())
        return false;
    // With the CFOP kept per item the header's may be empty; otherwise it is required.
    if (!CfopPorItem() && Edt_CfOp->text().trimmed().isEmpty()) {
        AvisoNota(QStringLiteral("O campo CFOP não pode ficar vazio."));
        // The page is changed before the focus is set, since an edit on a hidden page cannot show
        // the cursor.
        PageControl1->setCurrentIndex(0);
        Edt_CfOp->setFocus();
        return false;
    }
    if (Edt_cliente->text().trimmed().isEmpty()) {
        AvisoNota(QStringLiteral("O campo cliente não pode ficar vazio."));
        PageControl1->setCurrentIndex(0);
        Edt_cliente->setFocus();
        return false;
    }
    return Descricoesf2();
}

bool TFrm_CabNotas::ConfirmaGravacao()
{
    // The note's question is its cancellation's; declined, the note is saved with its status as read.
    // A note not yet saved is born pending, whatever the box says: nothing to cancel.
    cancelando_ = false;
    // Two questions must both be answered yes. For a pending note with the box on "Cancelada", a
    // no to either one puts the box back from 2 to 0 and the save goes on as pending; the method
    // returns true in each case, so declining does not stop the save.
    if (Alteracao() && RgStatus->ItemIndex() == 2) {
        const QString numero = QString::number(NumeroNota());
        if (AvisoUsuario(QStringLiteral("Tem a certeza que deseja cancelar esta nota ?"), QStringLiteral("SN"), QStringLiteral("P"))
            && AvisoUsuario(QStringLiteral("Confirma o cancelamento da nota ") + numero + QStringLiteral(" ?"), QStringLiteral("SN"),
                            QStringLiteral("P")))
            cancelando_ = true;
        else
            RgStatus->setItemIndex(IndiceStatusInicial);
    }
    return true;
}

// Collects the header, items and instalments into one GravacaoNota and returns the number that
// GravaNotaFiscal gives the note. It writes nothing itself and does not commit; the transaction
// belongs to the caller.
QVariant TFrm_CabNotas::GravaDocumento(Transaction& tr)
{
    const bool digitada = NumeracaoDigitada();
    GravacaoNota g;
    g.familia = Familia;
    g.loja = Loja();
    g.nboleto = Familia == FamiliaNota::Venda ? Edt_Boleto->text().trimmed().toInt() : 0;
    g.inclusao = Inclusao();
    g.numeracaoDigitada = digitada;
    // An include sends the typed number, or 0 under the counter, where the rule takes the next
    // one. An alteration sends the number the note already has. The label's preview is never sent
    // as the number of a new note.
    g.nf = g.inclusao ? (digitada ? Edt_NumeroNota->text().trimmed().toInt() : 0) : NumeroNota();
    g.cabecalho = ValoresCabecalho();
    g.lido = CabecalhoLido();
    g.usuario = Frm_principal ? Frm_principal->UsuarioAtual() : QString();
    g.momento = QDateTime::currentDateTime();
    {
        MemTable& p = *ClientDataSetProd;
        const DataSet::ControlsDisabled parado(p);
        for (p.first(); !p.eof(); p.next()) {
            ItemNota i;
            i.item = p.fieldByName(QStringLiteral("ITEM")).asInteger();
            i.cdmrc = p.fieldByName(QStringLiteral("Cdmrc")).asString();
            i.quantidade = p.fieldByName(QStringLiteral("quantidade")).asFloat();
            // The table holds prices as floating point; they become exact two-decimal amounts
            // here, on the way to the database. The quantity stays floating point, as it may have
            // more decimals.
            i.prunit = Decimal::fromDouble(p.fieldByName(QStringLiteral("PrUnit")).asFloat(), 2).value_or(Decimal(0, 2));
            i.desconto = Decimal::fromDouble(p.fieldByName(QStringLiteral("Desconto")).asFloat(), 2).value_or(Decimal(0, 2));
            i.cfop = p.fieldByName(QStringLiteral("cfop")).asString();
            i.clasfiscal = p.fieldByName(QStringLiteral("clasfiscal")).asString();
            i.sittributaria = p.fieldByName(QStringLiteral("SitTributaria")).asString();
            g.itens << i;
        }
        p.first();
        MemTable& v = *ClientDataSetParc;
        const DataSet::ControlsDisabled paradoV(v);
        for (v.first(); !v.eof(); v.next()) {
            ParcelaNota n;
            n.nparcela = v.fieldByName(QStringLiteral("Nparcela")).asInteger();
            n.cdmpg = v.fieldByName(QStringLiteral("CdMpg")).asString().trimmed();
            n.dtvenc = v.fieldByName(QStringLiteral("DtVenc")).asDate();
            n.valor = Decimal::fromDouble(v.fieldByName(QStringLiteral("Valor")).asFloat(), 2).value_or(Decimal(0, 2));
            // Passed on as it is, so that an instalment without an account is saved with null.
            n.codconta = v.fieldByName(QStringLiteral("CODCONTA")).value();
            g.parcelas << n;
        }
        v.first();
    }
    return GravaNotaFiscal(tr, g);
}

void TFrm_CabNotas::AoRecusar(const std::exception& erro)
{
    const auto* entrada = dynamic_cast<const ErroDeEntrada*>(&erro);
    if (entrada && entrada->mensagem() == QLatin1String("O número da nota já existe."))
        Edt_NumeroNota->setFocus();
}

void TFrm_CabNotas::AposGravar(const QVariant& documento)
{
    const int nf = documento.toInt();
    // The number returned by the save replaces the preview, which may differ when another
    // workstation saved a note first. The cancellation message relies on the flag that
    // ConfirmaGravacao set for this same save.
    LblNota->setText(QString::number(nf));
    if (cancelando_)
        AvisoNota(QStringLiteral("A nota ") + QString::number(nf) + QStringLiteral(" foi cancelada."));
    if (Frm_principal)
        Frm_principal->AbreParametros();
}

// ------------------------------------------------------------------ leaving and keys

void TFrm_CabNotas::TFrameBotoesDeBaixo1Btn_SairClick()
{
    // Leaving asks for confirmation, because unsaved changes are dropped. A cancelled note cannot
    // have any, so it closes without a question.
    if (!Cancelada() && !AvisoUsuario(QStringLiteral("Deseja sair?"), QStringLiteral("SN"), QStringLiteral("P")))
        return;
    DescontoNota = 0;
    Fecha();
}

void TFrm_CabNotas::keyPressEvent(QKeyEvent* event)
{
    if (TeclaDeEntrada(focusWidget(), event, {[this] { focusNextChild(); }, {}, {}, [this] { reject(); }}))
        return;
    QDialog::keyPressEvent(event);
}

// Shows the help text, one for a stored note and another for a new one. Despite its name it is not
// tied to the freight edit: eventFilter calls it for F1 in any of the watched edits except the
// note's number.
void TFrm_CabNotas::Edt_ValFreteKeyDown()
{
    QStringList linhas;
    if (Alteracao())
        linhas = {QStringLiteral("Você entrou numa nota fiscal já gravada."),
                  QStringLiteral("Se desejar cancelar clique na caixa de Status na opção Cancelada "),
                  QStringLiteral("e depois clique no botão gravar, que ela ficará cancelada."),
                  QString(),
                  QStringLiteral("Se desejar sair sem salvar nada ou então deixar a nota como  "),
                  QStringLiteral("estava, clique no botão sair. "),
                  QString(),
                  QStringLiteral("Se quiser alterar alguma coisa, o TOLVAR só vai deixar mudar se a nota  "),
                  QStringLiteral("estiver como pendente, e neste caso pode mudar o que quiser.")};
    else
        linhas = {QStringLiteral("Para incluir uma nota fiscal selecione uma venda na lupa. Ao selecionar a venda "),
                  QStringLiteral("os dados da mesma serão carregados para a nota fiscal. "),
                  QStringLiteral("É obrigatório além dos produtos e vencimentos com as formas de pagamento,"),
                  QStringLiteral("informar o modelo, a série e o CFOP da nota. o CFOP é o codigo de  "),
                  QStringLiteral("operação fiscal da atividade da sua empresa. Se for uma doação vinda de uma cortesia o CFOP muda. "
                                 "Caso tenha dúvidas quanto ao CFOP, fale "),
                  QStringLiteral("com o seu contador. Os demais dados são opcionais, e somente serão impressos "),
                  QStringLiteral("se estiverem preenchidos. ")};
    auto* ajuda = new TFrmAjuda(this);
    ajuda->BtnEnviar->hide();
    if (ajuda->TrAjuda)
        ajuda->TrAjuda->hide();
    ajuda->setWindowTitle(QStringLiteral("Tela de ajuda: Tela da nota fiscai "));
    ajuda->DefineLinhas(linhas);
    if (ajuda->Texto) {
        // QTextEdit applies an alignment to the selected paragraphs, so the whole text is selected
        // first; otherwise only the line with the cursor would be centred.
        ajuda->Texto->selectAll();
        ajuda->Texto->setAlignment(Qt::AlignCenter);
    }
    const QScopedValueRollback<bool> avisando(avisando_, true);
    ui::modal(ajuda);
}

// Watches every edit of the form, in this order: the typing limit, F1, the entry keys, then the
// colours and checks on entering and leaving. Returning true swallows the event, so a key stopped
// by an earlier step is not seen by the later ones or by the edit.
bool TFrm_CabNotas::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* e = qobject_cast<QLineEdit*>(watched);
        const auto* tecla = static_cast<QKeyEvent*>(event);
        const QVariant limite = e ? e->property(kLimiteDigitadoNota) : QVariant();
        const QString texto = tecla->text();
        // Counts the length the text would have after the key, as a selection is replaced by it.
        // With a limit of 58, a full line refuses one more letter (59), but with 3 characters
        // selected it accepts it (56). Keys without a printable character, such as Backspace,
        // pass, and text set by the program does not come through here.
        if (limite.isValid() && !texto.isEmpty() && texto.at(0).isPrint()
            && e->text().size() - e->selectedText().size() + texto.size() > limite.toInt())
            return true;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 && watched != Edt_NumeroNota) {
        protegido([this] { Edt_ValFreteKeyDown(); });
        return true;
    }
    if (event->type() == QEvent::KeyPress
        && TeclaDeEntrada(watched, static_cast<QKeyEvent*>(event), {[this] { focusNextChild(); }, {}, {}, {}}))
        return true;
    if (event->type() == QEvent::FocusIn)
        PintaCaixa(qobject_cast<QWidget*>(watched), QStringLiteral("E"));
    if (event->type() == QEvent::FocusOut) {
        PintaCaixa(qobject_cast<QWidget*>(watched), QStringLiteral("S"));
        // The exit checks run only when the user really leaves the field, not while a message or
        // search has taken the focus and not while saindo_ is set.
        if (!avisando_ && !saindo_ && SaidaDoUsuario(event)) {
            const QScopedValueRollback<bool> saindoDoCampo(avisando_, true);
            protegido([&] {
                auto* e = qobject_cast<QLineEdit*>(watched);
                // An amount edit is recognised by the right alignment that ValorNota gives it.
                const bool valor = e && e->alignment() & Qt::AlignRight && e != Edt_NumeroNota;
                if (valor) {
                    // Shown again with two decimals; an other note's empty amount shows 0,00.
                    const std::optional<Decimal> d = LeValorNota(e->text());
                    // A readable amount is written back with two decimals, so "12,5" becomes
                    // "12,50". An unreadable one becomes 0,00 in both families, while an empty one
                    // stays empty on a sale note, where it is saved as null.
                    if (d)
                        e->setText(MoedaNota(*d));
                    else if (Familia == FamiliaNota::Outras || !e->text().trimmed().isEmpty())
                        e->setText(QStringLiteral("0,00"));
                    // Only the four extras start the computation again. Leaving a base, an ICMS
                    // value or a weight does not, so a figure corrected by hand stays until
                    // something else triggers the tax.
                    if (e == Edt_ValFrete || e == Edt_ValSeguro || e == Edt_ValOutrasDesp || e == Edt_VAlIpi)
                        CalculaIcms();
                } else if (watched == Edt_Boleto) {
                    Edt_BoletoExit();
                } else if (watched == Edt_NumeroNota) {
                    Edt_NumeroNotaExit();
                } else if (watched == Edt_cliente || watched == Edt_Transportador || watched == Edt_CfOp) {
                    // A sale note's client exit also computes the tax; an other note's only checks.
                    if (Descricoesf2() && watched == Edt_cliente && Familia == FamiliaNota::Venda
                        && !Edt_cliente->text().trimmed().isEmpty())
                        CalculaIcms();
                }
            });
        }
    }
    // Focus events are not swallowed, so the edit still handles them itself after the checks.
    return QDialog::eventFilter(watched, event);
}

// The note's key beside its number: the store, and the sale it is of (0 for an other note).
QVariant TFrm_CabNotas::ValorDaChave(const QString& coluna, const QVariant& documento) const
{
    if (coluna == QLatin1String("CDLOJA"))
        return Loja();
    if (coluna == QLatin1String("NBOLETO"))
        return Familia == FamiliaNota::Venda ? Edt_Boleto->text().trimmed().toInt() : 0;
    // The remaining key column, the note's number, is left to the general editor, which receives
    // the document.
    return EditorDocumento::ValorDaChave(coluna, documento);
}
