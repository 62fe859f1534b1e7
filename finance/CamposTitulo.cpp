/*
 * Reads the amounts and dates typed into a form, builds the form's captioned edits at fixed pixel
 * positions, and fetches the store's parameters. Amounts travel as whole cents, so comparing and
 * storing them is free of binary fractions. The builders chain by geometry: the edit is placed
 * first, then the button beside it, then the description beside the button.
 */
#include "finance/CamposTitulo.h"

#include "core/CurencyEdit.h"
#include "core/DTMQUIROVAL.h"
#include "core/MAIN.h"
#include "core/UnitUtil.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

Centavos CentavosDoCampo(const TCurencyEdit* e)
{
    // Exactly what the edit shows, typed or not; a text that is not a number (refused at the save)
    // counts as the number shown before it.
    if (const std::optional<Decimal> v = e->ValorExato(2))
        return v->units();
    // Rounding matters: 0.29 * 100.0 is 28.999999999999996 in a double, which a plain cast would
    // cut to 28 cents.
    return static_cast<Centavos>(std::llround(e->Value() * 100.0));
}

double ValorDosCentavos(Centavos c)
{
    return static_cast<double>(c) / 100.0;
}

bool DataDigitadaVazia(const QLineEdit* e)
{
    return SoDigitos(e->text()).isEmpty();
}

QDate DataDigitada(const QLineEdit* e)
{
    // A half-typed or impossible date such as 31/02/2026 gives an invalid QDate, which
    // DataDigitadaVazia does not count as empty.
    return QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy"));
}

QLabel* RotuloDoTitulo(QWidget* pai, const QString& texto, int x, int y)
{
    auto* l = new QLabel(texto, pai);
    l->setGeometry(x, y, 150, 16);
    return l;
}

TCurencyEdit* MoedaDoTitulo(QWidget* pai, const QString& rotulo, const char* nome, int x, int y)
{
    QLabel* l = RotuloDoTitulo(pai, rotulo, x, y);
    auto* e = new TCurencyEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setGeometry(x, y + 16, 100, 21);
    l->setBuddy(e);
    return e;
}

QDateEdit* DataPickerDoTitulo(QWidget* pai, const QString& rotulo, const char* nome, int x, int y)
{
    RotuloDoTitulo(pai, rotulo, x, y);
    auto* d = new QDateEdit(pai);
    d->setObjectName(QString::fromLatin1(nome));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    d->setGeometry(x, y + 16, 110, 21);
    return d;
}

QPushButton* BotaoDoTitulo(QWidget* pai, const char* nome, const QWidget* edit)
{
    auto* b = new QPushButton(QStringLiteral("..."), pai);
    b->setObjectName(QString::fromLatin1(nome));
    // right() is x + width - 1, so an edit at x 12, 100 wide, puts the button at 115.
    b->setGeometry(edit->geometry().right() + 4, edit->y(), 24, 21);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLabel* DescricaoDoTitulo(QWidget* pai, const char* nome, const QWidget* botao, int largura)
{
    auto* l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setGeometry(botao->geometry().right() + 6, botao->y(), largura, 21);
    return l;
}

ParametrosLoja ParametrosDaLojaAtual()
{
    if (!DmQuiroval || !Frm_principal)
        return ParametrosLoja();
    if (!Frm_principal->ParametrosLidos())
        Frm_principal->AbreParametros();
    // Still null when the read brought nothing; the defaults then serve.
    const ParametrosLoja* p = Frm_principal->ParametrosLidos();
    return p ? *p : ParametrosLoja();
}
