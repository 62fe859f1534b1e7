/*
 * Edits one movement type of the MOVIM table: the base dialog does the code and description,
 * driven by the settings built here, and this class adds the "E / S" choice. On its way to the
 * table the choice passes Duplicidade, which returns the message of the first field at fault or an
 * empty string when all is in order, and Valores, which adds it to the base's values as "E" or
 * "S".
 */
#include "stock/TelaMov.h"

#include "core/DTMQUIROVAL.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

TFrm_DetalhesMov* Frm_DetalhesMov = nullptr;

namespace {

DefinicaoCodigoENome DefinicaoTipoMovimento()
{
    DefinicaoCodigoENome d;
    d.tabela = QStringLiteral("MOVIM");
    d.colunaCodigo = QStringLiteral("CDMOVIM");
    d.colunaNome = QStringLiteral("DESCRMOVIM");
    d.rotuloCodigo = QStringLiteral("Código ");
    d.limiteCodigo = 2;
    d.rotuloNome = QStringLiteral("Descrição do movimento");
    d.limiteNome = 30;
    d.larguraNome = 260;
    d.codigoExistente = QStringLiteral("Código de movimentação já cadastrado");
    d.codigoRepetido = QStringLiteral("O código de movimentação já foi cadastrado.");
    d.codigoVazio = QStringLiteral("O campo código não pode ser deixado em branco.");
    d.nomeVazio = QStringLiteral("O campo movimento não pode ser deixado em branco.");
    d.vazioComoDigitado = true;   // only a field without any character is empty
    d.teclasCompletas = true;
    return d;
}

} // namespace

// Without the data module the base gets a null query instead of the movement list.
TFrm_DetalhesMov::TFrm_DetalhesMov(QWidget* parent)
    : TDetalheCodigoENome(DefinicaoTipoMovimento(), DmQuiroval ? DmQuiroval->Qr_Movim : nullptr, parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesMov"));
    Edt_Codigo->setToolTip(QStringLiteral("Este campo deverá ser preenchido com até 2 caracteres alfanuméricos."));
    Edt_Nome->setToolTip(QStringLiteral("Este campo deverá ser preenchido com até 30 caracteres alfanuméricos."));
    auto* rotulo = new QLabel(QStringLiteral("E / S "), this);
    rotulo->setGeometry(16, 100, 120, 16);
    Edt_ES = new QComboBox(this);
    Edt_ES->setObjectName(QStringLiteral("Edt_ES"));
    Edt_ES->addItems({QStringLiteral("Entrada"), QStringLiteral("Saída")});
    Edt_ES->setCurrentIndex(0);
    Edt_ES->setGeometry(16, 116, 120, 22);
    Edt_ES->setToolTip(QStringLiteral("Escolha <Estrada/Saída> com o mouse."));
    // The bottom frame moves below the combo box, which ends at 116 + 22 = 138; the form's height
    // is the frame's end, 152 + 49 = 201.
    TFrame21->setGeometry(0, 152, 611, 49);
    resize(611, 201);
}

TFrm_DetalhesMov::~TFrm_DetalhesMov()
{
    // Cleared only when it still points here, so destroying an older dialog leaves a newer one
    // reachable.
    if (Frm_DetalhesMov == this)
        Frm_DetalhesMov = nullptr;
}

void TFrm_DetalhesMov::showEvent(QShowEvent* event)
{
    // An inclusion starts on "Entrada" (FormActivate empties the code and gives it the focus).
    if (Inclusao()) {
        Edt_Nome->clear();
        Edt_ES->setCurrentIndex(0);
    }
    TDetalheCodigoENome::showEvent(event);
}

QString TFrm_DetalhesMov::Duplicidade()
{
    // Tested before the base's checks, so an alteration with an empty description gets this
    // message and the focus. Only a field without any character is stopped; a single blank passes.
    if (Alteracao() && Edt_Nome->text().isEmpty()) {
        Edt_Nome->setFocus();
        return QStringLiteral("O campo descrição do movimento não pode ser deixado em branco.");
    }
    QString falta = TDetalheCodigoENome::Duplicidade();
    if (!falta.isEmpty())
        return falta;
    if (Edt_ES->currentIndex() < 0) {
        Edt_ES->setFocus();
        return QStringLiteral("O campo E/S não pode ser deixado em branco.");
    }
    return {};
}

QVariantMap TFrm_DetalhesMov::Valores()
{
    QVariantMap v = TDetalheCodigoENome::Valores();
    // Depends on the order of the combo box items: 0 is "Entrada", and any other index gives "S".
    // An empty choice (-1) would therefore be stored as "S", which the test in Duplicidade
    // prevents.
    v.insert(QStringLiteral("E_S"), Edt_ES->currentIndex() == 0 ? QStringLiteral("E") : QStringLiteral("S"));
    return v;
}
