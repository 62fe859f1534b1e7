/*
 * Carries values between a window's widgets and the columns of a table, guided by a list of
 * CampoTela that ties a widget to a column and to a form of showing and reading it.
 * PreencheCamposTela takes a row to the screen through MostraCampoTela; ValoresCamposTela brings
 * the screen back through ValorCampoTela, which reads with ValorLido and then applies the rule for
 * text. A field of the form Propria brings its own pair of functions instead, as the choice lists
 * and date edits built here do. The two directions must agree on each form, or saving a record
 * just opened would change it.
 */
#include "core/CamposTela.h"

#include "core/CurencyEdit.h"
#include "core/Documentos.h"
#include "core/ErroAplicacao.h"
#include "core/MontaTela.h"
#include "core/UnitUtil.h"
#include "db/BrLocale.h"
#include "db/Decimal.h"
#include "db/Field.h"
#include "db/DataSet.h"
#include "db/Query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

#include <utility>

namespace camposTela {

QLineEdit* Edit(const CampoTela& c)
{
    // Null when the widget is not a line edit, for example a label, so callers must test it. A
    // TCurencyEdit passes, being a line edit too.
    return qobject_cast<QLineEdit*>(c.edit);
}

// The stored value's text; a date column as the date edits take it.
QString Texto(const QVariant& v)
{
    if (v.isNull())
        return {};
    // A column with date and time loses its time here: only "31/12/2024" is shown.
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return dbvalue::toDate(v).toString(QStringLiteral("dd/MM/yyyy"));
    return dbvalue::toString(v);
}

// The exact amount an edit shows ("1.234,50", "-0,5"), at `casas` decimals rounded half up;
// nullopt when the text is no number. An empty text is 0.
std::optional<Decimal> ValorExato(const QLineEdit* e, int casas)
{
    const QString texto = e->text().trimmed();
    if (texto.isEmpty())
        return Decimal(0, casas);
    if (auto* moeda = qobject_cast<const TCurencyEdit*>(e))
        return moeda->ValorExato(casas);
    // The reading every amount edit applies (thousands groups, one comma), then the digits exactly.
    if (!br::leNumero(texto))
        return std::nullopt;
    // The text was accepted as a number above, so the dots are dropped as group marks and the
    // comma is left for the parser: "1.234,50" is parsed as "1234,50", without passing through a
    // double.
    const std::optional<Decimal> d = Decimal::parse(QString(texto).remove(QLatin1Char('.')));
    return d ? d->rescaled(casas) : std::nullopt;
}

// What the mask routines call each kind of document.
QString TipoMascara(FormaCampo forma)
{
    // The CNPJ goes by "Cgc" in those routines. Every other form falls to "Plano", so ValorLido
    // calls this only for the four document forms.
    switch (forma) {
    case FormaCampo::Cpf: return QStringLiteral("Cpf");
    case FormaCampo::Cnpj: return QStringLiteral("Cgc");
    case FormaCampo::Cep: return QStringLiteral("Cep");
    default: break;
    }
    return QStringLiteral("Plano");
}

}  // namespace camposTela

CampoTela CampoProprioTela(QWidget* edit, const char* coluna, std::function<void(const QVariant&)> mostra,
                           std::function<QVariant()> le)
{
    // Either function may be left empty: showing then does nothing and reading gives null. The
    // widget is still kept, to take the focus on a refused character and to be declared with its
    // column.
    CampoTela c{edit, coluna, FormaCampo::Propria};
    c.mostra = std::move(mostra);
    c.le = std::move(le);
    return c;
}

CampoTela SoQuandoTela(CampoTela campo, std::function<bool()> escreve)
{
    // Takes the field by value and returns it, so that it can wrap the call that builds the field
    // within a list. The condition is asked at each save, not here.
    campo.escreve = std::move(escreve);
    return campo;
}

void MostraCampoTela(const CampoTela& c, const QVariant& valor)
{
    using namespace camposTela;
    const QString t = Texto(valor);
    // The forms whose widget is not a line edit are settled first, and each returns even when the
    // widget has another type, so none of them reaches the line edit code below.
    switch (c.forma) {
    case FormaCampo::Propria:
        if (c.mostra)
            c.mostra(valor);
        return;
    case FormaCampo::Lista:
        if (auto* cb = qobject_cast<QComboBox*>(c.edit))
            cb->setEditText(t);
        return;
    case FormaCampo::Observacao:
        if (auto* p = qobject_cast<QPlainTextEdit*>(c.edit))
            p->setPlainText(t);
        return;
    case FormaCampo::Marca:
        // Trimmed because a fixed-length column may pad its text with blanks. Null or a text other
        // than "S" clears the mark.
        if (auto* m = qobject_cast<QCheckBox*>(c.edit))
            m->setChecked(t.trimmed() == QLatin1String("S"));
        return;
    default: break;
    }
    // A label takes the plain text whatever the remaining form, so the formats of the switch below
    // do not apply to it.
    if (auto* rotulo = qobject_cast<QLabel*>(c.edit)) {
        rotulo->setText(t);
        return;
    }
    QLineEdit* e = Edit(c);
    if (!e)
        return;
    switch (c.forma) {
    case FormaCampo::Inteiro:
        // A whole number kept in a numeric column shows without its decimals.
        if (valor.metaType() == QMetaType::fromType<Decimal>() || valor.typeId() == QMetaType::Double)
            e->setText(QString::number(qRound64(dbvalue::toDouble(valor))));
        else
            e->setText(t);
        break;
    case FormaCampo::Digitos: e->setText(SoDigitos(t)); break;
    case FormaCampo::Cpf:
        e->setText(t.trimmed().isEmpty() ? QString() : SoDigitos(t));
        // The routine is given only the edit, so the document has to be in it already.
        GuardaDocumentoLido(e);
        break;
    case FormaCampo::Cep:
    case FormaCampo::Plano: e->setText(t.trimmed().isEmpty() ? QString() : SoDigitos(t)); break;
    // A CNPJ's first places may hold letters.
    case FormaCampo::Cnpj:
        e->setText(t.trimmed().isEmpty() ? QString() : CaracteresCnpj(t));
        GuardaDocumentoLido(e);
        break;
    // A null clears the edit instead of showing a zero. Read back from an empty edit, ValorOuNulo
    // gives null again, while Valor gives 0.
    case FormaCampo::Valor:
    case FormaCampo::ValorOuNulo:
        if (valor.isNull())
            e->clear();
        else if (auto* moeda = qobject_cast<TCurencyEdit*>(e))
            moeda->setValue(dbvalue::toDouble(valor));
        else
            e->setText(br::number(dbvalue::toDouble(valor), c.casas));
        break;
    case FormaCampo::Taxa: e->setText(valor.isNull() ? QString() : br::taxa(dbvalue::toDouble(valor))); break;
    default: e->setText(t); break;
    }
}

namespace camposTela {

// The reading before the text rule; declared here because ValorCampoTela, which wraps it, comes
// first.
QVariant ValorLido(const CampoTela& c);

} // namespace camposTela

QVariant ValorCampoTela(const CampoTela& c)
{
    // The text rule of every save: what the database keeps (typographic quotes and dashes folded),
    // and a character Windows-1252 cannot hold refused by name, the field focused.
    const QVariant valor = camposTela::ValorLido(c);
    // Numbers, dates and nulls hold no characters to check and pass as they were read.
    if (valor.typeId() != QMetaType::QString)
        return valor;
    QString recusados;
    const QString gravavel = br::textoGravavel(valor.toString(), &recusados);
    if (!recusados.isEmpty()) {
        // The focus moves before the throw, which ends the reading of the whole list:
        // ValoresCamposTela does not catch it, so no partial set of values reaches its caller.
        FocaCampoRecusado(c.edit);
        throw ErroDeEntrada(br::mensagemCaracteresRecusados(recusados));
    }
    return gravavel;
}

QVariant camposTela::ValorLido(const CampoTela& c)
{
    using namespace camposTela;
    switch (c.forma) {
    case FormaCampo::Propria: return c.le ? c.le() : QVariant();
    case FormaCampo::Lista: {
        auto* cb = qobject_cast<QComboBox*>(c.edit);
        return cb ? QVariant(cb->currentText()) : QVariant();
    }
    case FormaCampo::Observacao: {
        auto* p = qobject_cast<QPlainTextEdit*>(c.edit);
        return p ? QVariant(p->toPlainText()) : QVariant();
    }
    case FormaCampo::Marca: {
        auto* m = qobject_cast<QCheckBox*>(c.edit);
        // Never null: an unticked box, or a widget that is no check box, reads as "N".
        return m && m->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    }
    default: break;
    }
    const QLineEdit* e = Edit(c);
    if (!e) {
        // A label shows what the document holds (a number from a counter, a series).
        const auto* rotulo = qobject_cast<const QLabel*>(c.edit);
        if (!rotulo)
            return {};
        const QString texto = rotulo->text();
        // A label gives text in every form, even one that would give a number from an edit; only
        // the two trimming forms change it.
        switch (c.forma) {
        case FormaCampo::Aparado: return texto.trimmed();
        case FormaCampo::AparadoOuNulo: return texto.trimmed().isEmpty() ? QVariant() : QVariant(texto.trimmed());
        default: return texto;
        }
    }
    // With an input mask, text() leaves out the blank places and displayText() keeps them, so the
    // forms below must take the one that fits them.
    const QString texto = e->text();
    // A mask edit's routines expect its blanks ("   .   .   -  " when empty).
    const QString mostrado = e->displayText();
    switch (c.forma) {
    case FormaCampo::SemAcentos: return RemoveAcentos(texto);
    case FormaCampo::Aparado: return texto.trimmed();
    // An edit of blanks gives null here, where Aparado gives an empty text. Numero stays text and
    // is not checked to be a number.
    case FormaCampo::AparadoOuNulo:
    case FormaCampo::Numero: return texto.trimmed().isEmpty() ? QVariant() : QVariant(texto.trimmed());
    // An empty text, "12,5" and a number too large for 64 bits all fail to convert and give null.
    case FormaCampo::Inteiro: {
        bool ok = false;
        const qlonglong n = texto.trimmed().toLongLong(&ok);
        return ok ? QVariant(n) : QVariant();
    }
    case FormaCampo::Digitos: return SoDigitos(mostrado);
    case FormaCampo::Mascara: return mostrado;
    case FormaCampo::MascaraOuNulo: return TextoDaMascaraTela(e);
    case FormaCampo::Cpf:
    case FormaCampo::Cnpj:
    case FormaCampo::Cep:
    case FormaCampo::Plano: return TiraMascara(mostrado, TipoMascara(c.forma));
    // Differs from Valor only when the edit is empty; otherwise it falls through to the same exact
    // reading.
    case FormaCampo::ValorOuNulo:
        if (texto.trimmed().isEmpty())
            return {};
        [[fallthrough]];
    case FormaCampo::Valor: {
        const std::optional<Decimal> d = ValorExato(e, c.casas);
        // A text that is no number gives null, not zero.
        return d ? QVariant::fromValue(*d) : QVariant();
    }
    case FormaCampo::Taxa: {
        if (texto.trimmed().isEmpty())
            return {};
        const std::optional<double> v = br::leTaxa(texto.trimmed());
        // The rate is read as a double and kept as a decimal with 2 places; an unreadable one
        // gives null.
        const std::optional<Decimal> d = v ? Decimal::fromDouble(*v, 2) : std::nullopt;
        return d ? QVariant::fromValue(*d) : QVariant();
    }
    case FormaCampo::Data: {
        // An edit with nothing but the mask's separators and blanks gives null, and so does a text
        // EhData refuses, so the caller cannot tell an empty date from a wrong one.
        if (CaracteresCnpj(mostrado).isEmpty() || !EhData(mostrado))
            return {};
        return TextoParaData(mostrado);
    }
    default: break;
    }
    return texto;
}

CampoTela CampoEscolhaTela(QComboBox* lista, const char* coluna, const QStringList& codigos, int seNenhum)
{
    return CampoProprioTela(
        lista, coluna,
        [lista, codigos, seNenhum](const QVariant& v) {
            // The codes run parallel to the items of the list: with the codes "P" and "F", a
            // stored "F" chooses item 1, and item 1 is read back as "F". A code not found chooses
            // seNenhum; with -1 nothing is chosen and the field is read as null.
            const int i = codigos.indexOf(camposTela::Texto(v).trimmed());
            lista->setCurrentIndex(i >= 0 ? i : seNenhum);
        },
        [lista, codigos]() -> QVariant {
            const int i = lista->currentIndex();
            // Also covers a list with more items than codes: the items past the last code give
            // null.
            return i >= 0 && i < codigos.size() ? QVariant(codigos.at(i)) : QVariant();
        });
}

CampoTela CampoDataEditTela(QDateEdit* data, const char* coluna)
{
    return CampoProprioTela(
        data, coluna,
        [data](const QVariant& v) {
            // A date edit cannot be empty, so a null leaves the date it already shows, and the
            // reading below always gives that date.
            if (!v.isNull())
                data->setDate(dbvalue::toDate(v));
        },
        [data]() -> QVariant { return data->date(); });
}

const CampoTela* CampoDaColunaTela(const QList<CampoTela>& campos, const QString& coluna)
{
    // The first field of the column wins, in upper or lower case. The pointer leads into the
    // caller's list and is good only while that list lives unchanged.
    for (const CampoTela& c : campos)
        if (coluna.compare(QLatin1String(c.coluna), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

void PreencheCamposTela(const QList<CampoTela>& campos, const DataSet& linha)
{
    // Reads the row the data set stands on and does not move it.
    for (const CampoTela& c : campos)
        MostraCampoTela(c, linha.fieldByName(QString::fromLatin1(c.coluna)).value());
}

ValoresCadastro ValoresCamposTela(const QList<CampoTela>& campos)
{
    ValoresCadastro valores;
    // A field whose condition says no keeps its place in the list with a null value. It is not
    // read at all, so a refused character in it does not stop the save.
    for (const CampoTela& c : campos)
        valores.append({QString::fromLatin1(c.coluna), !c.escreve || c.escreve() ? ValorCampoTela(c) : QVariant()});
    return valores;
}

void DeclaraColunasCamposTela(QWidget* janela, const QString& tabela, const QList<CampoTela>& campos)
{
    QList<std::pair<QWidget*, const char*>> colunas;
    // Fields without a widget are left out, as there is nothing on the window to tie to the
    // column.
    for (const CampoTela& c : campos)
        if (c.edit)
            colunas.append({c.edit, c.coluna});
    DeclaraColunasTela(janela, tabela, colunas);
}
