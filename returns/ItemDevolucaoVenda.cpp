/*
 * Builds, fills and watches the dialog where one item of a sales return is entered or changed. A
 * derived dialog calls the Cria functions in its own order, then Conclui, and Prepara fills the
 * fields from the table or with zeros. The first show runs FormShow, and the event filter turns
 * field exits into SaidaDoCampo. Whether the row is new is read back from the widgets, so their
 * enabled state and the window title are part of the logic.
 */
#include "returns/ItemDevolucaoVenda.h"

#include "core/CurencyEdit.h"
#include "core/ErroAplicacao.h"
#include "core/FiltroCampoEntrada.h"
#include "core/ListaCadastro.h"
#include "core/MontaTela.h"
#include "core/UnitUtil.h"
#include "core/senha.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/BrLocale.h"
#include "returns/TabelasDevolucaoVenda.h"
#include "sales/Unt_DetalhesCabVendas.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

#include <cmath>

TItemDevolucaoVenda::TItemDevolucaoVenda(QWidget* parent, bool icmsComMilhar) : QDialog(parent), icmsComMilhar_(icmsComMilhar)
{
    new TGuardaJanela(this);
}

// No flag keeps the mode: Prepara disables the product field only in an alteration. Qt also
// reports a field as disabled while its parent is, so ask this only while the dialog itself is
// enabled.
bool TItemDevolucaoVenda::Inclusao() const
{
    return Edt_Produto->isEnabled();
}

// ------------------------------------------------------------------ building the dialog

void TItemDevolucaoVenda::CriaProduto(QWidget* corpo, TGradeTela& g, int vao)
{
    Edt_Produto = new QLineEdit(corpo);
    Edt_Produto->setObjectName(QStringLiteral("Edt_Produto"));
    Edt_Produto->setMaxLength(kDigitosCodigoProduto);
    ForcaMaiusculas(Edt_Produto);
    BtnProduto = CriaBotaoTela(corpo, "BtnProduto", QStringLiteral("..."));
    LblProduto = CriaRotuloTela(corpo, "LblProduto", 300);
    g.codigo(QStringLiteral("Produto"), Edt_Produto, BtnProduto, LblProduto, vao);
}

void TItemDevolucaoVenda::CriaQuantidadeEPreco(QWidget* corpo, TGradeTela& g)
{
    Edt_Qtde = new TCurencyEdit(corpo);
    Edt_Qtde->setObjectName(QStringLiteral("Edt_Qtde"));
    Edt_Qtde->setMaxLength(14);
    g.campo(QStringLiteral("Quantidade"), Edt_Qtde);
    Edt_PrecoUnit = new TCurencyEdit(corpo);
    Edt_PrecoUnit->setObjectName(QStringLiteral("Edt_PrecoUnit"));
    Edt_PrecoUnit->setMaxLength(14);
    g.campo(QStringLiteral("Preço Unit. (R$)"), Edt_PrecoUnit);
}

void TItemDevolucaoVenda::CriaIcms(QWidget* corpo, TGradeTela& g)
{
    Edt_Icms = new QLineEdit(corpo);
    Edt_Icms->setObjectName(QStringLiteral("Edt_Icms"));
    Edt_Icms->setMaxLength(5);
    AceitaSoNumeros(Edt_Icms, true);
    Edt_Icms->setText(QStringLiteral("0"));
    g.campo(QStringLiteral("ICMS %"), Edt_Icms);
}

void TItemDevolucaoVenda::CriaCfop(QWidget* corpo, TGradeTela& g, int vao, bool soDigitos)
{
    Edt_CfOp = new QLineEdit(corpo);
    Edt_CfOp->setObjectName(QStringLiteral("Edt_CfOp"));
    Edt_CfOp->setMaxLength(8);
    if (soDigitos)
        AceitaSoNumeros(Edt_CfOp);
    else
        ForcaMaiusculas(Edt_CfOp);
    BitBtn2 = CriaBotaoTela(corpo, "BitBtn2", QStringLiteral("..."));
    LblOperacao = CriaRotuloTela(corpo, "LblOperacao", 300);
    g.codigo(QStringLiteral("CFOP"), Edt_CfOp, BitBtn2, LblOperacao, vao);
}

void TItemDevolucaoVenda::Conclui(int x, int y, const std::function<void()>& salvar, const std::function<void()>& produto,
                                  int largura, int altura)
{
    // This runs after the Cria functions: the connects need BtnProduto and BitBtn2, and the filter
    // reaches only the line edits that already exist.
    Btn_SalvarGrp = new QPushButton(QStringLiteral("Salvar"), this);
    Btn_SalvarGrp->setObjectName(QStringLiteral("Btn_SalvarGrp"));
    Btn_SalvarGrp->setGeometry(x, y, 120, 30);
    // The click leaves the focus in the field being edited, so it brings no focus-out of that
    // field before the save.
    Btn_SalvarGrp->setFocusPolicy(Qt::NoFocus);
    _SairGrp = new QPushButton(QStringLiteral("Sair"), this);
    _SairGrp->setObjectName(QStringLiteral("_SairGrp"));
    _SairGrp->setGeometry(x + 130, y, 120, 30);
    _SairGrp->setFocusPolicy(Qt::NoFocus);
    connect(_SairGrp, &QPushButton::clicked, this, [this] { reject(); });
    // The lambdas copy the callbacks, since the references given to Conclui may be gone by the
    // time a button is clicked.
    connect(Btn_SalvarGrp, &QPushButton::clicked, this, [salvar] { protegido([&] { salvar(); }); });
    connect(BtnProduto, &QPushButton::clicked, this, [produto] { protegido([&] { produto(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { protegido([&] { BitBtn2Click(); }); });
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->installEventFilter(this);
    setFixedSize(largura, altura);
}

// ------------------------------------------------------------------ opening

void TItemDevolucaoVenda::Prepara(MemTable& t, bool inclusao)
{
    // A new row does not read the table here and its rate keeps the "0" of CriaIcms. An alteration
    // reads the current row, so the table must already stand on it.
    if (inclusao) {
        setWindowTitle(QStringLiteral("Inclusão de produtos"));
        Edt_Qtde->setText(QStringLiteral("0,00"));
        Edt_PrecoUnit->setText(QStringLiteral("0,00"));
        return;
    }
    setWindowTitle(QStringLiteral("Alteração de produtos"));
    Edt_Produto->setText(t.fieldByName(QStringLiteral("CdMrc")).asString());
    Edt_Produto->setEnabled(false);
    BtnProduto->setEnabled(false);
    Edt_Qtde->setText(br::formatFloat(QStringLiteral("###,##0.00"), t.fieldByName(QStringLiteral("Qtde")).asFloat()));
    Edt_PrecoUnit->setText(br::formatFloat(QStringLiteral("###,##0.00"), t.fieldByName(QStringLiteral("PrUnit")).asFloat()));
    Edt_CfOp->setText(t.fieldByName(QStringLiteral("cfop")).asString());
    Edt_Icms->setText(br::number(t.fieldByName(QStringLiteral("ICMS")).asFloat(), 2, icmsComMilhar_));
}

void TItemDevolucaoVenda::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (mostrado_)
        return;
    // Set before FormShow, so neither a show event arriving while it runs nor a later one looks
    // the descriptions up again.
    mostrado_ = true;
    protegido([&] { FormShow(); });
}

void TItemDevolucaoVenda::FormShow()
{
    {
        // The flag shared with the event filter is up during the lookup. The guard restores it
        // even when DescricoesF2 throws, and the block ends before the focus moves.
        const QScopedValueRollback<bool> avisando(avisando_, true);
        DescricoesF2();
    }
    // The title tells the mode here, so this text has to match the one Prepara sets.
    if (windowTitle() == QLatin1String("Inclusão de produtos"))
        Edt_Produto->setFocus();
}

// ------------------------------------------------------------------ fields

void TItemDevolucaoVenda::Edt_IcmsExit()
{
    const QString t = Edt_Icms->text().trimmed();
    Edt_Icms->setText(t.isEmpty() ? QStringLiteral("0") : br::taxa(br::leTaxa(t).value_or(0)));
}

void TItemDevolucaoVenda::BitBtn2Click()
{
    BuscaCfopDevolucaoVenda(Edt_CfOp, LblOperacao);
}

bool TItemDevolucaoVenda::MesmoProduto(MemTable& t, const QString& produto, const QString& cor)
{
    // Only the table's values are trimmed, so produto and cor must come without outer spaces.
    return t.fieldByName(QStringLiteral("CdMrc")).asString().trimmed().compare(produto, Qt::CaseInsensitive) == 0
        && t.fieldByName(QStringLiteral("cor")).asString().trimmed().compare(cor, Qt::CaseInsensitive) == 0;
}

bool TItemDevolucaoVenda::MesmoItem(MemTable& t, const QString& produto, const QString& cor, int venda, int item)
{
    // toInt gives 0 for a blank sale number, which is how a row without a sale matches venda 0.
    return MesmoProduto(t, produto, cor) && t.fieldByName(QStringLiteral("Venda")).asString().trimmed().toInt() == venda
        && t.fieldByName(QStringLiteral("item")).asInteger() == item;
}

double TItemDevolucaoVenda::QuantidadeNaTabela(MemTable& t, const QString& produto, const QString& cor, int venda) const
{
    double quantidade = 0;
    const DataSet::ControlsDisabled parado(t);
    // With rows of 2, 3 and 4 of one product, altering the row of 3 gives 6 and a new row gives 9.
    // The walk moves the table's cursor, so the position is noted first and restored at the end:
    // the row being altered is known only as the current one.
    const int atual = t.recNo();
    for (t.first(); !t.eof(); t.next())
        if ((Inclusao() || t.recNo() != atual) && MesmoProduto(t, produto, cor)
            && (venda < 0 || t.fieldByName(QStringLiteral("Venda")).asString().trimmed().toInt() == venda))
            quantidade += t.fieldByName(QStringLiteral("Qtde")).asFloat();
    t.moveTo(atual);
    return quantidade;
}

bool TItemDevolucaoVenda::QuantidadeEPrecoPreenchidos(void (*aviso)(const QString&), QWidget* focoDoPreco)
{
    // Only blanks are refused: the "0,00" of a new row passes here.
    if (Edt_Qtde->text().trimmed().isEmpty()) {
        aviso(QStringLiteral("A quantidade não pode ser deixada em branco."));
        Edt_Qtde->setFocus();
        return false;
    }
    if (Edt_PrecoUnit->text().trimmed().isEmpty()) {
        aviso(QStringLiteral("O preço unitário não pode ser deixado em branco."));
        focoDoPreco->setFocus();
        return false;
    }
    return true;
}

void TItemDevolucaoVenda::SaidaDoCampo(QObject* campo)
{
    if (campo == Edt_Produto || campo == Edt_CfOp)
        DescricoesF2();
    else if (campo == Edt_Icms)
        Edt_IcmsExit();
}

bool TItemDevolucaoVenda::eventFilter(QObject* watched, QEvent* event)
{
    // True means the event was dealt with and stops here; otherwise the base class gets it.
    if (FiltraCampoDeEntrada(watched, event, {[this] { focusNextChild(); }, {}, {}, [this] { reject(); }}, avisando_, false,
                             CorDeEdicaoVenda, [&] { SaidaDoCampo(watched); }))
        return true;
    return QDialog::eventFilter(watched, event);
}
