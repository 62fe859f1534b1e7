/*
 * Copies the current row of the shared Qr_Percentual query into the controls it is handed,
 * matching array slot n - 1 to the columns numbered n.
 */
#include "core/Percentuais.h"

#include "core/DTMQUIROVAL.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/BrLocale.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTextEdit>

void PreenchePercentuais(const ControlesPercentuais& controles)
{
    Query* q = DmQuiroval->Qr_Percentual;
    q->close();
    // A statement already set on the query is kept; the default fills in only for blank text.
    if (q->sql().join(QString()).trimmed().isEmpty())
        q->setSql(QStringLiteral("SELECT * FROM PERCENTUAL"));
    q->open();
    if (q->eof())
        return;
    for (int n = 1; n <= 15; ++n) {
        if (QLineEdit* e = controles.Edt_Perc[size_t(n - 1)])
            e->setText(br::formatFloat(QStringLiteral("###,##0.00"), q->fieldByName(QStringLiteral("PERC%1").arg(n)).asFloat()));
        QComboBox* c = controles.CbPreco[size_t(n - 1)];
        const QString tipo = q->fieldByName(QStringLiteral("TIPOPRECO%1").arg(n)).asString();
        // The position in this list is the combo index, so "3" selects item 2; reordering the list
        // would change the mapping.
        static const QStringList tipos{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
        if (c && tipos.contains(tipo))
            c->setCurrentIndex(int(tipos.indexOf(tipo)));
    }
    if (controles.Memo)
        controles.Memo->setPlainText(q->fieldByName(QStringLiteral("MEMO")).asString());
}
