/*
 * Edits the dollar and euro rates of one date. LeTaxa turns typed text into an exact Decimal and
 * TextoTaxa turns a Decimal back into text. Leaving a rate's edit passes its text through both,
 * while saving goes through Valores, which refuses a text that LeTaxa cannot read. The date is the
 * key and also what finds the row in the list.
 */
#include "registers/TelaMoedas.h"

#include "core/DTMQUIROVAL.h"
#include "core/UnitUtil.h"
#include "db/Query.h"
#include "db/BrLocale.h"

#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

#include <stdexcept>

TFrm_DetalhesMoedas* Frm_DetalhesMoedas = nullptr;

namespace {

// Rewrites a rate in its display form: "5,43" becomes "5,4300" and a blank becomes "0,0000". The
// result reads back as the same rate, so leaving the edit again changes nothing.
void FormataTaxa(QLineEdit* edit)
{
    if (edit->text().trimmed().isEmpty()) {
        edit->setText(TFrm_DetalhesMoedas::TextoTaxa(Decimal(0, 0)));
        return;
    }
    // A text that is not a number stays as typed; the save says what is wrong with it.
    if (const auto taxa = TFrm_DetalhesMoedas::LeTaxa(edit->text()))
        edit->setText(TFrm_DetalhesMoedas::TextoTaxa(*taxa));
}

// Unlike FormataTaxa, which leaves a bad text alone, this throws, with the currency's name in the
// message, so that no value reaches the map.
QVariant ValorTaxa(const QLineEdit* edit, const char* moeda)
{
    const auto taxa = TFrm_DetalhesMoedas::LeTaxa(edit->text());
    if (!taxa)
        throw std::invalid_argument(QStringLiteral("O valor do %1 digitado não é um número válido.")
                                        .arg(QLatin1String(moeda)).toStdString());
    return QVariant::fromValue(*taxa);
}

} // namespace

TFrm_DetalhesMoedas::TFrm_DetalhesMoedas(QWidget* parent) : TDetalheCodigoDigitado(parent)
{
    setObjectName(QStringLiteral("Frm_DetalhesMoedas"));
    auto* legenda = new QLabel(QStringLiteral("Data"), this);
    legenda->setGeometry(16, 12, 100, 16);
    Edt_Data = new QDateEdit(QDate::currentDate(), this);
    Edt_Data->setObjectName(QStringLiteral("Edt_Data"));
    Edt_Data->setGeometry(16, 28, 110, 21);
    Edt_Data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Edt_Data->setCalendarPopup(true);
    legenda->setBuddy(Edt_Data);
    Edt_Dolar = CriaCampoDetalhe(this, QStringLiteral("Dolar"), QStringLiteral("Edt_Dolar"), 56, 120, 15, false);
    Edt_Dolar->setText(QStringLiteral("0.000"));
    Edt_Euro = CriaCampoDetalhe(this, QStringLiteral("Euro"), QStringLiteral("Edt_Euro"), 100, 120, 15, false);
    Edt_Euro->setText(QStringLiteral("0.0000"));
    TFrame21->setGeometry(0, 152, 611, 49);
    resize(611, 201);

    Tabela = QStringLiteral("MOEDAS");
    CampoChave = QStringLiteral("DATA");
    ChaveDoBanco = false;
    Edt_Chave = Edt_Data;
    Campos = {{Edt_Data, QStringLiteral("DATA")}, {Edt_Dolar, QStringLiteral("DOLAR")}, {Edt_Euro, QStringLiteral("EURO")}};
    SetaAcimaVolta = true;
    // The exit handlers of the rates; the common dialog adds its own filter when it activates.
    Edt_Dolar->installEventFilter(this);
    Edt_Euro->installEventFilter(this);
    if (DmQuiroval)
        QueryLista = DmQuiroval->Qr_Moedas;
}

TFrm_DetalhesMoedas::~TFrm_DetalhesMoedas()
{
    if (Frm_DetalhesMoedas == this)
        Frm_DetalhesMoedas = nullptr;
}

QString TFrm_DetalhesMoedas::TextoTaxa(const Decimal& taxa)
{
    // The conversion to double serves the display only; the value for the save comes from LeTaxa
    // as a Decimal.
    return br::number(taxa.toDouble(), kDecimais);
}

std::optional<Decimal> TFrm_DetalhesMoedas::LeTaxa(const QString& texto)
{
    // The one reader of typed numbers decides what is a number ("1.5" is none, not 15); the
    // rate itself is read exactly.
    if (!br::leNumero(texto))
        return std::nullopt;
    // The dots may go only after the check above, which has settled that they are thousands
    // separators: "1.234,5" becomes "1234,5" and is returned as 1234.5000.
    const QString t = RemoveCaractere(texto.trimmed(), QStringLiteral("."));
    if (t.isEmpty())
        return Decimal(0, kDecimais);
    const auto taxa = Decimal::parse(t);
    if (!taxa)
        return std::nullopt;
    // Each successful result carries four decimals, whatever number was typed.
    return taxa->rescaled(kDecimais);
}

void TFrm_DetalhesMoedas::Edt_DolarExit()
{
    FormataTaxa(Edt_Dolar);
}

void TFrm_DetalhesMoedas::Edt_EuroExit()
{
    FormataTaxa(Edt_Euro);
}

bool TFrm_DetalhesMoedas::eventFilter(QObject* watched, QEvent* event)
{
    // The base class handles the event first and its answer is the one returned, so formatting a
    // rate does not stop the edit from receiving its own FocusOut.
    const bool resultado = TDetalheCodigoDigitado::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        if (watched == Edt_Dolar)
            Edt_DolarExit();
        else if (watched == Edt_Euro)
            Edt_EuroExit();
    }
    return resultado;
}

QVariantMap TFrm_DetalhesMoedas::Valores()
{
    // Braced values are evaluated in order: with both rates invalid, the message is the dollar's.
    return {{QStringLiteral("DATA"), Edt_Data->date()},
            {QStringLiteral("DOLAR"), ValorTaxa(Edt_Dolar, "dolar")},
            {QStringLiteral("EURO"), ValorTaxa(Edt_Euro, "euro")}};
}

void TFrm_DetalhesMoedas::PosicionaLista(Query& lista)
{
    // The key is passed as a QDate, not as the dd/MM/yyyy text on the screen.
    lista.locate(CampoChave, Edt_Data->date());
}
