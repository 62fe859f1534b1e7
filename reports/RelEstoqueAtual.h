#pragma once
// The two current-balance stock lists the main menu runs by itself: the negative stock and the
// stock available for purchases. Each window only carries its query and its report, is never
// shown, and lives for one run.
#include "platform/Report.h"

#include <QObject>

class Query;
class TFrm_principal;

class TFrm_RelEstoqueNegativo : public QObject {
    Q_OBJECT
public:
    explicit TFrm_RelEstoqueNegativo(QObject* parent = nullptr);
    ~TFrm_RelEstoqueNegativo() override;

    Query* IBQryEstoqueNegativo = nullptr;
    report::Label* QrLblEmpresa = nullptr;
    report::Report QuickRep1;

protected:
    // The lines: code, colour, description, supplier, balance (the available list adds its columns).
    virtual void MontaRelatorio();
    TFrm_RelEstoqueNegativo(QObject* parent, const QString& titulo);
    report::Band& Cabecalho();
    QString NomeFornecedor() const;
    QString FormatoQuantidade() const;
    QString titulo_;
};

class TFrm_RelEstoqueDisp : public TFrm_RelEstoqueNegativo {
    Q_OBJECT
public:
    explicit TFrm_RelEstoqueDisp(QObject* parent = nullptr);

protected:
    void MontaRelatorio() override;
};

// The menu's runs: the question, the query of the current store, "Não foram encontrados
// registros." or the preview. The available list first refreshes DISPONIVEL where it is a stored
// column of an older database (both statements committed together).
void RelEstoqueNegativoClick(TFrm_principal& principal);
void RelEstoqueDisponivelClick(TFrm_principal& principal);
// True when MERLOJ.DISPONIVEL is the computed column (SDATEST - PEDCLIE).
bool DisponivelCalculado();

// The menu entries of these reports.
void RegistraRelatoriosEstoque();
