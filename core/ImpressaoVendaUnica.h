#pragma once
// The print of one sale from a consultation of a lower subsystem (the sales of a salesperson, of
// an installer, of a client): the sales list's own print, which the sales subsystem hands in when
// it registers its windows. Without it the consultations keep their print button disabled.
#include <QString>
#include <QVariantMap>

#include <functional>

class QWidget;

// Prints the sale (TBOLETO 'V') of the current store that `condicao` names: a condition on
// CABVENDAS (CLIENTES and COMIS joined), its values in `parametros`. No such sale: the sales
// list's "Arquivo vazio.".
using ImpressaoVendaUnica = std::function<void(const QString& condicao, const QVariantMap& parametros, QWidget* parent)>;
ImpressaoVendaUnica& ImprimeVendaUnica();
