/*
 * Runs the dialog where one item of a courtesy movement is typed, and hands it to the row set held
 * by the header form. Leaving the product edit looks for a duplicate, then descricoesf2 fills
 * descriptions, ICMS and CFOP, and PegaPrecoUnitario sets the price; changes in the amounts go to
 * Totaliza. Saving checks the fields again and posts to Cabecalho->ClientDataSet, so Cabecalho and
 * the window title have to be set before the user saves. Two flags, avisando_ and fechando_, keep
 * the focus changes made by messages, lookups and closing from starting the exit checks.
 */
#include "sales/Unt_DetalhesMercCortesia.h"

#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/TelaPar.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/senha.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "db/BrLocale.h"
#include "platform/Dialogs.h"
#include "products/TelaMrc.h"
#include "registers/Unt_OpFiscal.h"
#include "sales/OutrasMovimentacoes.h"
#include "sales/Unt_CabCortesia.h"
#include "sales/Unt_DetalhesCabVendas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

// The constructor does not set this pointer; the destructor clears it when it still points at the
// form being destroyed.
TFrm_DetalhesMercCortesia* Frm_DetalhesMercCortesia = nullptr;

namespace {

void AvisoMercCortesia(const QString& texto)
{
    AvisoUsuario(texto, QStringLiteral("OK"), QStringLiteral("I"));
}

// Two decimals with the thousands point: 1234.5 becomes "1.234,50".
QString MoedaMercCortesia(double valor)
{
    return br::formatFloat(QStringLiteral("###,##0.00"), valor);
}

// A money edit read as the save reads it: an empty edit is 0.
double ValorMercCortesia(const TCurencyEdit* e)
{
    if (e->text().trimmed().isEmpty())
        return 0;
    // Text that cannot be read as an amount also counts as 0, so the total can follow half-typed
    // input without an error; the save then sees such a quantity or price as not filled.
    const std::optional<Decimal> d = e->ValorExato(2);
    return d ? d->toDouble() : 0;
}

// Finds the amounts that were not filled. A negative one such as -5,00 is not zero and passes
// here; the save turns it down in its own loop.
bool VazioOuZeroMercCortesia(const TCurencyEdit* e)
{
    return e->text().trimmed().isEmpty() || e->text().trimmed() == QLatin1String("0,00") || ValorMercCortesia(e) == 0;
}

} // namespace

// Creates the widgets first and connects the signals after them, because Totaliza reads the amount
// edits and writes LblPrecoVenda: a textChanged arriving earlier would reach pointers not yet set.
TFrm_DetalhesMercCortesia::TFrm_DetalhesMercCortesia(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesMercCortesia"));
    new TGuardaJanela(this);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 700, 300);
    TGradeTela g(Panel1, 3, 2, 110);
    // A length of 0 sets no limit, as for the manufacturer code and the brand, which are filled
    // from the database.
    auto edit = [this](const char* nome, int tamanho) {
        auto* e = new QLineEdit(Panel1);
        e->setObjectName(QLatin1String(nome));
        if (tamanho > 0)
            e->setMaxLength(tamanho);
        return e;
    };
    auto moeda = [this](const char* nome) {
        auto* e = new TCurencyEdit(Panel1);
        e->setObjectName(QLatin1String(nome));
        e->setDecimalPlaces(2);
        // Set while the signals are still unconnected, so this first value does not reach
        // Totaliza.
        e->setValue(0);
        return e;
    };
    LblBoleto = CriaRotuloTela(Panel1, "LblBoleto", 80);
    g.campo(QStringLiteral("Boleto"), LblBoleto);
    g.quebra();
    Edt_Mercadoria = edit("Edt_Mercadoria", kDigitosCodigoProduto);
    ForcaMaiusculas(Edt_Mercadoria);
    Edt_Mercadoria->setContextMenuPolicy(Qt::NoContextMenu);
    Edt_Mercadoria->setToolTip(QStringLiteral("Tabela de Locais F2"));
    BtnProduto = CriaBotaoTela(Panel1, "BtnProduto", QStringLiteral("..."));
    LblMercadoria = CriaRotuloTela(Panel1, "LblMercadoria", 300);
    g.codigo(QStringLiteral("Produto"), Edt_Mercadoria, BtnProduto, LblMercadoria, 2);
    Edt_Cor = edit("Edt_Cor", 10);
    // Read only and out of the tab chain: the packaging comes with the product picked in the
    // search, and it is part of the key used to look up MERLOJ and MERCVENDAS.
    Edt_Cor->setReadOnly(true);
    Edt_Cor->setFocusPolicy(Qt::NoFocus);
    g.campo(QStringLiteral("Embalagem"), Edt_Cor);
    edt_CodFabricante = edit("edt_CodFabricante", 0);
    edt_CodFabricante->setReadOnly(true);
    g.campo(QStringLiteral("Código Fabricante"), edt_CodFabricante);
    Edt_Marca = edit("Edt_Marca", 0);
    Edt_Marca->setReadOnly(true);
    g.campo(QStringLiteral("Marca"), Edt_Marca);
    g.quebra();
    Edt_Qtde = moeda("Edt_Qtde");
    g.campo(QStringLiteral("Quantidade"), Edt_Qtde);
    Edt_PrUnit = moeda("Edt_PrUnit");
    g.campo(QStringLiteral("Preço unitário"), Edt_PrUnit);
    Edt_Icms = edit("Edt_Icms", 5);
    AceitaSoNumeros(Edt_Icms, true);   // a rate takes its decimal comma (17,50)
    g.campo(QStringLiteral("ICMS %"), Edt_Icms);
    Edt_CfOp = edit("Edt_CfOp", 8);
    ForcaMaiusculas(Edt_CfOp);
    BitBtn2 = CriaBotaoTela(Panel1, "BitBtn2", QStringLiteral("..."));
    LblOperacao = CriaRotuloTela(Panel1, "LblOperacao", 200);
    g.codigo(QStringLiteral("CFOP"), Edt_CfOp, BitBtn2, LblOperacao, 2);
    Edt_IpiPerc = edit("Edt_IpiPerc", 5);
    // Disabled, so the user cannot type here; the save still copies its text to IPIPERC.
    Edt_IpiPerc->setEnabled(false);
    g.campo(QStringLiteral("IPI %"), Edt_IpiPerc);
    Edt_IpiValor = moeda("Edt_IpiValor");
    g.campo(QStringLiteral("IPI Total devolução R$"), Edt_IpiValor);
    Edt_Frete = moeda("Edt_Frete");
    g.campo(QStringLiteral("Frete"), Edt_Frete);
    LblPrecoVenda = CriaRotuloTela(Panel1, "LblPrecoVenda", 100);
    g.campo(QStringLiteral("Total"), LblPrecoVenda);
    g.fim();

    Btn_SalvarGrp = new QPushButton(QStringLiteral("Salvar"), this);
    Btn_SalvarGrp->setObjectName(QStringLiteral("Btn_SalvarGrp"));
    Btn_SalvarGrp->setGeometry(480, 306, 100, 30);
    // A click does not take the focus from the edit being typed in, so that edit's exit checks do
    // not run and the save has to check the fields by itself.
    Btn_SalvarGrp->setFocusPolicy(Qt::NoFocus);
    _SairGrp = new QPushButton(QStringLiteral("Sair"), this);
    _SairGrp->setObjectName(QStringLiteral("_SairGrp"));
    _SairGrp->setGeometry(590, 306, 100, 30);
    _SairGrp->setFocusPolicy(Qt::NoFocus);
    connect(Btn_SalvarGrp, &QPushButton::clicked, this, [this] { protegido([this] { Btn_SalvarGrp1Click(); }); });
    connect(_SairGrp, &QPushButton::clicked, this, [this] { _SairGrpClick(); });
    connect(BtnProduto, &QPushButton::clicked, this, [this] { protegido([this] { BtnProdutoClick(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { protegido([this] { BitBtn2Click(); }); });

    // The total follows every key typed in the amounts.
    for (TCurencyEdit* e : {Edt_Qtde, Edt_PrUnit, Edt_IpiValor, Edt_Frete})
        connect(e, &QLineEdit::textChanged, this, [this] { Totaliza(); });
    // The starting "0" matters: descricoesf2 takes "0" or an empty text as a rate not chosen yet
    // and replaces it with the header's or the product's.
    Edt_Icms->setText(QStringLiteral("0"));
    Edt_IpiPerc->setText(QStringLiteral("0"));
    // Done after the last edit is created, since findChildren returns just what exists at this
    // point; an edit added below would miss the key and exit handling of eventFilter.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->installEventFilter(this);
    setFixedSize(700, 344);
}

TFrm_DetalhesMercCortesia::~TFrm_DetalhesMercCortesia()
{
    // Another instance may have taken the global pointer meanwhile; the test keeps this one from
    // clearing it.
    if (Frm_DetalhesMercCortesia == this)
        Frm_DetalhesMercCortesia = nullptr;
}

// The store code used as a key in the lookups and written to the item; empty when there is no main
// window.
QString TFrm_DetalhesMercCortesia::Loja() const
{
    return Frm_principal ? Frm_principal->CodigoEmpresa() : QString();
}

void TFrm_DetalhesMercCortesia::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog hidden and shown again gets another show event; the flag keeps FormShow from moving
    // the focus and repeating the lookups then.
    if (mostrado_)
        return;
    mostrado_ = true;
    protegido([&] { FormShow(); });
}

// Completes what depends on the fields set before the dialog opened. It does not call
// PegaPrecoUnitario, so an item opened for change keeps the price already in the edit instead of
// the current one in MERCAD.
void TFrm_DetalhesMercCortesia::FormShow()
{
    if (Frm_principal)
        Frm_principal->DestacaPainel(Panel1);
    {
        // descricoesf2 can open a message and move the focus; with the flag set these moves do not
        // count as the user leaving a field.
        const QScopedValueRollback<bool> avisando(avisando_, true);
        descricoesf2();
    }
    if (Cabecalho)
        LblBoleto->setText(Cabecalho->LblBoleto->text());
    // A fresh total, then the first field: a disabled product edit cannot take the focus, so the
    // quantity gets it instead.
    Totaliza();
    (Edt_Mercadoria->isEnabled() ? static_cast<QWidget*>(Edt_Mercadoria) : Edt_Qtde)->setFocus();
}

// Quantity times unit price plus the IPI amount: 3,00 at 12,50 with 1,75 of IPI gives 37,50 + 1,75
// = 39,25. The freight is saved with the item but is not part of this figure. It runs while the
// user types, so it has to cope with unfinished input.
void TFrm_DetalhesMercCortesia::Totaliza()
{
    const double total = ValorMercCortesia(Edt_Qtde) * ValorMercCortesia(Edt_PrUnit) + ValorMercCortesia(Edt_IpiValor);
    LblPrecoVenda->setText(br::number(total, 2, true));
}

// Runs when the user leaves the product edit and, from BtnProdutoClick, after a search. A
// duplicate clears the edit and stops before the database lookups; otherwise the price is fetched
// once descricoesf2 has accepted the codes.
void TFrm_DetalhesMercCortesia::Edt_MercadoriaExit()
{
    const QString produto = Edt_Mercadoria->text().trimmed();
    // An item being changed is itself in the table and would be found as its own duplicate, so a
    // disabled product edit skips the scan.
    if (!produto.isEmpty() && Cabecalho && Edt_Mercadoria->isEnabled()) {
        MemTable& t = *Cabecalho->ClientDataSet;
        bool repetido = false;
        {
            const DataSet::ControlsDisabled parado(t);
            // The scan moves the table's cursor, and the save of a changed item edits the current
            // row, so the position is noted here and put back after the loop.
            const int atual = t.recNo();
            // Compares the product code alone, without the packaging, and ends at the first match.
            for (t.first(); !t.eof() && !repetido; t.next())
                repetido = t.fieldByName(QStringLiteral("cdmrc")).asString().trimmed() == produto;
            t.moveTo(atual);
        }
        if (repetido) {
            AvisoMercCortesia(QStringLiteral("Este produto já está incluso nesta cortesia."));
            Edt_Mercadoria->clear();
            Edt_Mercadoria->setFocus();
            return;
        }
    }
    // descricoesf2 also returns true for an empty product, hence the second test: there is no
    // price to fetch for it.
    if (descricoesf2() && !produto.isEmpty())
        PegaPrecoUnitario();
}

// Checks the CFOP, then the product in this store, then the product in MERCAD, and stops at the
// first failure with a message, the focus on the field concerned and false. When they pass, it
// fills the label and the missing ICMS and CFOP. An empty CFOP or product is accepted here and
// just clears its label; it is the save that demands a product.
bool TFrm_DetalhesMercCortesia::descricoesf2()
{
    if (!DmQuiroval)
        return true;
    Database& db = DmQuiroval->DbQuiroval;
    // The former value comes back at the end of the scope, not a plain false, so a caller that had
    // already set the flag keeps its protection.
    const QScopedValueRollback<bool> avisando(avisando_, true);
    if (!Edt_CfOp->text().trimmed().isEmpty()) {
        LblOperacao->setText(
            BuscaCampo(QStringLiteral("DESCROP"), QStringLiteral("CFOP"), QStringLiteral("OPFISCAL"), db, Edt_CfOp->text()));
        // An empty description stands for a code not found, so an operation stored without a
        // description is turned down too.
        if (LblOperacao->text().isEmpty()) {
            QApplication::beep();
            AvisoMercCortesia(QStringLiteral("Operação não cadastrada."));
            Edt_CfOp->clear();
            Edt_CfOp->setFocus();
            return false;
        }
    } else {
        LblOperacao->clear();
    }
    const QString produto = Edt_Mercadoria->text().trimmed();
    if (produto.isEmpty()) {
        LblMercadoria->clear();
        return true;
    }
    // The row is keyed by product, packaging and store, so a product this store has under another
    // packaging is refused as well.
    const QVariantMap loja = BuscaLinha(db, QStringLiteral("select CDMRC from MERLOJ where CDMRC = :CDMRC and COR = :COR "
                                                           "and LOJA = :LOJA"),
                                        {{QStringLiteral("CDMRC"), produto}, {QStringLiteral("COR"), Edt_Cor->text()},
                                         {QStringLiteral("LOJA"), Loja()}});
    if (loja.isEmpty()) {
        QApplication::beep();
        AvisoSimples(QStringLiteral("O produto não está cadastrado na empresa."));
        Edt_Mercadoria->setFocus();
        return false;
    }
    // With the left join a product that has no row in IMPOSTOMERC still comes back, its NCM and
    // ICMSVENDA being null.
    const QVariantMap p = BuscaLinha(db, QStringLiteral("select MERCAD.DESCRMERC, MERCAD.CFOP, IMPOSTOMERC.NCM, "
                                                        "IMPOSTOMERC.ICMSVENDA from MERCAD left join IMPOSTOMERC on "
                                                        "IMPOSTOMERC.CDMRC = MERCAD.CDMRC where MERCAD.CDMRC = :CDMRC"),
                                     {{QStringLiteral("CDMRC"), produto}});
    if (p.isEmpty()) {
        QApplication::beep();
        AvisoSimples(QStringLiteral("O produto não foi Cadastrado."));
        Edt_Mercadoria->setFocus();
        return false;
    }
    auto texto = [&p](const char* c) { return dbvalue::toString(p.value(QLatin1String(c))).trimmed(); };
    LblMercadoria->setText(texto("DESCRMERC") + QStringLiteral(" NCM : ") + texto("NCM"));
    // Header first, product second: a header rate of 18 wins over the product's 12, while a header
    // with "0" or nothing lets the 12 in, and a null product rate gives "0". Another rate already
    // in the edit is kept.
    if (Edt_Icms->text().trimmed() == QLatin1String("0") || Edt_Icms->text().trimmed().isEmpty()) {
        const QString doCabecalho = Cabecalho ? Cabecalho->Edt_Icms->text().trimmed() : QString();
        if (!doCabecalho.isEmpty() && doCabecalho != QLatin1String("0"))
            Edt_Icms->setText(doCabecalho);
        else
            Edt_Icms->setText(p.value(QStringLiteral("ICMSVENDA")).isNull()
                                  ? QStringLiteral("0")
                                  : br::general(dbvalue::toDouble(p.value(QStringLiteral("ICMSVENDA")))));
    }
    // Same order for the CFOP, and a code already typed stays.
    if (Edt_CfOp->text().trimmed().isEmpty()) {
        const QString doCabecalho = Cabecalho ? Cabecalho->Edt_CfOp->text().trimmed() : QString();
        Edt_CfOp->setText(doCabecalho.isEmpty() ? texto("CFOP") : doCabecalho);
    }
    return true;
}

// Replaces the price, manufacturer code and brand with those of the product's record, so a price
// typed by hand is lost when the product edit is left again with an accepted code.
void TFrm_DetalhesMercCortesia::PegaPrecoUnitario()
{
    if (!DmQuiroval)
        return;
    const QVariantMap p = BuscaLinha(DmQuiroval->DbQuiroval,
                                     QStringLiteral("select STATUS, CUSTO, PRVENDA1, CDMRCFRN, MARCA from MERCAD "
                                                    "where CDMRC = :CDMRC"),
                                     {{QStringLiteral("CDMRC"), Edt_Mercadoria->text().trimmed()}});
    // Item 1 of the header's RgCusto asks for PRVENDA1; another choice, or no header, gives CUSTO.
    const bool venda = Cabecalho && Cabecalho->RgCusto->ItemIndex() == 1;
    // A product whose STATUS is not "A", or that was not found, gets the price 0, which the save
    // refuses until a price is typed.
    const bool ativo = dbvalue::toString(p.value(QStringLiteral("STATUS"))).trimmed() == QLatin1String("A");
    const double preco = ativo ? dbvalue::toDouble(p.value(venda ? QStringLiteral("PRVENDA1") : QStringLiteral("CUSTO"))) : 0;
    Edt_PrUnit->setText(MoedaMercCortesia(preco));
    edt_CodFabricante->setText(dbvalue::toString(p.value(QStringLiteral("CDMRCFRN"))).trimmed());
    Edt_Marca->setText(dbvalue::toString(p.value(QStringLiteral("MARCA"))).trimmed());
    Totaliza();
}

// Searches this store's active products, then does the work of leaving the product edit. A
// disabled edit makes it do nothing, which keeps the product of such an item fixed.
void TFrm_DetalhesMercCortesia::BtnProdutoClick()
{
    if (!DmQuiroval || !Edt_Mercadoria->isEnabled())
        return;
    Query* produtos = DmQuiroval->Qr_MerlojAtivas;
    BuscaTelaCampo busca;
    busca.consulta = produtos;
    busca.sql = QStringLiteral(
        "select MERLOJ.*, MERCAD.DESCRMERC, FORNEC.FANTASIAFORNEC, MERCAD.CDMRCFRN, MERCAD.VALIDADE, "
        "MERCAD.MARCA as MARCAMERCAD, IMPOSTOMERC.IPI, MERCAD.CDSGRUP, MERCAD.EXERCITO, MERCAD.CIVIL, MERCAD.FEDERAL, "
        "MERCAD.ATUALIZADO, MERCAD.DATAATUALIZADO from MERLOJ join MERCAD on MERCAD.CDMRC = MERLOJ.CDMRC "
        "left join FORNEC on FORNEC.CDFRN = MERCAD.CDFRN left join IMPOSTOMERC on IMPOSTOMERC.CDMRC = MERCAD.CDMRC "
        "where MERLOJ.STATUS = 'A' and MERLOJ.LOJA = :LOJA");
    // Table, condition and parameter restate the joins and the filter of the SQL above; change
    // them together, or the two would describe different sets of rows.
    busca.tabela = QStringLiteral("MERLOJ join MERCAD on MERCAD.CDMRC = MERLOJ.CDMRC "
                                  "left join FORNEC on FORNEC.CDFRN = MERCAD.CDFRN "
                                  "left join IMPOSTOMERC on IMPOSTOMERC.CDMRC = MERCAD.CDMRC");
    busca.condicao = QStringLiteral("where MERLOJ.STATUS = 'A' and MERLOJ.LOJA = :LOJA");
    busca.parametros = {{QStringLiteral("LOJA"), Loja()}};
    busca.colunas = {{QStringLiteral("CDMRC"), QStringLiteral("Referência"), 80},
                     {QStringLiteral("COR"), QStringLiteral("Embalagem"), 60},
                     {QStringLiteral("descrMerc"), QStringLiteral("Descrição"), 280},
                     {QStringLiteral("CdMrcFrn"), QStringLiteral("Cód.Fornecedor"), 95},
                     {QStringLiteral("MarcaMercad"), QStringLiteral("Marca"), 90},
                     {QStringLiteral("PrBase"), QStringLiteral("Pr.Unit"), 80},
                     {QStringLiteral("SdatEst"), QStringLiteral("Estoque"), 60},
                     {QStringLiteral("Validade"), QStringLiteral("Dt.Validade"), 80},
                     {QStringLiteral("Disponivel"), QStringLiteral("Disp"), 50},
                     {QStringLiteral("FantasiaFornec"), QStringLiteral("Fornecedor"), 90},
                     {QStringLiteral("exercito"), QStringLiteral("Exercito"), 50},
                     {QStringLiteral("Civil"), QStringLiteral("Civil"), 40},
                     {QStringLiteral("Federal"), QStringLiteral("Federal"), 50},
                     {QStringLiteral("Atualizado"), QStringLiteral("Preços Atualizados"), 100},
                     {QStringLiteral("DataAtualizado"), QStringLiteral("Dt.Atualizacao"), 100}};
    busca.chave = QStringLiteral("CDMRC");
    busca.descricao = QStringLiteral("descrmerc");
    busca.titulo = QStringLiteral("Produtos");
    busca.tituloPesquisa = QStringLiteral("Pesquisa em produtos");
    busca.nomeTabela = QStringLiteral("MERCAD");
    busca.entradaInclusao = QStringLiteral("Produtos");
    const QString antes = Edt_Mercadoria->text();
    {
        // The search window and the setFocus below both take the focus from the product edit;
        // without the flag its exit checks could run here as well as in the call at the end.
        const QScopedValueRollback<bool> avisando(avisando_, true);
        AbreBusca(busca, Edt_Mercadoria, LblMercadoria, new TFrm_DetalhesMrc);
        // The packaging is read from the row the query stands on, so it is taken when the code
        // changed and such a row exists; a search that brings nothing new leaves Edt_Cor as it
        // was.
        if (Edt_Mercadoria->text() != antes && produtos->active() && !produtos->isEmpty() && produtos->recNo() >= 0)
            Edt_Cor->setText(produtos->fieldByName(QStringLiteral("COR")).asString());
        Edt_Qtde->setFocus();
    }
    // Moving on to the quantity is leaving the product: its checks and its price, run here once.
    Edt_MercadoriaExit();
}

// A code put in Edt_CfOp is checked by descricoesf2 when the user leaves that edit.
void TFrm_DetalhesMercCortesia::BitBtn2Click()
{
    AbreBusca(BuscaCfop(CfopsBusca::Todos), Edt_CfOp, LblOperacao);
}

// Checks first, writes last: a refusal returns before append or edit, so the table is left as it
// was. After that, new and changed items share the same field assignments.
void TFrm_DetalhesMercCortesia::Btn_SalvarGrp1Click()
{
    auto recusa = [](QWidget* campo, const QString& texto) {
        QApplication::beep();
        AvisoSimples(texto);
        campo->setFocus();
    };
    if (Edt_Mercadoria->text().trimmed().isEmpty())
        return recusa(Edt_Mercadoria, QStringLiteral("O campo produto não pode ser deixado em branco."));
    if (VazioOuZeroMercCortesia(Edt_Qtde))
        return recusa(Edt_Qtde, QStringLiteral("O campo quantidade não foi preenchido."));
    if (VazioOuZeroMercCortesia(Edt_PrUnit))
        return recusa(Edt_PrUnit, QStringLiteral("O preço não foi preenchido."));
    // The stock moves by the quantity the code says: a negative one would turn an exit into an entry.
    for (TCurencyEdit* e : {Edt_Qtde, Edt_PrUnit, Edt_IpiValor, Edt_Frete})
        if (ValorMercCortesia(e) < 0)
            return recusa(e, QStringLiteral("O valor não pode ser negativo."));
    // A rate the reader refuses was written as 0 before: the item's tax would be lost without a word.
    if (!Edt_Icms->text().trimmed().isEmpty() && !br::leTaxa(Edt_Icms->text().trimmed()))
        return recusa(Edt_Icms, br::mensagemNumeroInvalido(Edt_Icms->text().trimmed()));
    if (!Cabecalho)
        return;
    MemTable& t = *Cabecalho->ClientDataSet;
    // The title has to begin with "Inclu" for a new item; with another title the save edits the
    // table's current row, which must then be the item shown.
    const bool inclusao = windowTitle().left(5) == QLatin1String("Inclu");
    const QString produto = Edt_Mercadoria->text().trimmed();
    if (inclusao) {
        const int numero = Cabecalho->NumeroBoleto();
        // With a number above 0 the movement may have stored items, so MERCVENDAS is searched too.
        // Here the packaging counts, and rows of another TBOLETO do not.
        if (numero > 0 && DmQuiroval) {
            const QVariantMap r = BuscaLinha(DmQuiroval->DbQuiroval,
                                             QStringLiteral("select first 1 ITEM from MERCVENDAS where CDLOJA = :CDLOJA "
                                                            "and NBOLETO = :NBOLETO and TBOLETO = 'C' and CDMRC = :CDMRC "
                                                            "and COR = :COR"),
                                             {{QStringLiteral("CDLOJA"), Loja()},
                                              {QStringLiteral("NBOLETO"), numero},
                                              {QStringLiteral("CDMRC"), produto},
                                              {QStringLiteral("COR"), Edt_Cor->text()}});
            if (!r.isEmpty()) {
                AvisoMercCortesia(QStringLiteral("O código de produto já cadastrado nesta venda."));
                Edt_Mercadoria->setFocus();
                return;
            }
        }
        t.append();
        // The number is taken here and advanced after the post, so an exception in between does
        // not use it up.
        t.fieldByName(QStringLiteral("item")) = Cabecalho->ProximoItem;
    } else {
        t.edit();
    }
    t.fieldByName(QStringLiteral("CdLoja")) = Loja();
    t.fieldByName(QStringLiteral("cdmrc")) = produto;
    t.fieldByName(QStringLiteral("Cor")) = Edt_Cor->text();
    t.fieldByName(QStringLiteral("CFOP")) = Edt_CfOp->text().trimmed();
    // An empty rate leaves the field as it was; a filled one has already been read by leTaxa in
    // the checks above.
    if (!Edt_Icms->text().trimmed().isEmpty())
        t.fieldByName(QStringLiteral("ICMS")) = br::leTaxa(Edt_Icms->text().trimmed()).value_or(0);
    // When an item is changed, an empty label would wipe the stored description, so the field is
    // then left alone.
    if (inclusao || !LblMercadoria->text().isEmpty())
        t.fieldByName(QStringLiteral("DescrMerc")) = LblMercadoria->text().left(40);
    t.fieldByName(QStringLiteral("Quantidade")) = ValorMercCortesia(Edt_Qtde);
    t.fieldByName(QStringLiteral("PrUnit")) = ValorMercCortesia(Edt_PrUnit);
    t.fieldByName(QStringLiteral("Frete")) = ValorMercCortesia(Edt_Frete);
    t.fieldByName(QStringLiteral("IPIVALOR")) = ValorMercCortesia(Edt_IpiValor);
    if (!Edt_IpiPerc->text().trimmed().isEmpty())
        t.fieldByName(QStringLiteral("IPIPERC")) = Edt_IpiPerc->text().trimmed().toInt();
    t.fieldByName(QStringLiteral("Tboleto")) = QString::fromLatin1(TipoBoletoOutraMovimentacao);
    t.fieldByName(QStringLiteral("TipoOper")) = QString::fromLatin1(TipoBoletoOutraMovimentacao);
    t.post();
    if (inclusao)
        ++Cabecalho->ProximoItem;
    // Set before close(), because hiding the dialog takes the focus from the current edit and
    // would start its exit checks.
    fechando_ = true;
    close();
}

void TFrm_DetalhesMercCortesia::_SairGrpClick()
{
    fechando_ = true;
    close();
}

// Reached from both buttons and from the window's own close, which is why the flag is set here
// again. The locate is skipped when no product was typed.
void TFrm_DetalhesMercCortesia::closeEvent(QCloseEvent* event)
{
    fechando_ = true;
    // The header's grid goes to the item's product.
    if (Cabecalho && !Edt_Mercadoria->text().trimmed().isEmpty())
        Cabecalho->ClientDataSet->locate(QStringLiteral("cdmrc"), Edt_Mercadoria->text().trimmed());
    QDialog::closeEvent(event);
}

// Sees the events of the edits before they do; returning true ends the event here, so F2 does not
// go on to the product edit.
bool TFrm_DetalhesMercCortesia::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (watched == Edt_Mercadoria && k->key() == Qt::Key_F2) {
            protegido([this] { BtnProdutoClick(); });
            return true;
        }
        if (TeclaDeEntrada(watched, k, {[this] { focusNextChild(); }, {}, {}, {}}))
            return true;
    }
    CorDeEdicaoVenda(watched, event);
    // Losing the focus counts as leaving the field unless a message, a search or the closing of
    // the form is behind it.
    if (event->type() == QEvent::FocusOut && !avisando_ && !fechando_ && SaidaDoUsuario(event)) {
        // The checks can open messages and call setFocus; the flag stops those focus changes from
        // entering this block again, and the rollback resets it even if a check throws.
        const QScopedValueRollback<bool> saindo(avisando_, true);
        protegido([&] {
            if (watched == Edt_Mercadoria)
                Edt_MercadoriaExit();
            else if (watched == Edt_CfOp)
                descricoesf2();
            else if (watched == Edt_Qtde || watched == Edt_PrUnit || watched == Edt_IpiValor || watched == Edt_Frete)
                Totaliza();
        });
    }
    return QDialog::eventFilter(watched, event);
}
