#pragma once
// The two current-balance stock lists the main menu runs by itself: the negative stock and the
// stock available for purchases. Each window only carries its query and its report, is never
// shown, and lives for one run.
#include "platform/Report.h"
#include "reports/JanelasRelatoriosEstoque.h"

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
    report::Label* LblTitulo = nullptr;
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

// The list of the balances at most, or at least, a typed figure: the code, colour, whole
// description, unit, supplier and balance of each active stock row of an active product.
class TRelEstoqueCondicionalLista : public TFrm_RelEstoqueNegativo {
    Q_OBJECT
public:
    explicit TRelEstoqueCondicionalLista(QObject* parent = nullptr);
    // "Maior": balances of at least the figure; otherwise at most it and at least 0 (with `zerados`)
    // or 1. The supplier's products only when a code is given. False after "Não foram encontrados
    // registros." when nothing is found; otherwise the preview was shown.
    bool Executa(bool maior, qint64 figura, bool zerados, const QString& fornecedor, QWidget* janela);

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
