/*
 * Keeps the one shared print function, empty until a caller assigns it.
 */
#include "core/ImpressaoVendaUnica.h"

ImpressaoVendaUnica& ImprimeVendaUnica()
{
    static ImpressaoVendaUnica imprime;
    return imprime;
}
