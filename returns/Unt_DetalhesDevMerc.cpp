/*
 * Edits one line of a purchase return. The editor hands the values over through Preenche, the
 * first show checks the product against the purchase, and the save handler writes the boxes into
 * the current row of the editor's ClientDataSet. The editor is reached through its global
 * instance, which also supplies the store, supplier and purchase the queries need. Preenche has to
 * run before the dialog is shown, because FormShow searches by the product box. The save locates
 * no row, so the list's cursor must stay on the edited line while the dialog is open.
 */
#include "returns/Unt_DetalhesDevMerc.h"

#include "core/ConcluiEdicao.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameSalvaESai.h"
#include "core/senha.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/BrLocale.h"
#include "returns/LancamentoDevCompras.h"
#include "returns/Unt_DetalhesCabDevCompras.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QToolButton>

TFrm_DetalhesDevMerc* Frm_DetalhesDevMerc = nullptr;

namespace {

QLineEdit* SomenteLeituraDevMerc(QLineEdit* e)
{
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::ClickFocus);   // skipped by Tab
    return e;
}

// A number box's text as a number (thousands points are the formatting's own).
std::optional<double> NumeroDevMerc(const QLineEdit* e)
{
    return br::leNumero(e->text().trimmed());
}

} // namespace

TFrm_DetalhesDevMerc::TFrm_DetalhesDevMerc(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesDevMerc"));
    new TGuardaJanela(this);
    Edt_Produto = CriaCaixa(this, QStringLiteral("Produto"), "Edt_Produto", 10, 8, 130, 13);
    BtnProduto = BotaoAoLado(this, "BtnProduto", Edt_Produto);
    LblProduto = new QLabel(this);
    LblProduto->setObjectName(QStringLiteral("LblProduto"));
    LblProduto->setGeometry(10, 48, 440, 18);
    Edt_Cor = SomenteLeituraDevMerc(CriaCaixa(this, QStringLiteral("Embalagem"), "Edt_Cor", 10, 70, 100, 10, false));
    edt_CodFabricante =
        SomenteLeituraDevMerc(CriaCaixa(this, QStringLiteral("Código Fabricante"), "edt_CodFabricante", 120, 70, 180, 25, false));
    Edt_Marca = SomenteLeituraDevMerc(CriaCaixa(this, QStringLiteral("Marca"), "Edt_Marca", 310, 70, 200, 30, false));
    Edt_QTDE = CriaCaixa(this, QStringLiteral("Quantidade"), "Edt_QTDE", 10, 114, 120, 18, false);
    Edt_PrecoUnit = CriaCaixa(this, QStringLiteral("Preço Unit. (R$)"), "Edt_PrecoUnit", 140, 114, 130, 22, false);
    Edt_Ipi = CriaCaixa(this, QStringLiteral("Ipi Unit. (R$)"), "Edt_Ipi", 280, 114, 130, 22, false);
    for (QLineEdit* e : {Edt_QTDE, Edt_PrecoUnit, Edt_Ipi})
        e->setAlignment(Qt::AlignRight);
    TFrame21 = new TFrame2(this);
    TFrame21->setGeometry(0, 160, 520, 44);
    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, [this] { protegido([&] { Btn_SalvarGrpClick(); }); });
    connect(TFrame21->_SairGrp, &TBotaoPainel::clicked, this, [this] { close(); });
    for (QLineEdit* e : {Edt_Cor, edt_CodFabricante, Edt_Marca, Edt_QTDE, Edt_PrecoUnit, Edt_Ipi})
        e->installEventFilter(this);
    setFixedSize(530, 210);
}

// done() leaves the deletion to the event loop, so another dialog may already hold the global
// pointer when this runs. The comparison keeps that newer pointer from being cleared.
TFrm_DetalhesDevMerc::~TFrm_DetalhesDevMerc()
{
    if (Frm_DetalhesDevMerc == this)
        Frm_DetalhesDevMerc = nullptr;
}

void TFrm_DetalhesDevMerc::Preenche(const QString& produto, const QString& cor, double quantidade, double prunit, double ipi)
{
    Edt_Produto->setText(produto);
    Edt_Cor->setText(cor);
    // The quantity as stored and the prices with the four decimals PRUNIT keeps: an unchanged
    // save changes nothing.
    Edt_QTDE->setText(br::general(quantidade));
    Edt_PrecoUnit->setText(br::number(prunit, 4));
    Edt_Ipi->setText(br::number(ipi, 4));
    // Code and brand are for display and the save does not read them. A product without a row in
    // MERCAD leaves both blank.
    if (DmQuiroval) {
        const QVariantMap m = BuscaLinha(DmQuiroval->DbQuiroval,
                                         QStringLiteral("select CDMRCFRN, MARCA from MERCAD where CDMRC = :CDMRC"),
                                         {{QStringLiteral("CDMRC"), produto}});
        edt_CodFabricante->setText(m.value(QStringLiteral("CDMRCFRN")).toString().trimmed());
        Edt_Marca->setText(m.value(QStringLiteral("MARCA")).toString().trimmed());
    }
}

void TFrm_DetalhesDevMerc::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (mostrado_)
        return;
    // Qt sends a show event again when a window is hidden and reshown or restored. The flag, set
    // before FormShow can open its notice, keeps the check from running twice.
    mostrado_ = true;
    protegido([&] { FormShow(); });
    Edt_QTDE->setFocus();
}

void TFrm_DetalhesDevMerc::FormShow()
{
    TFrm_DetalhesCabDevCompras* editor = Frm_DetalhesCabDevCompras;
    if (!editor || !DmQuiroval)
        return;
    // The colour is not part of this search; it counts at save, in the quantity query. One row is
    // enough, since the purchase may list the product several times and just the description is
    // used.
    const QVariantMap item = BuscaLinha(DmQuiroval->DbQuiroval,
                                        QStringLiteral("select first 1 d.DESCRMERC from MERCCOMPRAS m join MERCAD d on d.CDMRC = m.CDMRC "
                                                       "where m.CDLOJA = :CDLOJA and m.CDMRC = :CDMRC and m.NDOCUM = :NDOCUM "
                                                       "and m.CDFRN = :CDFRN"),
                                        {{QStringLiteral("CDLOJA"), editor->Loja()},
                                         {QStringLiteral("CDMRC"), Edt_Produto->text()},
                                         {QStringLiteral("NDOCUM"), editor->Edt_Compra->text().trimmed()},
                                         {QStringLiteral("CDFRN"), editor->Fornecedor()}});
    // Decided once per dialog. When false, the dialog stays open but the save refuses the line.
    naCompra_ = !item.isEmpty();
    if (!naCompra_) {
        QApplication::beep();
        AvisoSimples(QStringLiteral("O produto não foi cadastrado na compra."));
        LblProduto->clear();
        return;
    }
    LblProduto->setText(item.value(QStringLiteral("DESCRMERC")).toString().trimmed());
}

// Serves both the price and the IPI box: 3,5 becomes 3,5000 and 3,14159 becomes 3,1416. A blank or
// unreadable text stays as typed, for the save to judge.
void TFrm_DetalhesDevMerc::Edt_PrecoUnitExit(QLineEdit* edit)
{
    if (const std::optional<double> v = NumeroDevMerc(edit); v && !edit->text().trimmed().isEmpty())
        edit->setText(br::number(*v, 4));
}

void TFrm_DetalhesDevMerc::Btn_SalvarGrpClick()
{
    if (CampoEmBranco(Edt_QTDE, QStringLiteral("A quantidade não pode ser deixada em branco.")))
        return;
    if (Edt_PrecoUnit->text().trimmed().isEmpty()) {
        QApplication::beep();
        AvisoSimples(QStringLiteral("O preço unitário não pode ser deixado em branco."));
        Edt_QTDE->setFocus();
        return;
    }
    // The dereferences of NumeroDevMerc further down rely on this pass: each of the three boxes
    // must read as a number before any value is used.
    for (QLineEdit* e : {Edt_QTDE, Edt_PrecoUnit, Edt_Ipi})
        if (!LeNumeroDoCampo(e))
            return;
    TFrm_DetalhesCabDevCompras* editor = Frm_DetalhesCabDevCompras;
    if (!editor)
        return;
    // A true flag also means that DmQuiroval was set when FormShow ran, which the quantity query
    // below counts on.
    if (!naCompra_) {
        QApplication::beep();
        AvisoSimples(QStringLiteral("O produto não foi cadastrado na compra."));
        return;
    }
    const double quantidade = *NumeroDevMerc(Edt_QTDE);
    // What earlier returns of the purchase took back is not offered again.
    const std::optional<double> comprada =
        QuantidadeADevolverCompra(DmQuiroval->DbQuiroval.defaultTransaction(), editor->Loja(), editor->Fornecedor(),
                                  editor->Edt_Compra->text().trimmed(), Edt_Produto->text(), Edt_Cor->text(), editor->Numero());
    if (!comprada) {
        QApplication::beep();
        AvisoSimples(QStringLiteral("O produto não foi cadastrado na compra."));
        return;
    }
    // With doubles, 0.3 - 0.1 gives slightly less than 0.2, so a typed 0,2 would be refused
    // without the small tolerance.
    if (quantidade > *comprada + 1e-9) {
        AvisoUsuario(QStringLiteral("A quantidade devolvida não pode ser maior do que a quantidade comprada."), QStringLiteral("OK"),
                     QStringLiteral("I"));
        Edt_QTDE->setFocus();
        return;
    }
    // The row is changed only after every check has passed, so a refused save leaves the line as
    // it was.
    MemTable& t = *editor->ClientDataSet;
    t.edit();
    t.fieldByName(QStringLiteral("CdMrc")) = Edt_Produto->text();
    t.fieldByName(QStringLiteral("Cor")) = Edt_Cor->text();
    t.fieldByName(QStringLiteral("DescrMerc")) = LblProduto->text().left(40);
    t.fieldByName(QStringLiteral("prunit")) = *NumeroDevMerc(Edt_PrecoUnit);
    t.fieldByName(QStringLiteral("Ipi")) = *NumeroDevMerc(Edt_Ipi);
    t.fieldByName(QStringLiteral("Qtde")) = quantidade;
    t.post();
    if (Frm_principal)
        Frm_principal->FechaTabelasAuxiliares();
    // close() ends in reject(), so the dialog result is Rejected after a save too; a caller cannot
    // tell a save from a cancel by it.
    close();
}

// Saving, leaving and Esc all end here. The flag goes up before QDialog::done hides the window,
// because hiding takes the focus away and the price box would then be reformatted. The dialog
// deletes itself, so it must be created with new and not used after it closes.
void TFrm_DetalhesDevMerc::done(int resultado)
{
    fechando_ = true;
    QDialog::done(resultado);
    deleteLater();
}

bool TFrm_DetalhesDevMerc::eventFilter(QObject* watched, QEvent* event)
{
    const bool numero = watched == Edt_QTDE || watched == Edt_PrecoUnit || watched == Edt_Ipi;
    if (event->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        if (numero) {
            const QString texto = tecla->text();
            // Tested before the character filter below, which would refuse the point. Typing 12.5
            // therefore enters 12,5.
            if (texto == QLatin1String(".")) {
                static_cast<QLineEdit*>(watched)->insert(QStringLiteral(","));
                return true;
            }
            // Keys without text, such as the arrows, pass, and so do the listed control keys,
            // which TeclaDeEntrada must still see. A minus sign is refused, so a negative number
            // cannot be typed. This looks at single characters; whether the whole text is a number
            // is settled at save.
            if (!texto.isEmpty() && tecla->key() != Qt::Key_Backspace && tecla->key() != Qt::Key_Return
                && tecla->key() != Qt::Key_Enter && tecla->key() != Qt::Key_Escape && tecla->key() != Qt::Key_Tab
                && !(texto.size() == 1 && (texto[0].isDigit() || texto[0] == QLatin1Char(',')))) {
                QApplication::beep();
                return true;
            }
        }
        if (TeclaDeEntrada(watched, tecla, {[this] { focusNextChild(); }, [this] { focusPreviousChild(); },
                                            [this] { protegido([&] { Btn_SalvarGrpClick(); }); }, [this] { close(); }}))
            return true;
    }
    if (event->type() == QEvent::FocusIn)
        PintaCaixa(static_cast<QWidget*>(watched), QStringLiteral("E"));
    // Focus events are not swallowed: they go on to the box, which needs them for its cursor and
    // selection.
    if (event->type() == QEvent::FocusOut) {
        PintaCaixa(static_cast<QWidget*>(watched), QStringLiteral("S"));
        if (!fechando_ && (watched == Edt_PrecoUnit || watched == Edt_Ipi) && SaidaDoUsuario(event))
            Edt_PrecoUnitExit(static_cast<QLineEdit*>(watched));
    }
    return QDialog::eventFilter(watched, event);
}
