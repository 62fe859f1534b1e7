/*
 * Edits one product line of a purchase quote and posts it to the quote editor's in-memory table.
 * The caption decides the mode: a new line is appended, or the table's current row is loaded on
 * first show and altered. A product arrives typed, checked when the focus leaves it, or chosen in
 * the lookup, which also brings its packaging. Saving validates the edits, posts the row and
 * empties the dialog for another product. A flag held during messages keeps the focus changes they
 * cause from starting the product check again.
 */
#include "purchases/Unt_DetalhesMercOrcCompras.h"

#include "core/ConcluiEdicao.h"
#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/ErroAplicacao.h"
#include "core/ListaCadastro.h"
#include "core/MAIN.h"
#include "core/MontaTela.h"
#include "core/UnitTelaCampo.h"
#include "core/UnitUtil.h"
#include "core/Unt_FrameSalvaESai.h"
#include "core/senha.h"
#include "db/Database.h"
#include "db/Field.h"
#include "db/MemTable.h"
#include "db/Query.h"
#include "purchases/BuscasCompras.h"
#include "purchases/OrcamentosCompra.h"
#include "purchases/Unt_CabOrcCompras.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

#include <algorithm>

// Set outside the constructor; the destructor resets it.
TFrm_DetalhesMercOrcCompras* Frm_DetalhesMercOrcCompras = nullptr;

TFrm_DetalhesMercOrcCompras::TFrm_DetalhesMercOrcCompras(TFrm_CabOrcCompras& editor, QWidget* parent)
    : QDialog(parent), editor_(editor)
{
    setObjectName(QStringLiteral("Frm_DetalhesMercOrcCompras"));
    new TGuardaJanela(this);
    TGradeTela g(this, 2, 3, 110);
    auto* ajuda = new QLabel(QStringLiteral("<F3> Pesquisar produtos    <Page Down> Salvar o produto    <Esc> Sair"), this);
    ajuda->setStyleSheet(QStringLiteral("color: red"));
    g.sozinho(ajuda, 2);
    Edt_Merc = new QLineEdit(this);
    Edt_Merc->setObjectName(QStringLiteral("Edt_Merc"));
    Edt_Merc->setMaxLength(kDigitosCodigoProduto);
    ForcaMaiusculas(Edt_Merc);
    BtnMerc = CriaBotaoTela(this, "BtnMerc", QStringLiteral("..."));
    LblMercadoria = CriaRotuloTela(this, "LblMercadoria");
    g.codigo(QStringLiteral("Produto"), Edt_Merc, BtnMerc, LblMercadoria, 2);
    Edt_Cor = new QLineEdit(this);
    Edt_Cor->setObjectName(QStringLiteral("Edt_Cor"));
    Edt_Cor->setMaxLength(10);
    ForcaMaiusculas(Edt_Cor);
    g.campo(QStringLiteral("Embalagem"), Edt_Cor);
    Edt_Qtde = new TCurencyEdit(this);
    Edt_Qtde->setObjectName(QStringLiteral("Edt_Qtde"));
    Edt_Qtde->setValue(0);
    g.campo(QStringLiteral("Quantidade"), Edt_Qtde);
    TFrame21 = new TFrame2(this);
    g.sozinho(TFrame21, 2);
    g.fim();
    connect(TFrame21->Btn_Salvar, &TBotaoPainel::clicked, this, [this] { protegido([&] { Btn_SalvarGrpClick(); }); });
    // Leaving here is immediate: reject is connected directly and nothing asks about what was
    // typed.
    connect(TFrame21->_SairGrp, &TBotaoPainel::clicked, this, &QDialog::reject);
    connect(BtnMerc, &QPushButton::clicked, this, [this] { protegido([&] { MenuItem2Click(); }); });
    // One filter serves the three edits with the key handling; the check on leaving applies only
    // to the product and the quantity.
    for (QWidget* w : std::initializer_list<QWidget*>{Edt_Merc, Edt_Cor, Edt_Qtde})
        w->installEventFilter(this);
    resize(620, 200);
}

// Another dialog may have taken over the global pointer, so it is cleared only when it is this
// one's.
TFrm_DetalhesMercOrcCompras::~TFrm_DetalhesMercOrcCompras()
{
    if (Frm_DetalhesMercOrcCompras == this)
        Frm_DetalhesMercOrcCompras = nullptr;
}

// The mode is the first five letters of the caption, case included: "Inclusão de produto"
// includes, "Alteração" alters. The caption must therefore be set before the first show and keep
// its beginning while the dialog is open.
bool TFrm_DetalhesMercOrcCompras::Inclusao() const
{
    return windowTitle().left(5) == QLatin1String("Inclu");
}

void TFrm_DetalhesMercOrcCompras::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window can receive more than one show event. Loading the row again would overwrite what
    // the user has typed since the first.
    if (mostrado_)
        return;
    mostrado_ = true;
    if (!Inclusao()) {
        MemTable& t = *editor_.ClientDataSet;
        Edt_Merc->setText(t.fieldByName(QStringLiteral("CDMRC")).asString());
        Edt_Cor->setText(t.fieldByName(QStringLiteral("cor")).asString());
        Edt_Qtde->setValue(t.fieldByName(QStringLiteral("Qtde")).asFloat());
        // An altered line keeps its product; only the packaging and quantity are open to change.
        Edt_Merc->setEnabled(false);
        BtnMerc->setEnabled(false);
        // Called after the code is in its edit, because the check reads it there. It also fills
        // the description label, which the save later copies into the row.
        protegido([&] { VerificaProduto(); });
        Edt_Cor->setFocus();
    } else {
        Edt_Merc->setFocus();
    }
}

// Checks the typed product in two steps: that it is registered for the quote's store, then that it
// is active there, which also gives the description. An empty code clears the label and passes,
// since the save has its own test for it.
bool TFrm_DetalhesMercOrcCompras::VerificaProduto()
{
    const QString produto = Edt_Merc->text().trimmed();
    if (produto.isEmpty()) {
        LblMercadoria->clear();
        return true;
    }
    if (!DmQuiroval)
        return true;
    // The messages below take the focus from the edit; without the flag the event filter would
    // start this check again.
    const QScopedValueRollback<bool> aviso(avisando_, true);
    const QString loja = editor_.Edt_CdLoja->text().trimmed();
    // Without the main window the store cannot be checked, and the product is refused rather than
    // accepted.
    if (!Frm_principal || !Frm_principal->VerLocalDoProduto(loja, produto)) {
        AvisoUsuario(QStringLiteral("Este produto não foi cadastrado na empresa acima."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Merc->clear();
        LblMercadoria->clear();
        Edt_Merc->setFocus();
        return false;
    }
    const QVariantMap m = BuscaLinha(DmQuiroval->DbQuiroval,
                                     QStringLiteral("select first 1 d.DESCRMERC from MERCAD d join MERLOJ l on l.CDMRC = d.CDMRC "
                                                    "where d.CDMRC = :CDMRC and l.LOJA = :LOJA and l.STATUS = 'A'"),
                                     {{QStringLiteral("CDMRC"), produto}, {QStringLiteral("LOJA"), loja}});
    if (m.isEmpty()) {
        QApplication::beep();
        AvisoSimples(QStringLiteral("O produto não foi cadastrado."));
        // Unlike the refusal above, the code stays in the edit so that it can be corrected.
        Edt_Merc->setFocus();
        return false;
    }
    LblMercadoria->setText(m.value(QStringLiteral("DESCRMERC")).toString());
    return true;
}

void TFrm_DetalhesMercOrcCompras::MenuItem2Click()
{
    // F3 reaches this method from any filtered edit, so the disabled button alone would not
    // protect a locked product code.
    if (!DmQuiroval || !Edt_Merc->isEnabled())
        return;
    if (Frm_principal)
        Frm_principal->ContextoProduto.clear();
    const bool escolhido = BuscaProdutoDaLojaCompras(
        Edt_Merc, LblMercadoria, editor_.Edt_CdLoja->text().trimmed(), QString(),
        QStringLiteral("MERLOJ.CDMRC, MERLOJ.COR, MERCAD.DESCRMERC, MERCAD.CDMRCFRN, FORNEC.FANTASIAFORNEC"),
        {{QStringLiteral("CDMRC"), QStringLiteral("Referência"), 117},
         {QStringLiteral("COR"), QStringLiteral("Embalagem"), 117},
         {QStringLiteral("descrMerc"), QStringLiteral("Descrição"), 460},
         {QStringLiteral("FantasiaFornec"), QStringLiteral("Fornecedor"), 150},
         {QStringLiteral("CdMrcFrn"), QStringLiteral("Ref.Fornecedor"), 150}});
    // The packaging of the chosen row only: a lookup closed without a choice changes nothing.
    Query& q = *DmQuiroval->Qr_MerlojAtivas;
    // After a choice the lookup's query stands on the chosen row, so the packaging can be read
    // from it directly.
    if (escolhido && q.active() && !q.eof())
        Edt_Cor->setText(q.fieldByName(QStringLiteral("COR")).asString());
    Edt_Qtde->setFocus();
}

void TFrm_DetalhesMercOrcCompras::Btn_SalvarGrpClick()
{
    // Held for the whole save: the messages and the setFocus calls would otherwise set off the
    // product check.
    const QScopedValueRollback<bool> aviso(avisando_, true);
    // Finishes the edit still in progress first, so the tests below read final values; when that
    // fails, nothing is saved.
    if (!ConcluiEdicao(this))
        return;
    if (Edt_Merc->text().trimmed().isEmpty()) {
        AvisoUsuario(QStringLiteral("O código do produto não foi informado."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Merc->setFocus();
        return;
    }
    if (Edt_Cor->text().trimmed().isEmpty()) {
        AvisoUsuario(QStringLiteral("A embalagem não foi informada."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Cor->setFocus();
        return;
    }
    if (Edt_Qtde->Value() == 0) {
        AvisoUsuario(QStringLiteral("A quantidade não foi informada."), QStringLiteral("OK"), QStringLiteral("I"));
        Edt_Qtde->setFocus();
        return;
    }
    MemTable& t = *editor_.ClientDataSet;
    const QString produto = Edt_Merc->text().trimmed();
    if (Inclusao()) {
        // The new number is the highest in use plus one, not the row count plus one. With items 1
        // and 3 left after a deletion it gives 4, where the count would give 3 again. An empty
        // table gives 1.
        int maior = 0;
        for (const LinhaOrcamentoCompra& l : editor_.Linhas())
            maior = std::max(maior, l.item);
        t.append();
        t.fieldByName(QStringLiteral("SeqCadastro")).setValue(maior + 1);
    } else {
        t.edit();
    }
    t.fieldByName(QStringLiteral("CDMRC")).setValue(produto);
    t.fieldByName(QStringLiteral("cor")).setValue(Edt_Cor->text().trimmed());
    // The description comes from the label, so it is whatever the last check or lookup put there.
    t.fieldByName(QStringLiteral("Descricao")).setValue(LblMercadoria->text());
    t.fieldByName(QStringLiteral("Qtde")).setValue(Edt_Qtde->Value());
    t.post();
    // Places the table's cursor on the altered product again after the post.
    if (!Inclusao())
        t.locate(QStringLiteral("CDMRC"), produto);
    // Ready for the next product, in the same mode.
    Edt_Merc->clear();
    Edt_Cor->clear();
    LblMercadoria->clear();
    Edt_Qtde->setValue(0);
    // Undoes the lock of alter mode. It has to come before setFocus, because a disabled edit
    // cannot take the focus.
    Edt_Merc->setEnabled(true);
    BtnMerc->setEnabled(true);
    Edt_Merc->setFocus();
}

// Handles leaving an edit and the dialog's keys. Leaving the quantity checks the product too,
// which covers a code that came in without its own edit being left. A locked product is not
// checked again.
bool TFrm_DetalhesMercOrcCompras::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && !avisando_ && SaidaDoUsuario(event) &&
        (watched == Edt_Merc || watched == Edt_Qtde) && Edt_Merc->isEnabled())
        protegido([&] { VerificaProduto(); });
    if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_F3) {
            protegido([&] { MenuItem2Click(); });
            return true;
        }
        // The actions are given by position: next field, previous field, save, leave.
        TeclasTela teclas{[this] { focusNextChild(); }, [this] { focusPreviousChild(); },
                          [this] { protegido([&] { Btn_SalvarGrpClick(); }); }, [this] { reject(); }};
        // A key that was handled is consumed here, so it does not also reach the edit or the
        // dialog's own handling.
        if (TeclaDeEntrada(watched, k, teclas))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
