/*
 * Sets up the holiday dialog, whose key is a date and not a text. The constructor describes the
 * FERIADO table to the base class, and Duplicidade adds a blank-date test to the inherited test
 * for an existing code. Both tests apply to inclusions alone.
 */
#include "registers/TelaFer.h"

#include "core/DTMQUIROVAL.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

TFrm_DetalhesFer* Frm_DetalhesFer = nullptr;

namespace {
const QDate kDataZero(1899, 12, 30);
}

TFrm_DetalhesFer::TFrm_DetalhesFer(QWidget* parent) : TDetalheCodigoDigitado(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesFer"));
    auto* legenda = new QLabel(QStringLiteral("Data"), this);
    legenda->setGeometry(16, 12, 100, 16);
    // A new holiday starts on today's date; an alteration puts the row's date in its place.
    Edt_Codigo = new QDateEdit(QDate::currentDate(), this);
    Edt_Codigo->setObjectName(QStringLiteral("Edt_Codigo"));
    Edt_Codigo->setGeometry(16, 28, 110, 21);
    Edt_Codigo->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Edt_Codigo->setCalendarPopup(true);
    // The user can go down to 30/12/1899 but no further; that lowest date stands for "no date" in
    // DataVazia.
    Edt_Codigo->setMinimumDate(kDataZero);
    legenda->setBuddy(Edt_Codigo);
    Edt_Nome = CriaCampoDetalhe(this, QStringLiteral("Feriado"), QStringLiteral("Edt_Nome"), 56, 300, 30);
    TFrame21->setGeometry(0, 108, 611, 49);
    resize(611, 157);

    Tabela = QStringLiteral("FERIADO");
    CampoChave = QStringLiteral("DATA");
    ChaveDoBanco = false;
    Edt_Chave = Edt_Codigo;
    Campos = {{Edt_Codigo, QStringLiteral("DATA")}, {Edt_Nome, QStringLiteral("DESCRFER")}};
    Obrigatorios = {{Edt_Nome, QStringLiteral("O campo feriado não pode ser deixado em branco.")}};
    MensagemChaveExistente = QStringLiteral("Feriado já cadastrado");
    // Two holidays may share a name: the list stands on the first one.
    CampoLocaliza = QStringLiteral("DESCRFER");
    if (DmQuiroval)
        QueryLista = DmQuiroval->Qr_Feriado;
}

TFrm_DetalhesFer::~TFrm_DetalhesFer()
{
    if (Frm_DetalhesFer == this)
        Frm_DetalhesFer = nullptr;
}

bool TFrm_DetalhesFer::DataVazia(const QDate& data)
{
    // The limit itself counts as empty: 30/12/1899 gives true, 31/12/1899 gives false.
    return !data.isValid() || data <= kDataZero;
}

// Returns the message that refuses the inclusion, or an empty text. An existing date is reported
// ahead of a blank one, and either puts the focus back in the date.
QString TFrm_DetalhesFer::Duplicidade()
{
    if (!Inclusao())
        return {};
    QString mensagem;
    if (CodigoExiste())
        mensagem = QStringLiteral("Feriado já cadastrado");
    else if (DataVazia(Edt_Codigo->date()))
        mensagem = QStringLiteral("O campo data não pode ser deixado em branco.");
    if (!mensagem.isEmpty())
        Edt_Codigo->setFocus();
    return mensagem;
}
