#pragma once
// The commission instalments of the agency sale being entered: the twin of the sale's instalment
// list over the agency header, with the commission to receive and to pay of each instalment, the
// total sold beside the commission to receive, and a closing check that holds the commission to
// receive against the commission the note total owes under the filled terms.
#include "sales/Unt_ConsultaParcelasCabVendas.h"
#include "sales/Unt_DetalhesParcVendas.h"

class TCurencyEdit;
class TFrm_DetalhesCabVendasT;

// The instalment form of an agency sale: "Comissão a receber" (VALOR) and "Comissão a pagar"
// (VALORC, which may be 0) in place of the value and the duplicate.
class TFrm_DetalhesParcVendasT : public TFrm_DetalhesParcVendas {
    Q_OBJECT
public:
    explicit TFrm_DetalhesParcVendasT(TFrm_DetalhesCabVendasT& cabecalho, QWidget* parent = nullptr);
    ~TFrm_DetalhesParcVendasT() override;

    TCurencyEdit* Edt_Valorc;    // "Comissão a pagar"

protected:
    void GravaCamposProprios(MemTable& parcelas) override;
};

class TFrm_ConsultaParcelasCabVendasT : public TFrm_ConsultaParcelasCabVendas {
    Q_OBJECT
public:
    explicit TFrm_ConsultaParcelasCabVendasT(TFrm_DetalhesCabVendasT& cabecalho, QWidget* parent = nullptr);
    ~TFrm_ConsultaParcelasCabVendasT() override;

protected:
    TFrm_DetalhesParcVendas* CriaParcela(const QString& caption) override;
    void PreencheParcela(TFrm_DetalhesParcVendas& form, MemTable& parcelas) override;
    bool ParcelasConferem() override;

private:
    TFrm_DetalhesCabVendasT& agencia_;
};

extern TFrm_ConsultaParcelasCabVendasT* Frm_ConsultaParcelasCabVendasT;
extern TFrm_DetalhesParcVendasT* Frm_DetalhesParcVendasT;

// What the agency header's "Vencimentos" shows: the list, created with that caption, modally.
void MostraParcelasDaVendaT(TFrm_DetalhesCabVendasT& cabecalho, const QString& caption);
