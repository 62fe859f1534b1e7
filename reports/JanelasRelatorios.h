#pragma once
// The menu entries of the sales and financial reports, registered in one place.
#include "core/MAIN.h"
#include "core/UntFrameRelatorios.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QString>

void RegistraRelatoriosVendasFinancas();

// What the menu writes in a report window's caption: `legenda` followed by the store box's text,
// or `legenda` alone. `pontos`: the bar label's font size, when the entry sets one.
enum class LegendaRelatorio { ComEmpresa, SoTexto };

// The menu's launch of a report window: created into its global, its caption (when `legenda` is
// given; else the window keeps its own) and its bar's label (when given), shown modally; it frees
// itself on closing and clears the global. `pontosBarra`: the label's font size where the entry
// sets one.
template <class Janela>
void AbreRelatorioMenu(Janela*& global, TFrm_principal& principal, const QString& legenda, const QString& barra,
                       LegendaRelatorio forma = LegendaRelatorio::ComEmpresa, int pontosBarra = 0)
{
    global = new Janela;
    if (!legenda.isEmpty())
        global->setWindowTitle(forma == LegendaRelatorio::ComEmpresa ? legenda + principal.ComboEmpresa->currentText()
                                                                      : legenda);
    if (!barra.isEmpty())
        global->TFrame11->Label1->setText(barra);
    if (pontosBarra > 0) {
        QFont fonte = global->TFrame11->Label1->font();
        fonte.setPointSize(pontosBarra);
        global->TFrame11->Label1->setFont(fonte);
    }
    QObject::connect(global, &QObject::destroyed, [&global] { global = nullptr; });
    ui::modal(global);
}
