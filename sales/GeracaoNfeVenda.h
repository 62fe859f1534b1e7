#pragma once
// The one door between the sales list and the NF-e import-file writers: the list hands a writer
// the sale on its current row, the store's row and the list's working table of products; a writer
// registers itself under its button. A button whose writer is not registered stays disabled.
#include <QString>

#include <functional>

class MemTable;
class Query;
class QWidget;

// The list's buttons, one writer each.
enum class ModeloNfeVenda {
    SimplesPardumix,     // BitBtn1 "Nf-e Simples Nacional Pard."
    Simples400,          // BitBtn2 "Nf-e Simples Nacional Lumb."
    SimplesCorvanti,     // BitBtn3 "Nf-e Simples Nacional Corvanti"
    SimplesFandrovia,    // BitBtn4 "Nf-e Simples Nacional Fandrovia"
    Nova310,             // Button1 "Nf-e nova 3.10" (hidden)
    SubLimite,           // Button3 "Nf-e Simples Excesso subLimite (Lumbrano)" (hidden)
    Antiga310,           // the picture of the hidden panel Panel1
};
inline constexpr int kModelosNfeVenda = 7;

// What a writer is given: the list's sale row (Qr_CabVendas on the sale), the current store's
// row (QryEmpresa) and the working table CDSProd; the list it runs from.
struct VendaParaNfe {
    Query& venda;
    Query& empresa;
    MemTable& produtos;
    QWidget* lista = nullptr;
};
using GeradorNfeVenda = std::function<void(VendaParaNfe&)>;

// Registers (or, with an empty function, removes) the writer of a button.
void RegistraGeradorNfeVenda(ModeloNfeVenda modelo, GeradorNfeVenda gerador);
// The writer registered for the button; empty when none is.
const GeradorNfeVenda& GeradorNfeVendaDe(ModeloNfeVenda modelo);

// The other-movement list's buttons, of the same models, run the writers of an other movement:
// the row handed over is the list's Qr_CabCortesia on the movement.
void RegistraGeradorNfeOutraMovimentacao(ModeloNfeVenda modelo, GeradorNfeVenda gerador);
const GeradorNfeVenda& GeradorNfeOutraMovimentacaoDe(ModeloNfeVenda modelo);
