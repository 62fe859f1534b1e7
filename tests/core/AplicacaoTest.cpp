// The application object: Qt's own dialogs and standard buttons speak Portuguese.
#include "core/Aplicacao.h"
#include "tests/support/Impressao.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>

#include <gtest/gtest.h>

// Reads the button captions of a file dialog and of a plain button box, neither of them ever
// shown, once the running application reports its Qt translation loaded.
TEST(AplicacaoTest, QtDialogsAndStandardButtonsSpeakPortuguese)
{
    // The cast gives null unless the test program's main created a TAplicacao, so the assertion
    // ends the test before app is used.
    auto* app = qobject_cast<TAplicacao*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    ASSERT_TRUE(app->TraducaoQt()) << "qtbase_pt_BR.qm of qt6-translations-l10n";

    QFileDialog dialogo(nullptr, QStringLiteral("Abrir arquivo"));
    // Only Qt's own dialog builds its buttons as child widgets, which findChild needs below.
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    auto* botoes = dialogo.findChild<QDialogButtonBox*>();
    ASSERT_NE(botoes, nullptr);
    QStringList textos;
    // Captions may carry a mnemonic mark: "&Abrir" has to compare as "Abrir".
    for (QAbstractButton* b : botoes->buttons())
        textos << b->text().remove(QLatin1Char('&'));
    EXPECT_TRUE(textos.contains(QStringLiteral("Abrir"))) << textos.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("Cancelar"))) << textos.join(QLatin1Char(',')).toStdString();

    QDialogButtonBox padrao(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(padrao.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Cancelar"));
    EXPECT_EQ(padrao.button(QDialogButtonBox::Save)->text().remove(QLatin1Char('&')), QStringLiteral("Salvar"));
}
