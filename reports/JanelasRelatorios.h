#pragma once
// The menu entries of the sales and financial reports, registered in one place.
#include "core/MAIN.h"
#include "core/UntFrameRelatorios.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QString>

void RegistraRelatoriosVendasFinancas();

// The menu's launch of a report window: created into its global, its caption (`legenda` followed
// by the store box's text, when given) and its bar's label (when given), shown modally; it frees
// itself on closing and clears the global.
template <class Janela>
void AbreRelatorioMenu(Janela*& global, TFrm_principal& principal, const QString& legenda, const QString& barra)
{
    global = new Janela;
    if (!legenda.isEmpty())
        global->setWindowTitle(legenda + principal.ComboEmpresa->currentText());
    if (!barra.isEmpty())
        global->TFrame11->Label1->setText(barra);
    QObject::connect(global, &QObject::destroyed, [&global] { global = nullptr; });
    ui::modal(global);
}
