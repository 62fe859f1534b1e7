/*
 * Edits a record with a typed key through a dialog that hides the inherited button panel and uses
 * its own. Saving still goes through the inherited routine, with Duplicidade and Valores supplying
 * the key test and the converted rates. Leaving is rerouted: the Sair button, Esc and reject() all
 * end in QDialog::reject, past the handling of the direct base. The first show of an inclusion
 * replaces the texts set in the constructor by the starting values of a new record.
 */
#include "registers/TelaClas.h"

#include "core/DTMQUIROVAL.h"
#include "core/UnitUtil.h"
#include "registers/TabelasFiscais.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrm_DetalhesClas* Frm_DetalhesClas = nullptr;

TFrm_DetalhesClas::TFrm_DetalhesClas(QWidget* parent) : TDetalheCodigoDigitado(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesClas"));
    // Panel1, built below, takes the place of this panel.
    TFrame21->hide();
    Edt_Codigo = CriaCampoDetalhe(this, QStringLiteral("Código"), QStringLiteral("Edt_Codigo"), 12, 120, 12, false);
    Edt_Codigo->setToolTip(QStringLiteral("Digite o código de classificação fiscal (até 12 dígitos)"));
    // All that DESCRCLAS holds: a longer stored description would load cut.
    Edt_Nome = CriaCampoDetalhe(this, QStringLiteral("Descrição"), QStringLiteral("Edt_Nome"), 56, 300, 40);
    Edt_Ipi = CriaCampoDetalhe(this, QStringLiteral("Alíquota de IPI"), QStringLiteral("Edt_Ipi"), 100, 90, 32767, false);
    Edt_Reduzida = CriaCampoDetalhe(this, QStringLiteral("Alíquota reduzida"), QStringLiteral("Edt_Reduzida"), 144, 90, 9, false);
    // Both rates are typed with digits and a decimal comma. The "0,00" put here does not last in
    // an inclusion, where showEvent clears it.
    for (QLineEdit* taxa : {Edt_Ipi, Edt_Reduzida}) {
        taxa->setText(QStringLiteral("0,00"));
        taxa->setAlignment(Qt::AlignRight);
        AceitaTeclas(taxa, QStringLiteral("0123456789,"), true);
    }
    auto* legenda = new QLabel(QStringLiteral("Tributação"), this);
    legenda->setGeometry(16, 188, 90, 16);
    Edt_Tributado = new QComboBox(this);
    Edt_Tributado->setObjectName(QStringLiteral("Edt_Tributado"));
    // The list offers three letters, but an editable box can also hold a text that is not among
    // them.
    Edt_Tributado->setEditable(true);
    Edt_Tributado->addItems({QStringLiteral("T"), QStringLiteral("I"), QStringLiteral("R")});
    Edt_Tributado->setGeometry(16, 204, 60, 21);
    legenda->setBuddy(Edt_Tributado);
    Edt_Reduzido = CriaCampoDetalhe(this, QStringLiteral("Código reduzido"), QStringLiteral("Edt_Reduzido"), 232, 40, 2);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setGeometry(0, 284, 420, 45);
    Btn_SalvarGrp = new QPushButton(QStringLiteral("Salva&r"), Panel1);
    Btn_SalvarGrp->setObjectName(QStringLiteral("Btn_SalvarGrp"));
    Btn_SalvarGrp->setGeometry(8, 8, 90, 28);
    Btn_SairGrp = new QPushButton(QStringLiteral("&Sair"), Panel1);
    Btn_SairGrp->setObjectName(QStringLiteral("Btn_SairGrp"));
    Btn_SairGrp->setGeometry(322, 8, 90, 28);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a text box
    // would then click one of them.
    Btn_SalvarGrp->setAutoDefault(false);
    Btn_SairGrp->setAutoDefault(false);
    connect(Btn_SalvarGrp, &QPushButton::clicked, this, &TFrm_DetalhesClas::Btn_SalvarGrpClick);
    connect(Btn_SairGrp, &QPushButton::clicked, this, &TFrm_DetalhesClas::Btn_SairGrpClick);
    resize(420, 329);

    Tabela = QStringLiteral("CLASFISC");
    // An existing code is told before any blank field.
    Ordem = OrdemVerificacao::DuplicidadePrimeiro;
    Obrigatorios = {{Edt_Codigo, QStringLiteral("O campo código não pode ser deixado em branco.")},
                    {Edt_Nome, QStringLiteral("O campo Descrição não pode ser deixado em branco.")}};
    CampoChave = QStringLiteral("CODIGO");
    // The key is the typed code, so the box is named here and also listed in Campos like the other
    // columns.
    ChaveDoBanco = false;
    Edt_Chave = Edt_Codigo;
    Campos = {{Edt_Codigo, QStringLiteral("CODIGO")},       {Edt_Nome, QStringLiteral("DESCRCLAS")},
              {Edt_Ipi, QStringLiteral("ALIQIPI")},         {Edt_Reduzida, QStringLiteral("ALIQRED")},
              {Edt_Tributado, QStringLiteral("STATUS")},    {Edt_Reduzido, QStringLiteral("CODREDUZIDO")}};
    MensagemChaveExistente = QStringLiteral("Código já cadastrado");
    CampoLocaliza = QStringLiteral("CODIGO");
    if (DmQuiroval)
        QueryLista = DmQuiroval->Qr_Clasfisc;
}

TFrm_DetalhesClas::~TFrm_DetalhesClas()
{
    if (Frm_DetalhesClas == this)
        Frm_DetalhesClas = nullptr;
}

void TFrm_DetalhesClas::showEvent(QShowEvent* event)
{
    // Only the first show sets the starting values. A window also gets a show event when it is
    // restored after being minimized, and without the flag that would wipe what the user had
    // typed.
    if (!mostrado_ && Inclusao()) {
        // A new classification starts without rates and with the status "T".
        Edt_Nome->clear();
        Edt_Ipi->clear();
        Edt_Reduzida->clear();
        Edt_Tributado->setCurrentIndex(0);
        Edt_Tributado->setEditText(QStringLiteral("T"));
    }
    mostrado_ = true;
    TDetalheCodigoDigitado::showEvent(event);
}

QString TFrm_DetalhesClas::Duplicidade()
{
    // Tested only for an inclusion: in an alteration the code would find the very record being
    // edited.
    return Inclusao() && CodigoExiste() ? QStringLiteral("Código já Cadastrado") : QString();
}

QVariantMap TFrm_DetalhesClas::Valores()
{
    // The inherited map comes first, then its two rate entries are overwritten. An IPI rate of
    // "1.234,5" reaches DecimalVirgula as "1234,5", while a box with nothing but blanks gives an
    // empty QVariant.
    QVariantMap v = TDetalheCodigoDigitado::Valores();
    // A blank rate is no rate (null). The IPI rate drops its points first, the reduced one is read
    // as typed: a text that is not a number fails the save before anything is written.
    const QString ipi = Edt_Ipi->text();
    v[QStringLiteral("ALIQIPI")] = ipi.trimmed().isEmpty()
        ? QVariant() : QVariant(DecimalVirgula(RemoveCaractere(ipi, QStringLiteral(".")), QStringLiteral("a alíquota de IPI")));
    const QString reduzida = Edt_Reduzida->text();
    v[QStringLiteral("ALIQRED")] = reduzida.trimmed().isEmpty()
        ? QVariant() : QVariant(DecimalVirgula(reduzida, QStringLiteral("a alíquota reduzida")));
    return v;
}

void TFrm_DetalhesClas::Btn_SalvarGrpClick()
{
    // The inherited save routine is called directly, since its own button is hidden.
    TFrame21Btn_SalvarClick();
}

void TFrm_DetalhesClas::Btn_SairGrpClick()
{
    // The class name is written out so that the call skips the reject() of the direct base.
    QDialog::reject();
}

void TFrm_DetalhesClas::reject()
{
    // QDialog also calls reject() when the window is closed from its title bar, so that way out
    // behaves like the Sair button.
    QDialog::reject();
}

void TFrm_DetalhesClas::keyPressEvent(QKeyEvent* event)
{
    // Esc is taken before the base handler sees it; other keys go on to that handler.
    if (event->key() == Qt::Key_Escape) {
        QDialog::reject();
        return;
    }
    TDetalheCodigoDigitado::keyPressEvent(event);
}
